/*
 * Runs one playback from page creation to teardown. `iniciar` stores the arguments, creates the
 * engine and launches `abrir`, a coroutine that settles the version and stream, opens it, and only
 * then starts server reports, the next-episode lookup and segment handling. Engine signals feed
 * `m_ultimaPosicao`, which the progress and closing reports use. `encerrar` ends everything once;
 * since coroutines may still be suspended then, they recheck `vivo` and `m_encerrado` after
 * waiting, `vivo` first because the members are gone once it is false.
 */
#include "features/player/PlayerScreen.h"

#include "features/player/GuardaReproducao.h"
#include "features/player/ParadaRemota.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/media/EscolhaVersao.h"
#include "core/remoto/ControleRemoto.h"
#include "core/settings/AppSettings.h"
#include "core/settings/OcultosContinuar.h"
#include "core/backend/Segredos.h"
#include "motor/MotorMpv.h"

#include <QLoggingCategory>
#include <QQuickItem>
#include <QQuickWindow>
#include <cmath>

namespace telvio {

Q_LOGGING_CATEGORY(logPlayer, "telvio.player")

namespace {

using std::chrono::microseconds;

// One function shared by all pages, built on first use. While it is empty, `abrir` falls back to
// the client's `nextEpisode`.
PlayerScreenState::BuscaProximo& buscaProximo()
{
    static PlayerScreenState::BuscaProximo busca;
    return busca;
}

PlayerScreenState::AjusteMotor& ajusteMotor()
{
    static PlayerScreenState::AjusteMotor ajuste;
    return ajuste;
}

microseconds posicaoDoItem(const JfItem& item)
{
    return item.resumePosition();
}

} // namespace

QQuickItem* PlayerScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<PlayerScreenState>(de, nomeTela, *this);
}

// Not a coroutine: the page is built and started before the task is returned. A null page from
// `criar` is handed to `abrir` as it is.
QCoro::Task<QVariant> PlayerScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

void PlayerScreenState::definirBuscaProximo(BuscaProximo busca)
{
    buscaProximo() = std::move(busca);
}

void PlayerScreenState::definirAjusteMotor(AjusteMotor ajuste)
{
    ajusteMotor() = std::move(ajuste);
}

// The page's own signals are wired to its handlers here, so `abrir` only has to emit them or
// connect engine signals to them.
PlayerScreenState::PlayerScreenState(QObject* parent) : EstadoTela(parent)
{
    connect(this, &PlayerScreenState::aplicarPreferenciasDeIdioma, this,
            [this] { semEsperar(escolherFaixasAutomaticamente()); });
    connect(this, &PlayerScreenState::tratarSegmentos, this, &PlayerScreenState::aoPosicao);
    connect(this, &PlayerScreenState::fimDoArquivo, this, &PlayerScreenState::aoFimDoArquivo);
    ligarRegras();
}

PlayerScreenState::~PlayerScreenState()
{
    // Does nothing when the page was already closed or never started.
    encerrar();
}

void PlayerScreenState::iniciar(PlayerScreen argumentos)
{
    // A repeated call is ignored. Without a client `m_iniciado` stays false, so `encerrar` also
    // has nothing to report and can rely on the client being set.
    if (m_iniciado || !argumentos.client)
        return;
    m_iniciado = true;
    m_args = std::move(argumentos);
    m_regras.definirSeguidos(m_args.seguidos);
    const JfItem& item = m_args.item;
    // The key is the series when the item has one, otherwise the item itself.
    OcultosContinuar::mostrar(m_args.client->session().userId, item.seriesId.value_or(item.id));
    // Item id plus the clock in milliseconds, such as "abc-1700000000000", so replaying the item
    // gets a new id. The start, progress and closing reports must all carry the same one.
    m_playSessionId = item.id + QLatin1Char('-') + QString::number(relogio().agora().toMSecsSinceEpoch());
    m_inicio = m_args.posicaoInicial.value_or(posicaoDoItem(item));

    m_player = new MotorMpv(this);
    if (ajusteMotor())
        ajusteMotor()(*m_player);
    connect(m_player, &MotorMpv::posicaoMudou, this, [this](double segundos) {
        // Seconds become whole microseconds: 12.5 is stored as 12500000.
        m_ultimaPosicao = microseconds(std::llround(segundos * 1e6));
        // A seek counts as arrived within one second: for a target of 90, a report of 89.4 clears
        // it and 88.9 does not.
        if (m_alvoBusca && std::abs(segundos - *m_alvoBusca) < 1.0)
            m_alvoBusca.reset();
    });
    connect(m_player, &MotorMpv::falhou, this, [this](const QString& motivo) { falhar(motivo); });
    connect(m_player, &MotorMpv::videoIndisponivel, this,
            [this](const QString& motivo) { falhar(motivo, mensagemSemReprodutor); });
    // The lambda holds its own copy of the guarded pointer, which turns null if the engine is
    // destroyed first.
    auto* guarda = new GuardaReproducao([player = m_player] {
        if (player && player->disponivel())
            player->pausar();
    }, this);
    connect(m_player, &MotorMpv::tocandoMudou, guarda, &GuardaReproducao::definirTocando);
    emit motorMudou();

    semEsperar(abrir());
    // The predicate turns false as soon as `encerrar` begins, before the remote is closed.
    m_remoto = telvio::ouvirControleRemoto(*this, *m_args.client, m_args.filePath, [this] { return !m_encerrado; },
                                           [this] {
                                               if (m_player && m_player->disponivel())
                                                   m_player->pausar();
                                           });
    ponteiroMoveu();
}

QString PlayerScreenState::escolherStream()
{
    const JfItem& item = m_args.item;
    JellyfinClient& client = *m_args.client;
    QString endereco;
    const std::optional<AppSettings::QualidadeConvertida> qualidade =
        AppSettings::qualidadeConvertida(AppSettings::videoQuality());
    // A downloaded file wins over a chosen quality. `m_metodo` changes only in the conversion
    // branch, otherwise keeping its DirectPlay default, and the reports repeat it to the server.
    if (m_args.filePath) {
        endereco = *m_args.filePath;
        m_descricaoStream = QStringLiteral("Arquivo baixado (offline)");
    } else if (qualidade) {
        endereco = client.hlsUrl(item.id, qualidade->altura, m_args.sourceId, m_playSessionId, qualidade->bitsPorSegundo,
                                 faixasDoEndereco());
        m_descricaoStream = QStringLiteral("Transcode %1p (qualidade escolhida)").arg(qualidade->altura);
        m_metodo = JellyfinClient::MetodoReproducao::Transcode;
    } else {
        endereco = client.streamUrl(item.id, m_args.sourceId);
        m_descricaoStream = QStringLiteral("Direct Play (arquivo original)");
    }
    // The address is masked before it reaches the log.
    qCInfo(logPlayer).noquote() << "opening" << mascararSegredos(endereco);
    return endereco;
}

void PlayerScreenState::aplicarLegendaEVolume()
{
    m_escalaLegenda = AppSettings::escalaLegenda(AppSettings::subtitleSize());
    m_corLegenda = AppSettings::corLegenda(AppSettings::subtitleColor());
    emit mudou();
    // A scale of 1.5 gives 82.5, rounded to 83.
    m_player->definirPropriedade(QStringLiteral("sub-font-size"), QString::number(std::lround(m_escalaLegenda * 55)));
    m_player->definirPropriedade(QStringLiteral("sub-color"), m_corLegenda.name(QColor::HexRgb).toUpper());

    // The stored volume is applied before the connection exists, so a change signalled during this
    // call is not written back to the settings.
    m_player->definirVolume(AppSettings::volume());
    connect(m_player, &MotorMpv::volumeMudou, this, [](double volume) { AppSettings::setVolume(volume); });
}

// Fills `m_args.sourceId` when several versions exist and the preference picks one. Otherwise it
// stays empty, and the callers of the reports use the item id in its place.
QCoro::Task<void> PlayerScreenState::escolherVersao()
{
    auto vivo = guardar(this);
    QList<JfVersion> fontes = m_args.item.mediaSources;
    if (fontes.isEmpty()) {
        // Items of the rows come without their sources: the server's copy has them.
        try {
            const std::shared_ptr<JellyfinClient> cliente = m_args.client;
            JfItem completo = co_await cliente->item(m_args.item.id);
            if (!vivo || m_encerrado)
                co_return;
            fontes = completo.mediaSources;
        } catch (...) {
            // The server then plays its own default version.
            co_return;
        }
        // Kept on the item so that later steps find the versions without asking the server again.
        m_args.item.mediaSources = fontes;
    }
    if (fontes.size() < 2)
        co_return;
    if (const std::optional<JfVersion> v =
            versaoAuto(fontes, AppSettings::preferredVersion(), globais().ehTv, globais().suporta4k))
        m_args.sourceId = v->id;
}

QCoro::Task<void> PlayerScreenState::abrir()
{
    auto vivo = guardar(this);
    // Copies held in the coroutine's frame keep the item and the client valid across the waits,
    // even if the page is destroyed.
    const JfItem item = m_args.item;
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    JellyfinClient& client = *cliente;

    // The version must be settled before `escolherStream`, because both the converted and the
    // direct address include `sourceId`. Downloaded files skip this and the conversion step.
    if (m_player->disponivel() && !m_args.filePath && !m_args.sourceId) {
        co_await escolherVersao();
        if (!vivo || m_encerrado)
            co_return;
    }
    if (m_player->disponivel() && !m_args.filePath && AppSettings::qualidadeConvertida(AppSettings::videoQuality())) {
        co_await prepararConversao();
        if (!vivo || m_encerrado)
            co_return;
    }
    // Runs even without an engine, so the stream description is already set when the error page
    // shows.
    const QString endereco = escolherStream();
    if (!m_player->disponivel()) {
        // Start-up already logged why libmpv is missing; the page says so.
        falhar(m_player->erro(), mensagemSemReprodutor);
        co_return;
    }
    aplicarLegendaEVolume();
    std::optional<double> inicio;
    // The comparison is strict: a resume point of exactly 60 s opens at the beginning, one of 61 s
    // opens at 61.0.
    if (m_inicio > inicioMinimo)
        inicio = std::chrono::duration<double>(m_inicio).count();

    auto abertura = abrirNoMotor(endereco, inicio);
    co_await std::move(abertura);
    // A failed open leaves `m_erro` set. Stopping here means the server never hears of a start for
    // a stream that did not play.
    if (!vivo || m_encerrado || !m_erro.isEmpty())
        co_return;

    semEsperar(client.reportStart(item.id, m_args.sourceId.value_or(item.id), m_playSessionId, m_metodo));
    m_progressoTimer = relogio().criarAlarme();
    connect(m_progressoTimer.get(), &Alarme::disparou, this, &PlayerScreenState::enviarProgresso);
    m_progressoTimer->iniciar(intervaloProgresso, true);

    emit aplicarPreferenciasDeIdioma();

    if (item.isEpisode()) {
        // The lambda captures nothing on purpose: its closure dies at the end of this statement,
        // while parameters are copied into the coroutine's frame and outlive it. It is not
        // awaited, so segments load without waiting for the next episode.
        [](PlayerScreenState* eu, QCoro::Task<std::optional<JfItem>> busca) -> QCoro::Task<void> {
            auto vivo = guardar(eu);
            try {
                std::optional<JfItem> proximo = co_await std::move(busca);
                if (!vivo || eu->m_encerrado)
                    co_return;
                eu->m_proximo = std::move(proximo);
                eu->m_regras.definirProximoConhecido(eu->m_proximo.has_value());
                emit eu->mudou();
            } catch (...) {
                // Without a next episode the page behaves as for the last one.
            }
        }(this, buscaProximo() ? buscaProximo()(client, item) : client.nextEpisode(item));
    }

    // Connected only after a successful open, and kept so that `encerrar` can cut it.
    m_fimSub = connect(m_player, &MotorMpv::fimDoArquivo, this, &PlayerScreenState::fimDoArquivo);

    m_autoPularAbertura = AppSettings::autoSkipIntro();
    m_autoPularCreditos = AppSettings::autoSkipCredits();
    m_regras.definirPreferencias(m_autoPularAbertura, m_autoPularCreditos);

    QList<JfSegment> segmentos = co_await client.mediaSegments(item.id);
    // Without segments the position relay below is never connected, so `aoPosicao` gets no calls
    // from playback.
    if (!vivo || m_encerrado || segmentos.isEmpty())
        co_return;
    m_segmentos = std::move(segmentos);
    m_regras.definirSegmentos(m_segmentos);
    m_posicaoSub = connect(m_player, &MotorMpv::posicaoMudou, this, &PlayerScreenState::tratarSegmentos);
}

void PlayerScreenState::enviarProgresso()
{
    // A stream that never played has no position to report; reporting 0 would
    // wipe the resume point.
    if (!m_player || !m_erro.isEmpty() || !m_ultimaPosicao)
        return;
    // The flag after the position says paused, hence the negated `tocando()`.
    semEsperar(m_args.client->reportProgress(m_args.item.id, m_args.sourceId.value_or(m_args.item.id), m_playSessionId,
                                             *m_ultimaPosicao, !m_player->tocando(), m_metodo));
}

void PlayerScreenState::falhar(const QString& motivo, const QString& mensagem)
{
    // Late engine errors, arriving while the page closes, are dropped.
    if (m_encerrado)
        return;
    if (!motivo.isEmpty())
        qCWarning(logPlayer).noquote() << "playback failed:" << mascararSegredos(motivo);
    // Null when the failure comes before playback started, for example with libmpv missing.
    if (m_progressoTimer)
        m_progressoTimer->parar();
    // A non-empty message is also what stops `abrir` and silences `enviarProgresso`.
    m_erro = mensagem;
    emit mudou();
}

microseconds PlayerScreenState::posicaoFinal() const
{
    // Before the engine reported anything, the point the page started from:
    // the server keeps its resume point.
    return m_ultimaPosicao.value_or(m_inicio);
}

void PlayerScreenState::encerrar()
{
    if (!m_iniciado || m_encerrado)
        return;
    // Set before any teardown step, so that whatever those steps trigger already sees the page as
    // closed.
    m_encerrado = true;
    if (m_remoto)
        m_remoto->fechar();
    // Both handles may still be empty if `abrir` stopped early; disconnecting an empty one has no
    // effect.
    disconnect(m_fimSub);
    disconnect(m_posicaoSub);
    m_progressoTimer.reset();
    pararDeEsperar();
    // A full-screen window would stay so over whatever page comes back.
    if (m_telaCheia && m_janelaCheia)
        m_janelaCheia->showNormal();
    // Sent even when playback failed: a page resumed at 20 minutes that never played reports 20
    // minutes.
    semEsperar(m_args.client->encerrar(m_args.item.id, m_args.sourceId.value_or(m_args.item.id), m_playSessionId,
                                       posicaoFinal(), m_segmentos));
    if (m_player)
        m_player->descartar();
}

} // namespace telvio
