/*
 * Builds the rows of a TV settings page one category at a time and applies what the viewer selects
 * on them. Three categories draw on the settings table through key lists; the last two hold a
 * single fixed row each. acionar toggles a switch on the spot or hands a choice to escolher, which
 * suspends while the option list is open. Both save the new value, copy it into m_valores and call
 * atualizar, so the rows come from that copy and not from a fresh read. iniciar has to run first,
 * since the row list stays empty until the values are loaded.
 */
#include "features/home/tv/TvSettingsScreen.h"

#include "app/navegacao/Navegacao.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "features/home/TabelaConfiguracoes.h"
#include "features/tv/OpcoesTv.h"


namespace telvio {
namespace {

// The braces fill the row by position, so these arguments must keep the order of its fields.
LinhaConfiguracao linha(const QString& chave, const QString& titulo, const QVariant& descricao, const QVariant& ligado,
                        const QVariant& detalhe, bool seta)
{
    return {chave, titulo, descricao, ligado, detalhe, seta};
}

// The settings of the first three categories, in their order on the page.
const QList<QStringList>& categorias()
{
    // A list's position is its category number. A fourth list here would take number 3 and hide
    // the order row that montarLinhas returns for it.
    static const QList<QStringList> lista{
        {"auto_skip_intro", "auto_skip_credits", "video_quality", "preferred_version"},
        {"video_render", "dolby_vision", "audio_saida", "video_fit"},
        {"idioma_audio", "idioma_legenda", "subtitle_size", "subtitle_color"},
    };
    return lista;
}

LinhaConfiguracao linhaDe(const Configuracao& configuracao, const QString& valor)
{
    // An empty description becomes an invalid QVariant rather than an empty string, so a row
    // without one can be told apart.
    const QVariant descricao = configuracao.descricao.isEmpty() ? QVariant() : QVariant(configuracao.descricao);
    // A switch fills the on/off value and leaves the detail invalid; a choice does the reverse and
    // gets the arrow. Only the exact text "true" counts as on, so a missing value shows as off.
    if (configuracao.interruptor())
        return linha(configuracao.chave, configuracao.titulo, descricao, valor == QLatin1String("true"), QVariant(),
                     false);
    return linha(configuracao.chave, configuracao.titulo, descricao, QVariant(),
                 rotuloCurto(configuracao.valores, valor), true);
}

// The setting a select opens a list for: none for a switch.
std::optional<Configuracao> escolhaDe(const QString& chave)
{
    // An empty result passes straight through, so the caller tests a single optional for both "not
    // found" and "is a switch".
    std::optional<Configuracao> configuracao = configuracoes::de(chave);
    if (configuracao && configuracao->interruptor())
        return std::nullopt;
    return configuracao;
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

TvSettingsScreenState::TvSettingsScreenState(QObject* parent)
    : EstadoTela(parent), m_linhas(new ModeloLinhasConfiguracao(this))
{
}

void TvSettingsScreenState::iniciar(TvSettingsScreen argumentos)
{
    m_args = std::move(argumentos);
    carregar();
}

void TvSettingsScreenState::carregar()
{
    m_valores = configuracoes::lidas();
    // A version of "?" is stored as empty, which montarLinhas shows as a dash.
    m_versao = globais().versaoApp == QLatin1String("?") ? QString() : globais().versaoApp;
    m_carregado = true;
    atualizar();
}

void TvSettingsScreenState::definirCategoria(int categoria)
{
    // Numbers 0 to 4 are the three table categories and the two fixed rows. A negative one would
    // pass the size test in montarLinhas and index the list out of bounds. Choosing the current
    // category again rebuilds nothing.
    if (categoria < 0 || categoria > 4 || categoria == m_categoria)
        return;
    m_categoria = categoria;
    atualizar();
}

QString TvSettingsScreenState::valor(const QString& chave) const
{
    return m_valores.value(chave);
}

void TvSettingsScreenState::acionar(const QString& chave)
{
    const std::optional<Configuracao> configuracao = configuracoes::de(chave);
    if (configuracao && configuracao->interruptor()) {
        // Values are kept as text: "true" turns into the text for false, and anything else, a
        // missing value included, into the text for true.
        const QString novo = configuracoes::texto(m_valores.value(chave) != QLatin1String("true"));
        configuracao->salvar(novo);
        m_valores.insert(chave, novo);
        atualizar();
    } else if (chave == QLatin1String("ordem")) {
        if (m_args.abrirOrdem)
            semEsperar(m_args.abrirOrdem());
    } else if (chave != QLatin1String("versao")) {
        // Unknown keys land here along with the choices; escolher drops them because escolhaDe
        // finds no setting.
        semEsperar(escolher(chave));
    }
}

// The key is taken by value because the coroutine goes on after the caller's reference may be
// gone.
QCoro::Task<void> TvSettingsScreenState::escolher(QString chave)
{
    // The screen can be destroyed while the list is open, so the guard is taken before the wait
    // and tested before members are touched again.
    auto vivo = guardar(this);
    std::optional<Configuracao> escolha = escolhaDe(chave);
    Navegacao* de = navegacao();
    if (!escolha || !de)
        co_return;
    QStringList rotulos;
    for (const ValorOpcao& v : std::as_const(escolha->valores))
        rotulos << v.longo;
    const std::optional<int> escolhido = co_await mostrarOpcoesTv(
        *de, indiceValor(escolha->valores, m_valores.value(chave)), rotulos, escolha->titulo, 1, escolha->nota);
    // The guard is tested first, then the answer. With four values only 0 to 3 pass, which keeps
    // the at() below in range.
    if (!vivo || !escolhido || *escolhido < 0 || *escolhido >= escolha->valores.size())
        co_return;
    // The labels were added in the order of `valores`, so the chosen index leads back to the
    // stored value.
    const QString valor = escolha->valores.at(*escolhido).valor;
    escolha->salvar(valor);
    m_valores.insert(chave, valor);
    atualizar();
}

void TvSettingsScreenState::atualizar()
{
    // The model is replaced before the signal, so whoever reacts to mudou already finds the new
    // rows.
    m_linhas->definir(montarLinhas());
    emit mudou();
}

QList<LinhaConfiguracao> TvSettingsScreenState::montarLinhas() const
{
    if (!m_carregado)
        return {};
    if (m_categoria < categorias().size()) {
        // Indexed by key so that the category list, not the table, decides the order of the rows.
        // A key the table lacks would give a row from a default-built setting, so each key in
        // categorias needs its entry there.
        QHash<QString, Configuracao> porChave;
        for (Configuracao& c : configuracoes::tabela())
            porChave.insert(c.chave, std::move(c));
        QList<LinhaConfiguracao> linhas;
        for (const QString& chave : categorias().at(m_categoria))
            linhas.append(linhaDe(porChave.value(chave), m_valores.value(chave)));
        return linhas;
    }
    // Categories 3 and 4 have no entry in the key lists. Their row keys are the ones acionar tests
    // by name: "ordem" opens the editor, "versao" does nothing.
    switch (m_categoria) {
    case 3:
        return {linha("ordem", "Ordem das fileiras", "Mude a ordem de bibliotecas e coleções", QVariant(),
                      "Personalizar", true)};
    default:
        return {linha("versao", "Versão do app", "Telvio+", QVariant(),
                      m_versao.isEmpty() ? QStringLiteral("—") : m_versao, false)};
    }
}

} // namespace telvio
