/*
 * Runs the audio and subtitle language editor as a loop of list dialogs. Each round builds the
 * main list from two optional codes held in the coroutine, waits for a row, opens the second list
 * for audio or subtitles, writes the pick back into the same optional and hands the pair to the
 * save callback. An empty optional means the default throughout, and the fixed tables supply both
 * the rows and their labels. The page is checked again after each wait, because it may have left
 * meanwhile.
 */
#include "features/catalog/DialogoIdioma.h"

#include "app/dialogos/PainelTv.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"

#include <array>

namespace telvio {
namespace {

struct Escolha {
    const char* codigo;
    const char* rotulo;
};

// Display order; the default row comes first and is not in the tables.
constexpr std::array<Escolha, 5> audios{{
    {"original", "Original (idioma da obra)"},
    {"por", "Português (dublado)"},
    {"eng", "Inglês"},
    {"jpn", "Japonês"},
    {"spa", "Espanhol"},
}};
constexpr std::array<Escolha, 3> legendas{{
    {"off", "Desligada"},
    {"por", "Português"},
    {"por-forced", "Português (forçada)"},
}};

// Stands for an empty optional in the lists. It must differ from the codes in the tables, or
// picking such a code would clear the value.
const QString chavePadrao = QStringLiteral("padrao");

template <size_t N>
QString rotuloEm(const std::array<Escolha, N>& tabela, const std::optional<QString>& codigo)
{
    if (!codigo)
        return QStringLiteral("Padrão");
    for (const Escolha& e : tabela) {
        if (*codigo == QLatin1String(e.codigo))
            return QString::fromUtf8(e.rotulo);
    }
    return *codigo;
}

template <size_t N>
QList<Opcao> listaDeEscolha(const std::array<Escolha, N>& tabela, const std::optional<QString>& atual,
                            const QString& rotuloPadrao)
{
    auto icone = [](bool marcada) { return marcada ? QStringLiteral("check") : QStringLiteral("radio_button_unchecked"); };
    QList<Opcao> opcoes{{chavePadrao, icone(!atual), rotuloPadrao}};
    for (const Escolha& e : tabela) {
        const QString codigo = QLatin1String(e.codigo);
        // An empty optional compares unequal to any code, so at most one row is checked, and none
        // is for a code outside the table.
        opcoes.append({codigo, icone(atual == codigo), QString::fromUtf8(e.rotulo)});
    }
    return opcoes;
}

// The row the focus starts on: the current value's, the default row for
// none, the first row for a code the table does not have.
std::optional<QString> focoDe(const std::optional<QString>& atual)
{
    return atual ? atual : std::optional<QString>(chavePadrao);
}

} // namespace

QString rotuloAudio(const std::optional<QString>& codigo)
{
    return rotuloEm(audios, codigo);
}

QString rotuloLegenda(const std::optional<QString>& codigo)
{
    return rotuloEm(legendas, codigo);
}

QCoro::Task<void> showLangPrefDialog(Navegacao& de, CarregarIdioma carregar, SalvarIdioma salvar, QString titulo,
                                     QString rotuloPadrao)
{
    // The page the dialog works for; it ends when that page has left.
    const auto vivo = guardar(&de);
    // The order matters: `de` may be touched only after the guard says it still exists.
    auto montado = [&] { return vivo && de.naPilha(); };

    const std::optional<LangPref> guardada = co_await carregar();
    if (!montado())
        co_return;
    // No stored preference and a stored one with both fields empty start alike, on the default.
    std::optional<QString> audio = guardada ? guardada->audio : std::nullopt;
    std::optional<QString> legenda = guardada ? guardada->sub : std::nullopt;
    QString focoPrincipal = QStringLiteral("audio");

    while (true) {
        QList<Opcao> principal{
            {QStringLiteral("audio"), QStringLiteral("volume_up"), QStringLiteral("Áudio — ") + rotuloAudio(audio)},
            {QStringLiteral("legenda"), QStringLiteral("subtitles"), QStringLiteral("Legenda — ") + rotuloLegenda(legenda)},
        };
        if (audio || legenda)
            principal.append({QStringLiteral("limpar"), QStringLiteral("replay"), QStringLiteral("Voltar ao padrão")});
        const std::optional<QString> acao = co_await escolherOpcao(de, titulo, principal, focoPrincipal);
        if (!acao || !montado())
            co_return;
        focoPrincipal = *acao;

        if (*acao == QLatin1String("limpar")) {
            audio.reset();
            legenda.reset();
            // With both values cleared the reset row is missing from the next list, so the focus
            // goes to a row that is there.
            focoPrincipal = QStringLiteral("audio");
        } else {
            const bool ehAudio = *acao == QLatin1String("audio");
            // A reference, so that the assignment below reaches the outer variable and survives
            // into the next round.
            std::optional<QString>& valor = ehAudio ? audio : legenda;
            const QList<Opcao> escolhas = ehAudio ? listaDeEscolha(audios, valor, rotuloPadrao)
                                                  : listaDeEscolha(legendas, valor, rotuloPadrao);
            const std::optional<QString> escolha =
                co_await escolherOpcao(de, ehAudio ? QStringLiteral("Áudio") : QStringLiteral("Legenda"), escolhas,
                                       focoDe(valor));
            if (!montado())
                co_return;
            // Dismissing the second list goes back to the main one without saving.
            if (!escolha)
                continue;
            valor = *escolha == chavePadrao ? std::nullopt : std::optional<QString>(*escolha);
        }

        std::optional<LangPref> nova;
        // One set value is enough to save a pair: default audio with subtitle "por" gives {none,
        // "por"}. With both on the default, `nova` stays none.
        if (audio || legenda)
            nova = LangPref{audio, legenda};
        co_await salvar(nova);
        if (!montado())
            co_return;
    }
}

} // namespace telvio
