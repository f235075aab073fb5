/*
 * Lists the values each choice setting offers, finds the label of a stored value and words the
 * note on 4K. The valor of an entry is what gets saved and compared, while curto and longo are
 * display text, so a label can be reworded but a changed valor no longer matches what a device has
 * already stored. indiceValor counts in the order of these lists.
 */
#include "features/home/OpcoesConfiguracao.h"

#include <QStringList>

namespace telvio {
namespace opcoes {

QList<ValorOpcao> qualidade()
{
    return {{"original", "Original (máxima)", "Original (máxima — recomendado)"},
            {"1080", "1080p", "1080p (internet média)"},
            {"720", "720p", "720p (internet fraca)"},
            {"480", "480p", "480p (dados móveis)"}};
}

QList<ValorOpcao> versaoPreferida()
{
    return {{"auto", "Automático", "Automático (pela tela do aparelho)"},
            {"4k", "Sempre 4K", "Sempre 4K"},
            {"hd", "Sempre Full HD", "Sempre Full HD"}};
}

QList<ValorOpcao> modoVideo()
{
    return {{"auto", "Automático", "Automático (recomendado)"},
            {"textura", "Compatível", "Compatível (se ficar sem imagem)"},
            {"classico", "Clássico", "Clássico (como nas versões antigas)"}};
}

QList<ValorOpcao> dolbyVision()
{
    return {{"auto", "Automático", "Automático (recomendado)"}, {"off", "Desligado", "Desligado (usar HDR10)"}};
}

QList<ValorOpcao> audioSaida()
{
    return {{"auto", "Automático", "Automático (Dolby direto)"}, {"pcm", "Compatível", "Compatível (som comum)"}};
}

QList<ValorOpcao> ajusteTela()
{
    return {{"original", "Original", "Original (sem cortar)"},
            {"zoom", "Zoom", "Zoom (preenche a tela, corta as bordas)"},
            {"esticar", "Esticar", "Esticar (preenche a tela, distorce)"}};
}

QList<ValorOpcao> idiomaAudio()
{
    return {{"auto", "Automático", "Automático (o padrão de cada título)"},
            {"por", "Português", "Português (dublado quando houver)"},
            {"original", "Original", "Original (idioma do filme)"},
            {"eng", "Inglês", "Inglês"}};
}

QList<ValorOpcao> idiomaLegenda()
{
    // Here "off" is a value of its own and gets stored, unlike "auto", which salvarIdioma turns
    // into no preference.
    return {{"auto", "Automática", "Automática (o padrão de cada título)"},
            {"por-forced", "Forçada", "Português forçada, quando houver"},
            {"por", "Português", "Português sempre"},
            {"off", "Desligada", "Desligada"}};
}

QList<ValorOpcao> tamanhoLegenda()
{
    return {{"pequena", "Pequena", "Pequena"},
            {"media", "Média", "Média (padrão)"},
            {"grande", "Grande", "Grande"},
            {"enorme", "Enorme", "Enorme"}};
}

QList<ValorOpcao> corLegenda()
{
    return {{"branco", "Branco", "Branco"},
            {"amarelo", "Amarelo", "Amarelo"},
            {"ciano", "Ciano", "Ciano"},
            {"verde", "Verde", "Verde"}};
}

} // namespace opcoes

int indiceValor(const QList<ValorOpcao>& valores, const QString& atual)
{
    // The match is exact, case included, and the first one counts: "720" in qualidade() gives 2,
    // "720p" gives -1.
    for (int i = 0; i < valores.size(); ++i) {
        if (valores.at(i).valor == atual)
            return i;
    }
    return -1;
}

QString rotuloCurto(const QList<ValorOpcao>& valores, const QString& atual)
{
    const int i = indiceValor(valores, atual);
    // An unknown value is shown as it is stored, so the label isn't left blank: "720" reads
    // "720p", but "360" stays "360".
    return i < 0 ? atual : valores.at(i).curto;
}

QString nota4k(bool suporta4k, const QMap<QString, bool>& capacidade)
{
    // The flag alone decides which sentence is used; the map only tells what is lacking.
    if (suporta4k)
        return QStringLiteral("Este aparelho toca 4K: o automático escolhe a 4K");
    QStringList faltam;
    // A key absent from the map reads as false and so counts as lacking. With tela4k true, hevc4k
    // false and no hdr10, the text names "decodificador, HDR".
    if (!capacidade.value(QStringLiteral("tela4k")))
        faltam << QStringLiteral("tela");
    if (!capacidade.value(QStringLiteral("hevc4k")))
        faltam << QStringLiteral("decodificador");
    if (!capacidade.value(QStringLiteral("hdr10")))
        faltam << QStringLiteral("HDR");
    return QStringLiteral("Este aparelho não toca 4K nativo (") + faltam.join(QStringLiteral(", "))
           + QStringLiteral("): o automático escolhe Full HD");
}

} // namespace telvio
