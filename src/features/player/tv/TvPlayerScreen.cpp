/*
 * Carries one TV playback from its start to its teardown. `iniciar` comes first and runs
 * `prepararDados`, whose settings give the view its key; when the host has made the view,
 * `aoViewCriada` builds a controller and `configurarVista` opens the stream and starts the timers.
 * From then on `lerEstado` polls the controller and `aoLer` hands the reading to the seek,
 * recovery and segment parts. Work that waits checks two things before it touches the page again:
 * the guard from `guardar`, for the page itself, and `m_geracao`, for the view it began with.
 * `encerrar`, called by the destructor at the latest, stops the timers, sends the last position
 * and disposes of the controller.
 */
#include "features/player/tv/TvPlayerScreenState.h"

#include "features/player/ParadaRemota.h"
#include "features/player/PlayerScreen.h"

#include "app/modelos/ModeloItens.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Segredos.h"
#include "core/remoto/ControleRemoto.h"
#include "core/settings/AppSettings.h"
#include "core/settings/OcultosContinuar.h"
#include "platform/tvhost/CicloDeVidaTv.h"

#include <QLoggingCategory>
#include <QQuickItem>

namespace telvio {

namespace {
Q_LOGGING_CATEGORY(logTvPlayer, "telvio.player.tv")

using std::chrono::microseconds;

// The `co_return` is never reached, but it makes this function a coroutine: the exception is then
// kept in the task for `semEsperar`, instead of being thrown at whoever calls it.
QCoro::Task<void> relancar(std::exception_ptr falha)
{
    std::rethrow_exception(falha);
    co_return;
}
} // namespace

QQuickItem* TvPlayerScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<TvPlayerScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> TvPlayerScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

TvPlayerScreenState::TvPlayerScreenState(QObject* parent)
    : EstadoTela(parent), m_segmentos(new SegmentosTvPlayer(this)), m_episodios(new ModeloItens(this))
{
    // `m_segmentos` and `m_episodios` exist by now, but `m_menus`, `m_busca` and `m_recuperacao`
    // are still null, so this wiring must not use them. `ligarTeclas` runs last, when all five are
    // there.
    ligarSegmentos();
    m_menus = new MenusTvPlayer(*this);
    m_busca = new BuscaTvPlayer(this);
    m_recuperacao = new RecuperacaoTvPlayer(*this);
    ligarTeclas();
}

TvPlayerScreenState::~TvPlayerScreenState()
{
    encerrar();
}

void TvPlayerScreenState::iniciar(TvPlayerScreen argumentos)
{
    // A started page has a client, which is why the rest of the code uses `m_args.client`
    // unchecked. A second call changes nothing.
    if (m_iniciado || !argumentos.client)
        return;
    m_iniciado = true;
    m_args = std::move(argumentos);
    m_segmentos->regras().definirSeguidos(m_args.seguidos);
    const JfItem& item = m_args.item;
    OcultosContinuar::mostrar(m_args.client->session().userId, item.seriesId.value_or(item.id));
    // One id serves every report of this page, even when its view is made again. Item "abc"
    // started at 1700000000000 ms gives "abc-tv-1700000000000", so a later playback of the same
    // item gets another id.
    m_playSessionId = item.id + QStringLiteral("-tv-") + QString::number(relogio().agora().toMSecsSinceEpoch());
    // An explicit start wins over the item's resume point. The value is kept as given;
    // `posicaoDeAbertura` applies the 60 s limit.
    m_inicio = m_args.posicaoInicial.value_or(item.resumePosition());
    // `m_pronto` is true by default: only a caller that passed a callback makes the page wait for
    // its picture.
    if (m_args.aoPronto) {
        m_pronto = false;
        emit prontoMudou();
    }
    connect(&CicloDeVidaTv::instancia(), &CicloDeVidaTv::foiParaSegundoPlano, this,
            &TvPlayerScreenState::aoIrParaSegundoPlano);
    // What the view shows of the item (its episodes, its title) can now be read.
    emit mudou();
    semEsperar(prepararDados());
    m_remoto = ouvirControleRemoto(*this, *m_args.client, m_args.filePath, [this] { return mostrada(); }, [this] {
        if (m_exo)
            semEsperar(daVistaAtual(m_geracao, m_exo->pause()));
    });
}

QCoro::Task<void> TvPlayerScreenState::prepararDados()
{
    auto vivo = guardar(this);
    m_segmentos->regras().definirPreferencias(AppSettings::autoSkipIntro(), AppSettings::autoSkipCredits());
    const QString modo = AppSettings::videoRender();
    m_dolbyVision = AppSettings::dolbyVision();
    m_audioSaida = AppSettings::audioSaida();
    // Set together with the other two settings before `vistaMudou`, because the key and the
    // creation parameters are built from them. While `m_modo` is empty both are empty.
    m_modo = modo;
    emit vistaMudou();

    // These copies live in the coroutine's frame, so the client and the item outlast the page if
    // it closes during a wait.
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    const JfItem item = m_args.item;
    if (item.isEpisode()) {
        // The page and the request are parameters, not captures: parameters are kept in the
        // coroutine's frame, while captures would die with the temporary lambda at the first wait.
        // It is not awaited, so the segments below do not wait for the next episode.
        [](TvPlayerScreenState* eu, QCoro::Task<std::optional<JfItem>> busca) -> QCoro::Task<void> {
            auto vivo = guardar(eu);
            try {
                std::optional<JfItem> proximo = co_await std::move(busca);
                if (!vivo || !eu->mostrada())
                    co_return;
                eu->m_segmentos->definirProximo(std::move(proximo));
            } catch (...) {
                // Without a next episode the player behaves as for the last one.
            }
        }(this, cliente->nextEpisode(item));
    }
    QList<JfSegment> segmentos = co_await cliente->mediaSegments(item.id);
    if (!vivo || !mostrada())
        co_return;
    m_segmentos->definirLista(std::move(segmentos));
}

bool TvPlayerScreenState::carregando() const
{
    return m_estado.buffering || m_recuperacao->reabrindo();
}

QString TvPlayerScreenState::chaveVista() const
{
    // Mode "textura" with output "auto" gives "textura-auto". The Dolby Vision setting is not in
    // the key, so changing it alone would not replace the view.
    if (!m_modo)
        return {};
    if (*m_modo == QLatin1String("classico"))
        return QStringLiteral("classico-") + m_audioSaida;
    return *m_modo + QLatin1Char('-') + m_audioSaida;
}

QVariantMap TvPlayerScreenState::creationParams() const
{
    if (!m_modo)
        return {};
    // The host receives "textura" for "classico" too; what sets "classico" apart is `embedding`,
    // which answers "texture" for that mode alone.
    const QString modo = *m_modo == QLatin1String("classico") ? QStringLiteral("textura") : *m_modo;
    return {{QStringLiteral("modo"), modo}, {QStringLiteral("dv"), m_dolbyVision}, {QStringLiteral("audio"), m_audioSaida}};
}

QString TvPlayerScreenState::embedding() const
{
    return m_modo == QStringLiteral("classico") ? QStringLiteral("texture") : QStringLiteral("hybrid");
}

void TvPlayerScreenState::aoViewCriada(int viewId)
{
    if (!mostrada())
        return;
    qCInfo(logTvPlayer) << "native view" << viewId << "created";
    // The old view's timers stop at once; `configurarVista` makes new ones only after its own
    // opening.
    if (m_estadoTimer)
        m_estadoTimer->parar();
    if (m_progressoTimer)
        m_progressoTimer->parar();
    if (m_exo)
        m_exo->dispose();
    m_exo = std::make_unique<ExoController>(viewId);
    // From here `daVista` is false for work begun with an earlier view. If set-up 1 is still
    // waiting for an address when the number becomes 2, it returns without opening anything.
    const int geracao = ++m_geracao;
    // Connected before the set-up starts, so that a failure during the opening reaches the
    // recovery part.
    connect(m_exo.get(), &ExoController::errors, m_recuperacao, &RecuperacaoTvPlayer::tratarErro);
    connect(m_exo.get(), &ExoController::videoNaoSuportado, m_recuperacao, &RecuperacaoTvPlayer::aoVideoSemSuporte);
    connect(m_exo.get(), &ExoController::audioNaoSuportado, m_recuperacao, &RecuperacaoTvPlayer::aoAudioSemSuporte);
    semEsperar(configurarVista(geracao));
}

void TvPlayerScreenState::recriarVista(QString modo, QString audioSaida, std::optional<microseconds> retomarEm)
{
    if (!mostrada())
        return;
    // Replaced even by an empty value, so a resume position from an earlier recreation does not
    // linger. The new view itself comes through the changed key and `aoViewCriada`.
    m_retomarEm = retomarEm;
    m_modo = std::move(modo);
    m_audioSaida = std::move(audioSaida);
    emit vistaMudou();
}

QCoro::Task<QString> TvPlayerScreenState::escolherStream()
{
    auto vivo = guardar(this);
    const JfItem item = m_args.item;
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    JellyfinClient& client = *cliente;
    const std::optional<AppSettings::QualidadeConvertida> qualidade =
        AppSettings::qualidadeConvertida(AppSettings::videoQuality());
    QString endereco;
    // A downloaded file comes before the chosen quality, which comes before the direct stream.
    // Each branch sets the description and `m_metodo` together, since the server reports use the
    // latter.
    if (m_args.filePath) {
        // The path as it is: the host reads a space, "#" or "%" after "file://" literally.
        endereco = QStringLiteral("file://") + *m_args.filePath;
        m_descricaoStream = QStringLiteral("Arquivo baixado (offline)");
        m_metodo = JellyfinClient::MetodoReproducao::DirectPlay;
    } else if (qualidade) {
        auto convertido = enderecoConvertido(qualidade->altura, qualidade->bitsPorSegundo);
        endereco = co_await std::move(convertido);
        if (!vivo)
            co_return endereco;
        m_descricaoStream = QStringLiteral("Transcode %1p (qualidade escolhida)").arg(qualidade->altura);
        m_metodo = JellyfinClient::MetodoReproducao::Transcode;
    } else {
        endereco = client.streamUrl(item.id, m_args.sourceId);
        m_descricaoStream = QStringLiteral("Direct Play nativo (ExoPlayer)");
        m_metodo = JellyfinClient::MetodoReproducao::DirectPlay;
    }
    emit mudou();
    qCInfo(logTvPlayer).noquote() << "opening" << mascararSegredos(endereco);
    co_return endereco;
}

std::optional<microseconds> TvPlayerScreenState::posicaoDeAbertura() const
{
    // A position given by `recriarVista` skips the limit below: 45 s reopens at 45 s. As a page's
    // first start, 45 s or exactly 60 s opens at the beginning, and 61 s opens at 61 s.
    if (m_retomarEm)
        return *m_retomarEm;
    if (m_inicio > inicioMinimo)
        return m_inicio;
    return std::nullopt;
}

QCoro::Task<void> TvPlayerScreenState::configurarVista(int geracao)
{
    auto vivo = guardar(this);
    // Used only before the first `co_await`; after a wait the controller may have been replaced
    // and this pointer would dangle.
    ExoController* exo = m_exo.get();

    semEsperar(daVistaAtual(geracao, exo->setSubtitleStyle(AppSettings::escalaLegenda(AppSettings::subtitleSize()),
                                                           AppSettings::corLegenda(AppSettings::subtitleColor()))));
    const QString ajuste = AppSettings::videoFit();
    if (ajuste != m_ajusteTela) {
        m_ajusteTela = ajuste;
        emit mudou();
    }
    semEsperar(daVistaAtual(geracao, exo->setResizeMode(ajuste)));
    // A new native player starts at 1x; the speed chosen holds for the page.
    if (m_menus->velocidade() != 1.0)
        semEsperar(daVistaAtual(geracao, exo->setSpeed(m_menus->velocidade())));

    // A conversion lasts for the player's life: a view made again opens it,
    // not the stream the device refused.
    QString endereco;
    if (m_metodo == JellyfinClient::MetodoReproducao::Transcode && m_url) {
        endereco = *m_url;
    } else {
        auto escolha = m_recuperacao->convertido() ? enderecoConvertido(m_alturaConversao, m_bitsConversao) : escolherStream();
        endereco = co_await std::move(escolha);
        if (!vivo || !daVista(geracao))
            co_return;
    }
    // Kept for a view made again during a conversion, which reuses this address instead of asking
    // for another.
    m_url = endereco;
    m_posicaoAbertura = posicaoDeAbertura();
    auto abertura = abrirNaVista(geracao, endereco, m_posicaoAbertura);
    // A refused opening does not throw here, because `abrirNaVista` handles it: the reports and
    // timers below start in that case too.
    co_await std::move(abertura);
    if (!vivo || !daVista(geracao))
        co_return;
    m_recuperacao->vigiarPrimeiroQuadro(geracao);

    semEsperar(m_args.client->reportStart(m_args.item.id, m_args.sourceId.value_or(m_args.item.id), m_playSessionId,
                                          m_metodo));
    m_progressoTimer = relogio().criarAlarme();
    connect(m_progressoTimer.get(), &Alarme::disparou, this, &TvPlayerScreenState::enviarProgresso);
    m_progressoTimer->iniciar(intervaloProgresso, true);
    m_estadoTimer = relogio().criarAlarme();
    connect(m_estadoTimer.get(), &Alarme::disparou, this, [this, geracao] { semEsperar(lerEstado(geracao)); });
    m_estadoTimer->iniciar(intervaloEstado, true);
    // With a caller waiting, this single alarm ends the wait after 20 s even if no picture has
    // appeared.
    if (!m_pronto) {
        m_prontoTimer = relogio().criarAlarme();
        connect(m_prontoTimer.get(), &Alarme::disparou, this, &TvPlayerScreenState::ficarPronto);
        m_prontoTimer->iniciar(esperaPronto, false);
    }
    semEsperar(daVistaAtual(geracao, idiomasEFaixas(geracao)));
}

QCoro::Task<void> TvPlayerScreenState::abrirFluxo(int geracao, QString endereco, std::optional<microseconds> inicio)
{
    // Counted before the host is asked. A reading requested at count 1 that arrives after a
    // reopening made it 2 is not taken as proof that the new stream has loaded.
    ++m_aberturas;
    m_fluxoCarregando = true;
    auto abertura = daVistaAtual(geracao, m_exo->open(endereco, inicio));
    co_await std::move(abertura);
}

// A failure of a replaced view is swallowed and the task ends normally, so callers must still
// check the page and the view before they go on.
QCoro::Task<void> TvPlayerScreenState::daVistaAtual(int geracao, QCoro::Task<void> chamada)
{
    auto vivo = guardar(this);
    try {
        co_await std::move(chamada);
    } catch (...) {
        // A view that is gone, or a page that is, answers with a missing
        // channel: nobody's fault, and no report's concern.
        if (vivo && daVista(geracao))
            throw;
    }
}

QCoro::Task<void> TvPlayerScreenState::abrirNaVista(int geracao, QString url, std::optional<microseconds> inicio)
{
    auto vivo = guardar(this);
    std::exception_ptr falha;
    try {
        auto abertura = abrirFluxo(geracao, url, inicio);
        co_await std::move(abertura);
    } catch (...) {
        falha = std::current_exception();
    }
    if (!vivo || !daVista(geracao))
        co_return;
    // A successful opening gives an empty text, which clears the message of an earlier refusal.
    const QString erro = falha ? PlayerScreenState::mensagemFalha : QString();
    if (erro != m_erroAbertura) {
        m_erroAbertura = erro;
        emit mudou();
    }
    // Still the error report's: the host's refusal is a fault to hear of.
    if (falha)
        semEsperar(relancar(falha));
}

QCoro::Task<void> TvPlayerScreenState::lerEstado(int geracao)
{
    auto vivo = guardar(this);
    if (!daVista(geracao))
        co_return;
    ExoState leitura;
    const int abertura = m_aberturas;
    try {
        auto pedido = m_exo->state();
        leitura = co_await std::move(pedido);
    } catch (...) {
        // A failure of a view that is gone is no one's concern; the current
        // one's reaches the error report, and the poll goes on.
        if (!vivo || !daVista(geracao))
            co_return;
        throw;
    }
    // A reading of a replaced view says nothing of the current one.
    if (!vivo || !daVista(geracao))
        co_return;
    aoLer(leitura, abertura == m_aberturas);
}

void TvPlayerScreenState::aoLer(const ExoState& lida, bool deAgora)
{
    const ExoState antes = m_estado;
    // Taken before `aoTocar` and the change of `m_estado`, as the answer depends on the recovery
    // part and on the reading.
    const bool carregavaAntes = carregando();
    ExoState leitura = lida;
    // A stream that failed, or is being opened again, has no time of its
    // own: the time line stays where the user was.
    if ((m_recuperacao->reabrindo() || m_recuperacao->semFluxo()) && leitura.duration <= microseconds(0)) {
        // With the last reading at 300 s of 3600 s, a reading of 0 of 0 during a reopening leaves
        // the time line at 300 of 3600.
        leitura.position = antes.position;
        leitura.duration = antes.duration;
    }
    if (leitura.playing) {
        m_recuperacao->aoTocar();
    }
    // The stream opened last has loaded once the host is past its opening.
    if (deAgora && (leitura.playing || !leitura.buffering))
        m_fluxoCarregando = false;
    // Stored before the signals below, so that whoever handles them reads the new values.
    m_estado = leitura;
    m_busca->definirLeitura(leitura.position, leitura.duration);
    // A loading reading says 0 whatever the real position: only a reading of
    // a video that played, or rests somewhere after that, tells where it is.
    if (leitura.playing || (m_posicaoTocada && leitura.position > microseconds(0)))
        m_posicaoTocada = leitura.position;
    if (antes.position != leitura.position)
        emit posicaoMudou();
    if (antes.playing != leitura.playing || antes.buffering != leitura.buffering || antes.ended != leitura.ended
        || antes.duration != leitura.duration || carregavaAntes != carregando())
        emit leituraMudou();
    if (!m_pronto
        && (m_exo->primeiroQuadro()
            || (leitura.playing && !leitura.buffering && leitura.position > microseconds(0))))
        ficarPronto();
    aoSegmentos(leitura.position);
    // `ficarPronto` runs the caller's callback and the segment rules have just run, so the page is
    // checked again before the end is handled.
    if (mostrada() && leitura.ended)
        aoFim();
}

void TvPlayerScreenState::ficarPronto()
{
    if (m_pronto || !mostrada())
        return;
    if (m_prontoTimer)
        m_prontoTimer->parar();
    // Set before the callback, so a call made from inside it returns at once and the callback runs
    // a single time.
    m_pronto = true;
    emit prontoMudou();
    if (m_args.aoPronto)
        m_args.aoPronto();
}

qint64 TvPlayerScreenState::posicaoMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_estado.position).count();
}

qint64 TvPlayerScreenState::duracaoMs() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(m_estado.duration).count();
}

microseconds TvPlayerScreenState::posicaoRelatada() const
{
    // A page closed before the video played reports its start position, not 0, even when that
    // start was too early to be used for the opening.
    return m_posicaoTocada.value_or(m_inicio);
}

void TvPlayerScreenState::enviarProgresso()
{
    // Before the video played there is nothing to report: the server's
    // resume point stays as it is.
    if (!mostrada() || !m_posicaoTocada)
        return;
    semEsperar(m_args.client->reportProgress(m_args.item.id, m_args.sourceId.value_or(m_args.item.id), m_playSessionId,
                                             *m_posicaoTocada, !m_estado.playing, m_metodo));
}

void TvPlayerScreenState::aoIrParaSegundoPlano()
{
    if (mostrada() && m_exo)
        semEsperar(daVistaAtual(m_geracao, m_exo->pause()));
}

void TvPlayerScreenState::encerrar()
{
    if (!m_iniciado || m_encerrado)
        return;
    // Set first: `mostrada` and `daVista` turn false, so pending work stops at its next check and
    // a nested call returns.
    m_encerrado = true;
    m_prontoTimer.reset();
    encerrarSegmentos();
    encerrarTeclas();
    m_menus->encerrar();
    m_recuperacao->encerrar();
    if (m_remoto)
        m_remoto->fechar();
    m_estadoTimer.reset();
    m_progressoTimer.reset();
    // Not awaited, so closing does not wait for the server. The segments object is still alive
    // here, as Qt deletes child objects only after this class's destructor body.
    semEsperar(m_args.client->encerrar(m_args.item.id, m_args.sourceId.value_or(m_args.item.id), m_playSessionId,
                                       posicaoRelatada(), m_segmentos->lista()));
    // No "pause": the native player goes with its view.
    if (m_exo)
        m_exo->dispose();
}

} // namespace telvio
