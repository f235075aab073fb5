/*
 * Holds the decisions and wordings of the details page as functions of their arguments alone.
 * agruparEpisodios folds duplicate episodes, the label functions write names, times and versions,
 * and FichaTecnica names the tracks. For tracks, the language choice is asked first through
 * candidatasDe, and audioDoMotor or legendaDoMotor answer when it leaves the matter open.
 */
#include "features/catalog/RegrasDetalhes.h"

#include <QSet>
#include <algorithm>

namespace telvio {

bool quer4kDe(const QString& preferencia, bool ehTv, bool suporta4k)
{
    if (preferencia == u"4k")
        return true;
    if (preferencia == u"hd")
        return false;
    // Any other value is treated as automatic. Outside the TV presentation that means 4K, whatever
    // `suporta4k` says.
    return ehTv ? suporta4k : true;
}

// With 4K wished, the list 5 (HD), 5 (4K), 6 becomes 5 (4K), 6, and `copias` maps the id of the 4K
// copy to both copies. Episode 6 has a single copy and gets no entry there.
QList<JfItem> agruparEpisodios(const QList<JfItem>& lista, bool quer4k, QHash<QString, QList<JfItem>>& copias)
{
    copias.clear();
    QList<JfItem> resultado;
    QSet<int> vistos;
    for (const JfItem& ep : lista) {
        if (!ep.indexNumber) {
            resultado.append(ep);
            continue;
        }
        const int numero = *ep.indexNumber;
        // The first copy met settles the whole number, so the folded entry takes that copy's place
        // in the order.
        if (vistos.contains(numero))
            continue;
        vistos.insert(numero);
        QList<JfItem> mesmos;
        for (const JfItem& outro : lista) {
            // An empty number never equals an int, so unnumbered episodes do not slip into a
            // group.
            if (outro.indexNumber == numero)
                mesmos.append(outro);
        }
        if (mesmos.size() == 1) {
            resultado.append(ep);
            continue;
        }
        const auto achado =
            std::find_if(mesmos.cbegin(), mesmos.cend(), [&](const JfItem& c) { return c.is4k() == quer4k; });
        // When no copy has the wished quality, the first one stands in, so the episode does not
        // vanish from the list.
        const JfItem& escolhido = achado != mesmos.cend() ? *achado : mesmos.first();
        copias.insert(escolhido.id, mesmos);
        resultado.append(escolhido);
    }
    return resultado;
}

QString nomeTemporada(const JfItem& temporada)
{
    if (!temporada.indexNumber)
        return temporada.name;
    if (*temporada.indexNumber == 0)
        return QStringLiteral("Especiais");
    return QStringLiteral("Temporada %1").arg(*temporada.indexNumber);
}

QString duracaoTv(std::chrono::microseconds duracao)
{
    const auto horas = std::chrono::duration_cast<std::chrono::hours>(duracao).count();
    // Only the minutes beyond full hours remain: 65 minutes give 1 and 5. Under one minute the
    // text is "0 min".
    const auto minutos = std::chrono::duration_cast<std::chrono::minutes>(duracao).count() % 60;
    if (horas <= 0)
        return QStringLiteral("%1 min").arg(minutos);
    return QStringLiteral("%1 h %2 min").arg(horas).arg(minutos);
}

QString formatarPosicao(std::chrono::microseconds posicao)
{
    const qint64 segundos = std::chrono::duration_cast<std::chrono::seconds>(posicao).count();
    const qint64 horas = segundos / 3600;
    if (horas == 0)
        return QStringLiteral("%1min%2s").arg(segundos / 60).arg(segundos % 60, 2, 10, QLatin1Char('0'));
    // From one hour on the seconds are dropped: 3725 s is 1 hour and 62 minutes in all, 62 % 60 is
    // 2, so "1h02min".
    return QStringLiteral("%1h%2min").arg(horas).arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'));
}

QString rotuloVersao(const JfVersion& versao)
{
    if (!versao.bitrate)
        return versao.resolutionLabel();
    // Decimal megabits with one digit: 12345678 becomes "12.3 Mbps".
    return QString::number(double(*versao.bitrate) / 1000000.0, 'f', 1) + QStringLiteral(" Mbps, ")
        + versao.resolutionLabel();
}

QString rotuloCopia(const JfItem& copia)
{
    if (!copia.mediaSources.isEmpty() && copia.mediaSources.first().bitrate)
        return rotuloVersao(copia.mediaSources.first());
    return copia.versionLabel();
}

QString rotuloEpisodio(const JfItem& episodio)
{
    const QString numero = episodio.indexNumber ? QString::number(*episodio.indexNumber) : QStringLiteral("?");
    return numero + QStringLiteral(". ") + episodio.name;
}

QString codigoEpisodio(const JfItem& episodio)
{
    // The leading space lets the code be appended straight to the button's verb. Missing numbers
    // read as 1 here, whereas rotuloEpisodio shows "?".
    return QStringLiteral(" T%1:E%2").arg(episodio.parentIndexNumber.value_or(1)).arg(episodio.indexNumber.value_or(1));
}

QList<FaixaCandidata> candidatasDe(const QList<JfTrack>& faixas)
{
    QList<FaixaCandidata> candidatas;
    candidatas.reserve(faixas.size());
    // One candidate per track in the same order, so an index chosen among the candidates is also
    // valid in the version's own list.
    for (const JfTrack& f : faixas)
        candidatas.append({f.language, f.forced, f.isDefault});
    return candidatas;
}

std::optional<int> audioDoMotor(const QList<JfTrack>& faixas)
{
    if (faixas.isEmpty())
        return std::nullopt;
    for (int i = 0; i < faixas.size(); ++i) {
        if (faixas[i].isDefault)
            return i;
    }
    return 0;
}

std::optional<int> legendaDoMotor(const QList<JfTrack>& faixas)
{
    for (int i = 0; i < faixas.size(); ++i) {
        if (faixas[i].isDefault)
            return i;
    }
    // Forced tracks are taken on their own only when there is nothing else.
    const bool todasForcadas =
        !faixas.isEmpty() && std::all_of(faixas.cbegin(), faixas.cend(), [](const JfTrack& f) { return f.forced; });
    // The empty check above matters because all_of is true for an empty list, and 0 would then
    // point at no track.
    if (todasForcadas)
        return 0;
    return std::nullopt;
}

FichaTecnica FichaTecnica::daApresentacao(bool ehTv)
{
    return {ehTv ? ForcadaSemIdioma::MesmoIdioma : ForcadaSemIdioma::QualquerIdioma};
}

std::optional<int> FichaTecnica::audio(const JfVersion& versao, const std::optional<LangPref>& preferencia) const
{
    const EscolhaFaixa e = escolherAudio(candidatasDe(versao.audios), preferencia ? preferencia->audio : std::nullopt);
    // Any outcome other than a definite track goes to the engine's pick, so a version with audio
    // tracks does not end up without one.
    if (e.tipo == EscolhaFaixa::Tipo::Faixa)
        return e.indice;
    return audioDoMotor(versao.audios);
}

std::optional<int> FichaTecnica::legenda(const JfVersion& versao, const std::optional<LangPref>& preferencia) const
{
    const EscolhaFaixa e =
        escolherLegenda(candidatasDe(versao.legendas), preferencia ? preferencia->sub : std::nullopt, regra);
    switch (e.tipo) {
    case EscolhaFaixa::Tipo::Faixa:
        return e.indice;
    // An explicit wish for no subtitles ends here; falling through would let a default-flagged
    // track come back.
    case EscolhaFaixa::Tipo::Desligar:
        return std::nullopt;
    case EscolhaFaixa::Tipo::DoMotor:
        break;
    }
    return legendaDoMotor(versao.legendas);
}

} // namespace telvio
