/*
 * Runs the TV settings page: stored settings are copied into memory, turned into rows for the
 * selected category, and written back as the user acts on a row. iniciar has to come first,
 * because no rows are built until the values are loaded. After that acionar receives the key of a
 * row and either flips a switch at once or starts escolher, which shows a list and saves the pick.
 * A change ends in atualizar, which rebuilds the rows from the in-memory copies, so each save must
 * also update its copy.
 */
#include "features/home/TvSettingsScreen.h"

#include "app/navegacao/Navegacao.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "features/tv/OpcoesTv.h"


namespace telvio {
namespace {

// The braces fill LinhaConfiguracao by position, so the order must follow the struct's fields.
// Three neighbouring arguments are QVariant, and swapping them would still compile. A null
// QVariant means the row has no such text or is no switch.
LinhaConfiguracao linha(const QString& chave, const QString& titulo, const QVariant& descricao, const QVariant& ligado,
                        const QVariant& detalhe, bool seta)
{
    return {chave, titulo, descricao, ligado, detalhe, seta};
}

// Turns the page's "auto" into an absent language, the reverse of what carregar does when it reads
// the preference.
std::optional<QString> semAuto(const QString& valor)
{
    if (valor == QLatin1String("auto"))
        return std::nullopt;
    return valor;
}

} // namespace

QQuickItem* TvSettingsScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<TvSettingsScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> TvSettingsScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

// The model is made once as a child of this object, so Qt deletes it with the state; later updates
// only replace its rows.
TvSettingsScreenState::TvSettingsScreenState(QObject* parent)
    : EstadoTela(parent), m_linhas(new ModeloLinhasConfiguracao(this))
{
}

// The arguments are kept because acionar calls their abrirOrdem later, long after this method has
// returned.
void TvSettingsScreenState::iniciar(TvSettingsScreen argumentos)
{
    m_args = std::move(argumentos);
    carregar();
}

// Fills every copy the page shows, then builds the first rows. The keys used here must match those
// in escolhaDe and montarLinhas, since a key missing from m_valores reads as an empty string.
void TvSettingsScreenState::carregar()
{
    m_pularAbertura = AppSettings::autoSkipIntro();
    m_pularCreditos = AppSettings::autoSkipCredits();
    m_valores = {
        {"video_quality", AppSettings::videoQuality()},     {"preferred_version", AppSettings::preferredVersion()},
        {"video_render", AppSettings::videoRender()},       {"dolby_vision", AppSettings::dolbyVision()},
        {"audio_saida", AppSettings::audioSaida()},         {"video_fit", AppSettings::videoFit()},
        {"subtitle_size", AppSettings::subtitleSize()},     {"subtitle_color", AppSettings::subtitleColor()},
    };
    const std::optional<LangPref> global = LangPrefs::global();
    // A language is "auto" both when there is no global preference and when the preference leaves
    // that half out. With only the audio set, the audio row shows that language and the subtitle
    // row shows "auto".
    m_valores.insert(QStringLiteral("idioma_audio"), global && global->audio ? *global->audio : QStringLiteral("auto"));
    m_valores.insert(QStringLiteral("idioma_legenda"), global && global->sub ? *global->sub : QStringLiteral("auto"));
    // An app version of "?" is kept as empty, which montarLinhas shows as a dash.
    m_versao = globais().versaoApp == QLatin1String("?") ? QString() : globais().versaoApp;
    // Must be set before atualizar, or montarLinhas would still return an empty list.
    m_carregado = true;
    atualizar();
}

// Accepts 0 to 4 and ignores the rest, including the category already shown. A new category needs
// both a wider range here and a case in montarLinhas.
void TvSettingsScreenState::definirCategoria(int categoria)
{
    if (categoria < 0 || categoria > 4 || categoria == m_categoria)
        return;
    m_categoria = categoria;
    atualizar();
}

// The two switches live in bools outside m_valores and are returned as "true" or "false". An
// unknown key gives an empty string.
QString TvSettingsScreenState::valor(const QString& chave) const
{
    if (chave == QLatin1String("auto_skip_intro"))
        return m_pularAbertura ? QStringLiteral("true") : QStringLiteral("false");
    if (chave == QLatin1String("auto_skip_credits"))
        return m_pularCreditos ? QStringLiteral("true") : QStringLiteral("false");
    return m_valores.value(chave);
}

// Describes the list behind a row: title, values, note and how to save. Switches, "ordem",
// "versao" and unknown keys have none, which is how escolher knows there is nothing to open.
std::optional<TvSettingsScreenState::Escolha> TvSettingsScreenState::escolhaDe(const QString& chave)
{
    // Wraps a plain setter in a closure, so that simple settings and the two languages, which need
    // this object, share one type of saver.
    const auto preferencia = [](void (*setter)(const QString&)) {
        return [setter](const QString& v) { setter(v); };
    };
    const QString nota = nota4k(globais().suporta4k, globais().capacidade4k);
    if (chave == QLatin1String("video_quality"))
        return Escolha{"Qualidade de vídeo", opcoes::qualidade(), std::nullopt, preferencia(&AppSettings::setVideoQuality)};
    if (chave == QLatin1String("preferred_version"))
        return Escolha{"Quando houver versão 4K", opcoes::versaoPreferida(), nota,
                       preferencia(&AppSettings::setPreferredVersion)};
    if (chave == QLatin1String("video_render"))
        return Escolha{"Modo de vídeo", opcoes::modoVideo(),
                       QStringLiteral("O app também troca sozinho quando percebe que ficou sem imagem."),
                       preferencia(&AppSettings::setVideoRender)};
    if (chave == QLatin1String("dolby_vision"))
        return Escolha{"Dolby Vision", opcoes::dolbyVision(), QStringLiteral("Desligado, a imagem passa a vir em HDR10."),
                       preferencia(&AppSettings::setDolbyVision)};
    if (chave == QLatin1String("audio_saida"))
        return Escolha{"Áudio", opcoes::audioSaida(), QStringLiteral("O app também troca sozinho quando percebe isso."),
                       preferencia(&AppSettings::setAudioSaida)};
    if (chave == QLatin1String("video_fit"))
        return Escolha{"Ajuste da tela", opcoes::ajusteTela(), std::nullopt, preferencia(&AppSettings::setVideoFit)};
    if (chave == QLatin1String("subtitle_size"))
        return Escolha{"Tamanho", opcoes::tamanhoLegenda(), std::nullopt, preferencia(&AppSettings::setSubtitleSize)};
    if (chave == QLatin1String("subtitle_color"))
        return Escolha{"Cor", opcoes::corLegenda(), std::nullopt, preferencia(&AppSettings::setSubtitleColor)};
    // The two languages form a single stored preference, so they cannot use a setter of their own.
    if (chave == QLatin1String("idioma_audio") || chave == QLatin1String("idioma_legenda")) {
        const bool audio = chave == QLatin1String("idioma_audio");
        return Escolha{audio ? QStringLiteral("Idioma do áudio") : QStringLiteral("Legenda padrão"),
                       audio ? opcoes::idiomaAudio() : opcoes::idiomaLegenda(),
                       audio ? std::nullopt
                             : std::optional<QString>(QStringLiteral("Cada série ou filme ainda pode ter a sua escolha.")),
                       [this, chave](const QString& v) {
                           // The new value goes in first because salvarIdioma reads both languages
                           // back from m_valores. The closure holds this, so it may run only while
                           // the state is alive; escolher checks that before calling it.
                           m_valores.insert(chave, v);
                           salvarIdioma();
                       }};
    }
    return std::nullopt;
}

// Saves both languages together, so changing one keeps the other. With an audio language chosen
// and subtitles on "auto", the preference carries the audio and no subtitle.
void TvSettingsScreenState::salvarIdioma()
{
    const LangPref escolha{semAuto(m_valores.value(QStringLiteral("idioma_audio"))),
                           semAuto(m_valores.value(QStringLiteral("idioma_legenda")))};
    // Neither language set: the stored preference goes.
    LangPrefs::setGlobal(escolha.vazia() ? std::nullopt : std::optional<LangPref>(escolha));
}

// Dispatches on the row's key. The version row does nothing, and a key not named here goes to
// escolher, which returns without effect if it has no list.
void TvSettingsScreenState::acionar(const QString& chave)
{
    if (chave == QLatin1String("auto_skip_intro")) {
        // The stored setting receives the opposite of the copy, then the copy follows. Both lines
        // must use the same old value, so the flip comes second.
        AppSettings::setAutoSkipIntro(!m_pularAbertura);
        m_pularAbertura = !m_pularAbertura;
        atualizar();
    } else if (chave == QLatin1String("auto_skip_credits")) {
        AppSettings::setAutoSkipCredits(!m_pularCreditos);
        m_pularCreditos = !m_pularCreditos;
        atualizar();
    } else if (chave == QLatin1String("ordem")) {
        // The screen may have been opened without this callback; then the row does nothing.
        if (m_args.abrirOrdem)
            semEsperar(m_args.abrirOrdem());
    } else if (chave != QLatin1String("versao")) {
        semEsperar(escolher(chave));
    }
}

// The key is taken by value because the coroutine outlives the call: a reference could dangle
// while the list is open.
QCoro::Task<void> TvSettingsScreenState::escolher(QString chave)
{
    auto vivo = guardar(this);
    std::optional<Escolha> escolha = escolhaDe(chave);
    Navegacao* de = navegacao();
    if (!escolha || !de)
        co_return;
    // Labels are added in the order of the values, so the index the list returns also points into
    // escolha->valores.
    QStringList rotulos;
    for (const ValorOpcao& v : std::as_const(escolha->valores))
        rotulos << v.longo;
    const std::optional<int> escolhido = co_await mostrarOpcoesTv(
        *de, indiceValor(escolha->valores, m_valores.value(chave)), rotulos, escolha->titulo, 1, escolha->nota);
    // The page may have been closed while the list was open, so vivo is tested before any member
    // is touched. No answer or an index outside the values leaves the setting as it was.
    if (!vivo || !escolhido || *escolhido < 0 || *escolhido >= escolha->valores.size())
        co_return;
    const QString valor = escolha->valores.at(*escolhido).valor;
    // A language saver has already put this value into m_valores; the insert below repeats it
    // harmlessly and is what updates the copy for the other settings.
    escolha->salvar(valor);
    m_valores.insert(chave, valor);
    atualizar();
}

// The rows are replaced before the signal, so whoever reacts to mudou finds the model up to date.
void TvSettingsScreenState::atualizar()
{
    m_linhas->definir(montarLinhas());
    emit mudou();
}

// Builds the selected category's rows afresh from the copies. Keys stay the same between calls,
// which lets the model match each row with its earlier self.
QList<LinhaConfiguracao> TvSettingsScreenState::montarLinhas() const
{
    if (!m_carregado)
        return {};
    // A row that opens a list: no switch state, an arrow, and the short label of the current value
    // as detail. The list itself shows the long labels.
    const auto escolha = [this](const QString& chave, const QString& titulo, const QVariant& descricao,
                                const QList<ValorOpcao>& valores) {
        return linha(chave, titulo, descricao, QVariant(), rotuloCurto(valores, m_valores.value(chave)), true);
    };
    switch (m_categoria) {
    case 0:
        return {linha("auto_skip_intro", "Pular aberturas automaticamente", "Sem botão: a abertura é pulada sozinha",
                      m_pularAbertura, QVariant(), false),
                linha("auto_skip_credits", "Pular créditos automaticamente", "Pula os créditos finais sozinho",
                      m_pularCreditos, QVariant(), false),
                escolha("video_quality", "Qualidade de vídeo",
                        "Abaixo da original o servidor converte na hora — use só se travar", opcoes::qualidade()),
                escolha("preferred_version", "Quando houver versão 4K",
                        nota4k(globais().suporta4k, globais().capacidade4k), opcoes::versaoPreferida())};
    case 1:
        return {escolha("video_render", "Modo de vídeo", "Se o som toca e a imagem não aparece, use o compatível",
                        opcoes::modoVideo()),
                escolha("dolby_vision", "Dolby Vision", "Desligue se o 4K tocar som mas a tela ficar preta",
                        opcoes::dolbyVision()),
                escolha("audio_saida", "Áudio", "Use o compatível se o vídeo parar com erro de áudio",
                        opcoes::audioSaida()),
                escolha("video_fit", "Ajuste da tela", "Como o vídeo ocupa a tela da TV", opcoes::ajusteTela())};
    case 2:
        return {escolha("idioma_audio", "Idioma do áudio", "Padrão deste aparelho", opcoes::idiomaAudio()),
                escolha("idioma_legenda", "Legenda padrão", "Ex.: forçada em português aparece só quando o filme tem",
                        opcoes::idiomaLegenda()),
                escolha("subtitle_size", "Tamanho", QVariant(), opcoes::tamanhoLegenda()),
                escolha("subtitle_color", "Cor", QVariant(), opcoes::corLegenda())};
    case 3:
        return {linha("ordem", "Ordem das fileiras", "Mude a ordem de bibliotecas e coleções", QVariant(),
                      "Personalizar", true)};
    // Category 4 lands here, as definirCategoria lets nothing above it through.
    default:
        return {linha("versao", "Versão do app", "Telvio+", QVariant(),
                      m_versao.isEmpty() ? QStringLiteral("—") : m_versao, false)};
    }
}

} // namespace telvio
