/*
 * Runs the home screen: finds the profile and the media session, makes the client, asks it for the
 * rows and publishes them to the view. Starting or refreshing goes through conectar, which may
 * install a client with definirCliente and so start the loading. Answers come back through receber
 * into m_dados, and juntar gathers them into one call of reconstruir, which derives the rows,
 * libraries, order and carousel titles afresh. A generation number, raised with each new client,
 * discards answers meant for an earlier one. Coroutines check after a wait that the screen still
 * exists before touching it.
 */
#include "features/home/HomeScreen.h"

#include "app/avisos/HostAvisos.h"
#include "app/dialogos/MostrarDialogoTv.h"
#include "app/dialogos/PainelTv.h"
#include "app/navegacao/Navegacao.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/MensagemDeErro.h"
#include "core/backend/Perfis.h"
#include "core/settings/AppSettings.h"
#include "core/settings/OcultosContinuar.h"
#include "features/auth/AccountScreen.h"
#include "features/auth/Rotas.h"
#include "features/home/AcoesHome.h"
#include "features/home/tv/TvSettingsScreen.h"
#include "features/library/DownloadsScreen.h"
#include "features/library/LibraryScreen.h"
#include "features/library/MinhaListaScreen.h"
#include "features/library/tv/TvSearchScreen.h"


namespace telvio {
namespace {


// Only the token and the server decide whether the client must be replaced; a difference in the
// session's other fields keeps the present one.
bool difere(const MediaSession& a, const MediaSession& b)
{
    return a.accessToken != b.accessToken || a.serverUrl != b.serverUrl;
}

} // namespace

QQuickItem* HomeScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<HomeScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> HomeScreen::abrirEm(Navegacao& de) const
{
    return de.substituirPor(criar(de));
}

HomeScreenState::HomeScreenState(QObject* parent)
    : EstadoTela(parent), m_fileiras(new ModeloFileiras(this)), m_bibliotecas(new ModeloItens(this)),
      m_ordem(new ModeloOrdem(this)), m_acoesMenuTv(criarAcoesHome(*this))
{
}

// The subscriptions end here, before the members are destroyed; QObject's own clean-up would come
// only after them, and the handler reads m_client.
HomeScreenState::~HomeScreenState()
{
    disconnect(m_catalogoSub);
    disconnect(m_reproducaoSub);
}

// A client outranks an error: once the home has one, a failed refresh does not turn it into the
// failure screen.
HomeScreenState::Condicao HomeScreenState::condicao() const
{
    if (m_client)
        return Condicao::Home;
    return m_erro.isEmpty() ? Condicao::Conectando : Condicao::Falhou;
}

QVariantList HomeScreenState::destaques() const
{
    QVariantList lista;
    for (const JfItem& item : m_destaques)
        lista << QVariant::fromValue(item);
    return lista;
}

// Joins the ids in order, so another set or another order of titles gives another key.
QString HomeScreenState::chaveDestaques() const
{
    QString chave;
    for (const JfItem& item : m_destaques)
        chave += item.id;
    return chave;
}

void HomeScreenState::iniciar(const HomeScreen&)
{
    // A second call would subscribe again and reload the personal rows twice per change.
    if (m_iniciado)
        return;
    m_iniciado = true;
    semEsperar(buscarAviso());
    // A change made from an item's menu or the carousel, or a playback that
    // ended (its position and watched mark moved): the personal rows (the
    // user's list, continue watching) are reloaded.
    const auto recarregarPessoais = [this] {
        // The counters can change before there is a client, and carregarPessoais uses it without
        // checking.
        if (m_client)
            carregarPessoais();
    };
    m_catalogoSub = connect(&catalogoMudou(), &ContadorObservavel::mudou, this, recarregarPessoais);
    m_reproducaoSub = connect(&reproducaoEncerrada(), &ContadorObservavel::mudou, this, recarregarPessoais);
    const QStringList bibliotecas = AppSettings::libraryOrder();
    const QStringList ordem = AppSettings::homeOrder();
    // Put in place before connecting, so that the first answers are already laid out in the user's
    // order.
    if (!bibliotecas.isEmpty() || !ordem.isEmpty()) {
        m_dados.ordemBibliotecas = bibliotecas;
        m_dados.ordemSalva = ordem;
        reconstruir();
    }
    semEsperar(conectar());
}

void HomeScreenState::tentarDeNovo()
{
    semEsperar(rodarAtualizacao());
}

void HomeScreenState::atualizar()
{
    semEsperar(rodarAtualizacao());
}

QCoro::Task<void> HomeScreenState::rodarAtualizacao()
{
    auto vivo = guardar(this);
    // A count, not a flag: when two refreshes overlap, the home stays busy until the second one
    // ends too.
    ++m_atualizando;
    emit atualizandoMudou();
    semEsperar(buscarAviso());
    try {
        co_await conectar(true);
    } catch (...) {
        // Undone on this way out as well, or the home would show as refreshing for good; the error
        // then continues to whoever awaits.
        if (vivo) {
            --m_atualizando;
            emit atualizandoMudou();
        }
        throw;
    }
    if (!vivo)
        co_return;
    --m_atualizando;
    emit atualizandoMudou();
}

QCoro::Task<void> HomeScreenState::buscarAviso()
{
    auto vivo = guardar(this);
    const std::optional<Aviso> aviso = co_await TelvioApi::aviso();
    if (!vivo)
        co_return;
    // The contents are compared only when both notices exist, so neither empty optional is read.
    // An unchanged notice causes no rebuild.
    const bool igual = aviso.has_value() == m_aviso.has_value()
                       && (!aviso || (aviso->alerta == m_aviso->alerta && aviso->mensagem == m_aviso->mensagem));
    if (igual)
        co_return;
    m_aviso = aviso;
    reconstruir();
}

// Goes in three steps: settle the profile, show the home from the stored session, then confirm it
// with the backend. With recarregar, the rows are asked for again even if the session is
// unchanged; at the start that is not needed, because installing the client has just loaded them.
QCoro::Task<void> HomeScreenState::conectar(bool recarregar)
{
    auto vivo = guardar(this);
    // Without a client, clearing the error takes the screen from failed back to connecting while
    // the new attempt runs.
    if (!m_erro.isEmpty()) {
        m_erro.clear();
        reconstruir();
    }

    std::optional<QString> perfil;
    // Tells a profile that could not be read from one that was never chosen: only the second leads
    // to the choice below.
    bool perfilLido = true;
    try {
        perfil = co_await Perfis::atual();
    } catch (...) {
        perfilLido = false;
    }
    if (!vivo)
        co_return;
    if (perfilLido && !perfil) {
        try {
            const QList<Perfil> perfis = co_await Perfis::listar();
            if (!vivo)
                co_return;
            // With several profiles the user must choose, and this connection ends here. With one
            // or none, the main profile is taken and the connection goes on.
            if (perfis.size() > 1) {
                trocarPerfil();
                co_return;
            }
            co_await Perfis::escolher(QStringLiteral("principal"));
        } catch (...) {
            // The connection goes on: the backend decides with what it has.
        }
        if (!vivo)
            co_return;
    }

    // The stored session lets the rows start loading before the backend replies. A failure to read
    // it is no error: the fresh session is asked for next anyway.
    if (!m_client) {
        std::optional<MediaSession> guardada;
        try {
            guardada = co_await TelvioApi::cachedMediaSession();
        } catch (...) {
        }
        if (!vivo)
            co_return;
        // The client is tested again because another connection, such as a refresh, may have
        // installed one during the wait.
        if (guardada && !m_client)
            definirCliente(*guardada);
    }

    // When the backend fails, the media server may not: a pull still
    // brings the rows up to date through the client the home already has.
    std::exception_ptr falha;
    try {
        const MediaSession fresca = co_await TelvioApi::mediaSession();
        if (!vivo)
            co_return;
        // An unchanged session keeps the client and its generation, so answers still on their way
        // remain valid.
        if (!m_client || difere(m_client->session(), fresca))
            definirCliente(fresca);
        else if (recarregar)
            carregarFileiras();
        co_return;
    } catch (...) {
        falha = std::current_exception();
    }
    if (!vivo)
        co_return;
    // The kind of failure decides: a profile that no longer exists leads to the choice of profile
    // and an expired session to activation. Other failures become a message, if they have one.
    const TipoFalha tipo = tipoDeFalha(falha);
    if (tipo == TipoFalha::perfilInexistente) {
        trocarPerfil();
        co_return;
    }
    if (tipo == TipoFalha::sessaoExpirada) {
        if (navegacao())
            semEsperar(substituirPorAtivacao(*navegacao()));
        co_return;
    }
    // Nothing for a reply a sign-out or another profile overtook: whoever
    // caused that has already moved on.
    const std::optional<QString> mensagem = mensagemDeErro(falha);
    if (!mensagem)
        co_return;
    // With nothing to show, the message becomes the screen's state, and condicao reports the
    // failure.
    if (!m_client) {
        m_erro = *mensagem;
        reconstruir();
        co_return;
    }
    // A home that shows is worth interrupting only for the backend's own
    // refusal; without a connection it simply keeps its client.
    if (tipo == TipoFalha::servico)
        HostAvisos::instancia().mostrar(*mensagem);
    if (recarregar)
        carregarFileiras();
}

void HomeScreenState::definirCliente(const MediaSession& sessao)
{
    m_client = std::make_shared<JellyfinClient>(sessao);
    // Raised before carregarFileiras, since receber notes the generation when a request is made.
    // Answers for the previous client then no longer match and are dropped.
    ++m_geracao;
    m_erro.clear();
    emit clientMudou();
    reconstruir();
    carregarFileiras();
}

void HomeScreenState::carregarFileiras()
{
    // Every library and collection is asked again of this client; their
    // rows keep what they show until it answers.
    m_bibliotecasCarregadas.clear();
    m_colecoesCarregadas.clear();
    // Needs a client, like the requests below.
    carregarPessoais();
    m_client->viewsCached(receber([](DadosHome& d, QList<JfItem> itens) { d.views = std::move(itens); }, true));
    m_client->collectionsCached(receber([](DadosHome& d, QList<JfItem> itens) {
        // Sorted by name because the default order of the rows follows this list. The comparison
        // goes by character code, so capitals come before lower case.
        std::sort(itens.begin(), itens.end(), [](const JfItem& a, const JfItem& b) { return a.name < b.name; });
        d.colecoes = std::move(itens);
    }, true));
}

void HomeScreenState::carregarPessoais()
{
    const QString usuario = m_client->session().userId;
    // The hidden titles come from the settings, not the server. The change runs inside the call,
    // so capturing the local by reference is enough.
    juntar([&](DadosHome& d) { d.ocultos = OcultosContinuar::lista(usuario); });
    m_client->resumeCached(receber([](DadosHome& d, QList<JfItem> itens) { d.retomar = std::move(itens); }));
    m_client->nextUpCached(receber([](DadosHome& d, QList<JfItem> itens) { d.proximos = std::move(itens); }));
    m_client->vistosRecentesCached(
        receber([](DadosHome& d, QList<JfItem> itens) { d.vistosRecentes = std::move(itens); }));
    m_client->favoritesCached(receber([](DadosHome& d, QList<JfItem> itens) { d.favoritos = std::move(itens); }));
}

// Wraps what to do with an answer into the callback the client expects. With agendar, used for
// libraries and collections, the answer also starts the loading of their rows.
JellyfinClient::AoReceberItens HomeScreenState::receber(std::function<void(DadosHome&, QList<JfItem>)> aplicar,
                                                       bool agendar)
{
    return [home = QPointer<HomeScreenState>(this), geracao = m_geracao, aplicar = std::move(aplicar),
            agendar](QList<JfItem> itens) mutable {
        // The home may be gone, or its client replaced: the answer is dropped.
        if (!home || home->m_geracao != geracao)
            return;
        home->juntar([&](DadosHome& d) { aplicar(d, std::move(itens)); });
        // The libraries or collections changed: their rows are asked for in
        // the order the user sees them.
        if (agendar)
            home->agendarFileiras();
    };
}

void HomeScreenState::juntar(const std::function<void(DadosHome&)>& mudanca)
{
    // The data changes at once and only the rebuild waits: agendarFileiras, called right after,
    // already reads the new libraries or collections.
    mudanca(m_dados);
    if (m_reconstrucaoAgendada)
        return;
    m_reconstrucaoAgendada = true;
    // One rebuild for every answer that lands before the next turn of the loop.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before rebuilding, so a change that arrives while the view reacts schedules
            // another rebuild instead of being lost.
            m_reconstrucaoAgendada = false;
            reconstruir();
        },
        Qt::QueuedConnection);
}

// Runs for the libraries' answer and again for the collections'. Repeats cost nothing, because the
// loaders skip what was already asked of this client. The first rows are requested now and the
// others after a pause.
void HomeScreenState::agendarFileiras()
{
    const QStringList entradas = telvio::ordemHome(m_dados);
    for (const QString& entrada : entradas.mid(0, entradasImediatas))
        carregar(entrada);
    if (entradas.size() > entradasImediatas)
        semEsperar(carregarRestantes(m_geracao, entradas.mid(entradasImediatas)));
}

// Takes the list by value: the coroutine outlives its caller's temporary, and a reference would
// dangle after the wait.
QCoro::Task<void> HomeScreenState::carregarRestantes(int geracao, QStringList entradas)
{
    auto vivo = guardar(this);
    co_await esperar(esperaRestantes);
    // Existence is tested first, since reading the generation needs the object. A newer client
    // makes its own schedule.
    if (!vivo || geracao != m_geracao)
        co_return;
    for (const QString& entrada : entradas)
        carregar(entrada);
}

// The entry is looked up in the present data, so one whose library or collection vanished during
// the pause asks for nothing.
void HomeScreenState::carregar(const QString& entrada)
{
    const QString id = entrada.mid(4);
    if (entrada.startsWith(QLatin1String("lib:"))) {
        for (const JfItem& view : std::as_const(m_dados.views)) {
            if (view.id == id) {
                carregarBiblioteca(view);
                return;
            }
        }
    } else if (entrada.startsWith(QLatin1String("col:"))) {
        for (const JfItem& colecao : std::as_const(m_dados.colecoes)) {
            if (colecao.id == id) {
                carregarColecao(id);
                return;
            }
        }
    }
}

void HomeScreenState::carregarBiblioteca(const JfItem& biblioteca)
{
    if (m_bibliotecasCarregadas.contains(biblioteca.id))
        return;
    // Marks the library as asked for, not as answered, which stops a second request while the
    // first is under way.
    m_bibliotecasCarregadas.insert(biblioteca.id);
    const QString id = biblioteca.id;
    const QString tipo = biblioteca.collectionType.value_or(QString());
    // Makes the step that stores an answer under this library's id in the chosen map. The id is
    // copied because the answer may come after this call has returned.
    const auto em = [id](QHash<QString, QList<JfItem>> DadosHome::*mapa) {
        return [id, mapa](DadosHome& d, QList<JfItem> itens) { (d.*mapa).insert(id, std::move(itens)); };
    };
    // For series, the recent row holds whole series and the episodes get a row of their own; other
    // libraries use the latest items, and films add a row of the newest.
    if (tipo == QLatin1String("tvshows")) {
        m_client->recentSeriesCached(id, receber(em(&DadosHome::recentes)));
        m_client->latestCached(id, receber(em(&DadosHome::novosEpisodios)), QStringLiteral("Episode"));
        return;
    }
    m_client->latestCached(id, receber(em(&DadosHome::recentes)));
    if (tipo == QLatin1String("movies"))
        m_client->newestMoviesCached(id, receber(em(&DadosHome::novosFilmes)));
}

void HomeScreenState::carregarColecao(const QString& id)
{
    if (m_colecoesCarregadas.contains(id))
        return;
    m_colecoesCarregadas.insert(id);
    m_client->collectionItemsCached(id, receber([id](DadosHome& d, QList<JfItem> itens) {
        d.itensColecao.insert(id, std::move(itens));
    }));
}

void HomeScreenState::reconstruir()
{
    // All rows are kept, empty ones included, as verTodos searches them; only those with items
    // reach the view.
    m_todas = fileirasTv(m_dados, relogio().agora());
    QList<LinhaFileira> visiveis;
    QSet<QString> ids;
    for (const TvFileira& f : std::as_const(m_todas)) {
        if (f.itens.isEmpty())
            continue;
        // A reference into the hash, so the new model is stored under the row's id. A row seen
        // before keeps its model and just receives the new items.
        ModeloItens*& itens = m_itensDaFileira[f.id];
        if (!itens)
            itens = new ModeloItens(this);
        itens->definir(f.itens);
        ids.insert(f.id);
        visiveis << LinhaFileira{f.id, f.titulo, f.subtitulo.value_or(QString()), f.verTodos.has_value(), f.continuar,
                                 itens};
    }
    m_fileiras->definir(visiveis);
    // A row's cards go once its row is gone from the view.
    for (auto i = m_itensDaFileira.begin(); i != m_itensDaFileira.end();) {
        if (ids.contains(i.key())) {
            ++i;
            continue;
        }
        // Deleted after m_fileiras has let go of the row, and only on a later turn of the loop,
        // since the view may still be finishing with the model.
        i.value()->deleteLater();
        i = m_itensDaFileira.erase(i);
    }
    m_bibliotecas->definir(viewsOrdenadas(m_dados.views, m_dados.ordemBibliotecas));
    QList<EntradaOrdem> entradas;
    for (const QString& entrada : telvio::ordemHome(m_dados))
        entradas << EntradaOrdem{entrada, nomeFileira(entrada, m_dados.views, m_dados.colecoes),
                                 entrada.startsWith(QLatin1String("lib:"))};
    m_ordem->definir(entradas);
    m_destaques = destaquesDe(m_todas);
    // Raised before the signal, so whoever reacts to it reads the new count.
    ++m_reconstrucoes;
    emit mudou();
}

void HomeScreenState::abrirBusca()
{
    if (navegacao() && m_client)
        semEsperar(TvSearchScreen{m_client}.abrirEm(*navegacao()));
}

void HomeScreenState::abrirMinhaLista()
{
    if (navegacao())
        semEsperar(MinhaListaScreen{m_client}.abrirEm(*navegacao()));
}

void HomeScreenState::abrirBiblioteca(const QVariant& biblioteca)
{
    // The value comes from the view; anything that is not an item is ignored.
    if (navegacao() && biblioteca.canConvert<JfItem>())
        semEsperar(LibraryScreen{m_client, biblioteca.value<JfItem>()}.abrirEm(*navegacao()));
}

void HomeScreenState::abrirDownloads()
{
    if (navegacao())
        semEsperar(DownloadsScreen{m_client}.abrirEm(*navegacao()));
}

void HomeScreenState::abrirConta()
{
    if (navegacao())
        semEsperar(AccountScreen{}.abrirEm(*navegacao()));
}

void HomeScreenState::trocarPerfil()
{
    if (navegacao())
        semEsperar(substituirPorEscolhaDePerfil(*navegacao()));
}

void HomeScreenState::sair()
{
    // The screen is passed as a parameter and not captured: a parameter is copied into the
    // coroutine, while captures would die with this temporary lambda at the first suspension.
    semEsperar([](HomeScreenState* self) -> QCoro::Task<void> {
        auto vivo = guardar(self);
        co_await TelvioApi::logout();
        if (vivo && self->navegacao())
            co_await substituirPorAtivacao(*self->navegacao());
    }(this));
}

void HomeScreenState::verTodos(const QString& fileiraId)
{
    for (const TvFileira& f : std::as_const(m_todas)) {
        // A row without a target opens nothing.
        if (f.id == fileiraId && f.verTodos) {
            if (navegacao())
                semEsperar(LibraryScreen{m_client, *f.verTodos}.abrirEm(*navegacao()));
            return;
        }
    }
}

void HomeScreenState::abrirConfiguracoes()
{
    Navegacao* de = navegacao();
    if (!de)
        return;
    if (globais().ehTv) {
        TvSettingsScreen tela;
        // Held weakly, because the settings screen may call this after the home is gone.
        tela.abrirOrdem = [home = QPointer<HomeScreenState>(this)]() -> QCoro::Task<void> {
            if (home)
                co_await home->abrirOrdem();
        };
        semEsperar(tela.abrirEm(*de));
        return;
    }
    semEsperar(de->abrirDialogo(QStringLiteral("dialogoConfiguracoes"),
                                {{QStringLiteral("home"), QVariant::fromValue<QObject*>(this)}}));
}

void HomeScreenState::mostrarAviso()
{
    Navegacao* de = navegacao();
    if (!de || !m_aviso)
        return;
    const QVariantMap propriedades{{QStringLiteral("mensagem"), m_aviso->mensagem}};
    if (globais().ehTv) {
        semEsperar(mostrarDialogoTv(*de, QStringLiteral("dialogoAvisoTv"), propriedades));
        return;
    }
    semEsperar(de->abrirDialogo(QStringLiteral("dialogoAviso"), propriedades));
}

void HomeScreenState::abrirOrdemTelaInicial()
{
    semEsperar(abrirOrdem());
}

QCoro::Task<void> HomeScreenState::abrirOrdem()
{
    Navegacao* de = navegacao();
    // With fewer than two entries there is nothing to reorder.
    if (!de || telvio::ordemHome(m_dados).size() < 2)
        co_return;
    const QVariantMap propriedades{{QStringLiteral("home"), QVariant::fromValue<QObject*>(this)}};
    if (globais().ehTv) {
        QCoro::Task<std::optional<QVariant>> painel =
            abrirPainelTv(*de, QStringLiteral("Ordem da tela inicial"), QStringLiteral("painelOrdemTv"), propriedades);
        // Waits for the panel to close and ignores its result: a move is saved when it is made,
        // through salvarOrdem.
        co_await std::move(painel);
        co_return;
    }
    QCoro::Task<std::optional<QVariant>> dialogo = de->abrirDialogo(QStringLiteral("dialogoOrdem"), propriedades);
    co_await std::move(dialogo);
}

void HomeScreenState::moverFileira(int posicao, int passo)
{
    // Positions count in the effective order, the same list reconstruir gives to m_ordem, and not
    // in the saved one, which may lack new entries or hold vanished ones. A move outside the list
    // saves nothing.
    if (const auto nova = telvio::moverFileira(telvio::ordemHome(m_dados), posicao, passo))
        salvarOrdem(*nova);
}

void HomeScreenState::reordenarFileira(int de, int para)
{
    if (const auto nova = telvio::reordenarFileira(telvio::ordemHome(m_dados), de, para))
        salvarOrdem(*nova);
}

void HomeScreenState::salvarOrdem(const QStringList& nova)
{
    // The whole effective order: what was only in the default becomes saved too.
    AppSettings::setHomeOrder(nova);
    m_dados.ordemSalva = nova;
    // Rebuilt at once and not through juntar, so the list on screen already has the new order when
    // the next move counts its positions.
    reconstruir();
}

} // namespace telvio
