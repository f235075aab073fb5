/*
 * Drives one libmpv player and turns its events into Qt signals on the object's own thread.
 * Playback commands take the core from `exigir`, which throws once it is gone; the resulting state
 * comes back later as events, which `aoAcordar` announces, `drenarEventos` reads and the handlers
 * store and emit. `abrir` is a coroutine that waits while a video surface is pending, until
 * `superficiePronta`, `superficieRemovida` or `descartar` wakes it. A slot may discard or delete
 * the engine, so the draining and teardown code checks that it still exists after emitting.
 */
#include "motor/MotorMpv.h"

#include "core/backend/Segredos.h"
#include "core/net/CertificadoLocal.h"
#include "motor/NoMpv.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>
#include <optional>
#include <utility>

namespace telvio {

Q_LOGGING_CATEGORY(logMpv, "telvio.mpv")

namespace {

struct Observada {
    const char* nome;
    mpv_format formato;
};

// The reply of an added subtitle: commands answer apart from property reads.
constexpr quint64 respostaLegendaAdicionada = 1;

// Reply ids of the observations are their position here, plus one.
constexpr Observada kObservadas[] = {
    {"pause", MPV_FORMAT_FLAG},
    {"time-pos", MPV_FORMAT_DOUBLE},
    {"duration", MPV_FORMAT_DOUBLE},
    {"playlist-playing-pos", MPV_FORMAT_INT64},
    {"volume", MPV_FORMAT_DOUBLE},
    {"speed", MPV_FORMAT_DOUBLE},
    {"core-idle", MPV_FORMAT_FLAG},
    {"paused-for-cache", MPV_FORMAT_FLAG},
    {"demuxer-cache-time", MPV_FORMAT_DOUBLE},
    {"cache-buffering-state", MPV_FORMAT_DOUBLE},
    {"audio-params", MPV_FORMAT_NODE},
    {"audio-bitrate", MPV_FORMAT_DOUBLE},
    {"audio-device", MPV_FORMAT_NODE},
    {"audio-device-list", MPV_FORMAT_NODE},
    {"video-params", MPV_FORMAT_NODE},
    {"track-list", MPV_FORMAT_NODE},
    {"eof-reached", MPV_FORMAT_FLAG},
    {"idle-active", MPV_FORMAT_FLAG},
    {"sub-text", MPV_FORMAT_NODE},
    {"secondary-sub-text", MPV_FORMAT_NODE},
};

// Gives an invalid QVariant when the property has no value at present or comes in a format not
// handled here; `tratarPropriedade` takes that as "unavailable".
QVariant valorDoEvento(const mpv_event_property& p)
{
    if (!p.data)
        return {};
    switch (p.format) {
    case MPV_FORMAT_FLAG:
        return *static_cast<int*>(p.data) != 0;
    case MPV_FORMAT_DOUBLE:
        return *static_cast<double*>(p.data);
    case MPV_FORMAT_INT64:
        return QVariant::fromValue<qint64>(*static_cast<int64_t*>(p.data));
    case MPV_FORMAT_NODE:
        return variantDoNo(*static_cast<mpv_node*>(p.data));
    default:
        return {};
    }
}

} // namespace

// Shared between the engine and its suspended `abrir` calls, so a coroutine woken after the
// engine's end can still read `descartado`.
struct MotorMpv::Espera {
    bool descartado = false;
    std::vector<std::coroutine_handle<>> esperando;
};

// Holds plain pointers: the coroutine frame keeps the shared state alive, and a
// trivially destructible awaiter stays clear of g++ 12's double destruction of
// temporaries in co_await expressions.
struct MotorMpv::AguardarSuperficie {
    const MotorMpv* motor;
    Espera* espera;
    // `descartado` is tested first, so a discarded engine is not read through `motor`. When this
    // is true the coroutine goes on without suspending.
    bool await_ready() const noexcept { return espera->descartado || !motor->m_superficiePendente; }
    // Nothing but `liberarEsperas` resumes these handles, so every path that ends the wait has to
    // call it.
    void await_suspend(std::coroutine_handle<> h) { espera->esperando.push_back(h); }
    void await_resume() const noexcept {}
};

MotorMpv::MotorMpv(QObject* parent) : MotorMpv(opcoesMpv(), parent) {}

MotorMpv::MotorMpv(const QList<OpcaoMpv>& opcoes, QObject* parent)
    : QObject(parent), m_espera(std::make_shared<Espera>())
{
    iniciar(opcoes);
}

MotorMpv::~MotorMpv()
{
    descartar();
}

// The order matters: options that must precede initialisation, `initialize`, the remaining
// options, then observations and hooks. On failure `m_nucleo` stays null and `m_erro` holds the
// reason, so the object exists but its commands throw.
void MotorMpv::iniciar(const QList<OpcaoMpv>& opcoes)
{
    auto nucleo = NucleoMpv::criar();
    if (!nucleo) {
        // With the entry points present it was the creation that failed; otherwise the library's
        // own error is used. That one is empty when no search was made, hence the last fallback.
        m_erro = BibliotecaMpv::funcoes() ? QStringLiteral("libmpv could not create a player")
                                          : BibliotecaMpv::erro();
        if (m_erro.isEmpty())
            m_erro = QStringLiteral("libmpv is not loaded");
        qCWarning(logMpv).noquote() << m_erro;
        m_espera->descartado = true;
        return;
    }
    const FuncoesMpv& f = nucleo->f();
    mpv_handle* h = nucleo->handle();
    // Nothing is decoded as video until a surface with a render context attaches.
    f.set_option_string(h, "vid", "no");
    for (const OpcaoMpv& opcao : opcoesMpvAntesDeIniciar()) {
        if (f.set_option_string(h, opcao.nome.toUtf8().constData(), opcao.valor.toUtf8().constData()) < 0)
            qCWarning(logMpv).noquote() << "libmpv option" << opcao.nome << "refused before initialisation";
    }
    if (const int r = f.initialize(h); r < 0) {
        m_erro = QString::fromUtf8(f.error_string(r));
        qCWarning(logMpv).noquote() << "libmpv failed to initialise:" << m_erro;
        m_espera->descartado = true;
        return;
    }
    for (const OpcaoMpv& opcao : opcoes) {
        const int r = f.set_option_string(h, opcao.nome.toUtf8().constData(), opcao.valor.toUtf8().constData());
        if (r < 0) {
            // Older libmpv lacks some options; playback goes on without them.
            qCWarning(logMpv).noquote() << "libmpv option" << opcao.nome << "skipped:" << f.error_string(r);
            m_ignoradas << opcao.nome;
        }
    }
    // libmpv reports the current value of each property once on observing it, so `m_valores` fills
    // without separate reads.
    for (size_t i = 0; i < std::size(kObservadas); ++i)
        f.observe_property(h, i + 1, kObservadas[i].nome, kObservadas[i].formato);
    f.request_log_messages(h, "error");
    // From here on libmpv stops at both points of every file until `hook_continue` is called,
    // which `tratarGancho` and `descartar` do.
    f.hook_add(h, 0, "on_load", 0);
    f.hook_add(h, 0, "on_unload", 0);
    m_nucleo = std::move(nucleo);
    // Installed only after the setup has succeeded, so a failed start never leaves `this`
    // registered with libmpv.
    f.set_wakeup_callback(h, &MotorMpv::aoAcordar, this);
}

// Called on one of libmpv's threads: only posts to the UI thread.
void MotorMpv::aoAcordar(void* contexto)
{
    auto* motor = static_cast<MotorMpv*>(contexto);
    // Many wakeups before the drain runs post a single call: the first finds false and posts, the
    // rest find true. With `motor` as its context, Qt drops the posted call if the engine is
    // destroyed first.
    if (!motor->m_acordado.exchange(true))
        QMetaObject::invokeMethod(motor, [motor] { motor->drenarEventos(); }, Qt::QueuedConnection);
}

void MotorMpv::drenarEventos()
{
    // Cleared before the queue is read: a wakeup during the loop then posts another drain. Cleared
    // afterwards, an event arriving just after the last read could go unnoticed.
    m_acordado = false;
    const auto nucleo = m_nucleo;   // keeps the event data valid while a handler runs
    QPointer<MotorMpv> vivo(this);
    // libmpv hands out its queued events before the log lines written
    // meanwhile, so the line that says why a file failed (its HTTP status)
    // would reach its listeners after the failure: the failure waits for the
    // log lines read after it, and goes before any other event.
    std::optional<mpv_event_end_file> fimPendente;
    // A handler may call `descartar`, which empties `m_nucleo`; the comparison then ends the loop.
    while (nucleo && m_nucleo == nucleo) {
        // A timeout of 0 returns at once. The event is valid only until the next `wait_event`.
        mpv_event* ev = nucleo->f().wait_event(nucleo->handle(), 0);
        // With the queue END_FILE, LOG, LOG, the end is put aside, both log lines are emitted, and
        // the failure is handled when the next read gives NONE. That is why the test for NONE
        // comes after this block.
        if (fimPendente && ev->event_id != MPV_EVENT_LOG_MESSAGE) {
            const mpv_event_end_file fim = *fimPendente;
            fimPendente.reset();
            tratarFimDeArquivo(fim);
            // `descartar` reads the queue itself, which makes `ev` invalid, so the event in hand
            // is dropped.
            if (!vivo || m_nucleo != nucleo)
                return;
        }
        if (ev->event_id == MPV_EVENT_NONE)
            break;
        switch (ev->event_id) {
        case MPV_EVENT_PROPERTY_CHANGE:
            tratarPropriedade(ev->reply_userdata, *static_cast<mpv_event_property*>(ev->data));
            break;
        case MPV_EVENT_HOOK:
            tratarGancho(*static_cast<mpv_event_hook*>(ev->data));
            break;
        case MPV_EVENT_END_FILE:
            // Copied by value, as the next `wait_event` may overwrite the event's data.
            fimPendente = *static_cast<mpv_event_end_file*>(ev->data);
            break;
        case MPV_EVENT_FILE_LOADED:
            emit arquivoCarregado();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            emit reproducaoReiniciada();
            break;
        case MPV_EVENT_COMMAND_REPLY:
            if (ev->reply_userdata == respostaLegendaAdicionada && ev->error < 0)
                qCWarning(logMpv).noquote() << "libmpv could not add the subtitle:" << nucleo->f().error_string(ev->error);
            break;
        case MPV_EVENT_GET_PROPERTY_REPLY:
            tratarLeitura(ev->reply_userdata, *static_cast<mpv_event_property*>(ev->data), ev->error);
            break;
        case MPV_EVENT_LOG_MESSAGE: {
            const auto* msg = static_cast<mpv_event_log_message*>(ev->data);
            const QString texto = QString::fromUtf8(msg->text).trimmed();
            if (!texto.isEmpty()) {
                qCWarning(logMpv).noquote() << QStringLiteral("[%1]").arg(QString::fromUtf8(msg->prefix))
                                            << mascararSegredos(texto);
                emit mensagemDoMotor(QString::fromUtf8(msg->prefix), texto);
            }
            break;
        }
        default:
            break;
        }
        // Checked before the loop condition, which would read `m_nucleo` of a deleted object.
        if (!vivo)
            return;
    }
}

void MotorMpv::tratarPropriedade(quint64 id, const mpv_event_property& p)
{
    // Id 1 is "pause" at index 0 and id 2 is "time-pos" at index 1; anything outside the table is
    // ignored.
    if (id == 0 || id > std::size(kObservadas))
        return;
    const QString nome = QString::fromUtf8(kObservadas[id - 1].nome);
    const QVariant valor = valorDoEvento(p);
    // `m_valores` holds only properties that have a value now; an unavailable one is taken out and
    // not kept stale.
    if (valor.isValid())
        m_valores.insert(nome, valor);
    else
        m_valores.remove(nome);

    // Taken before the fields below change, so one event gives at most one `tocandoMudou`, after
    // the field's own signal.
    const bool tocavaAntes = tocando();
    if (nome == QLatin1String("time-pos")) {
        // Without a value the last position is kept. A valid one is emitted on every event, even
        // when equal to the one before.
        if (valor.isValid()) {
            m_posicao = valor.toDouble();
            emit posicaoMudou(m_posicao);
        }
    } else if (nome == QLatin1String("duration")) {
        // An unavailable duration counts as 0, unlike the position, pause, volume and speed, which
        // keep their last value.
        const double d = valor.isValid() ? valor.toDouble() : 0.0;
        if (d != m_duracao) {
            m_duracao = d;
            emit duracaoMudou(d);
        }
    } else if (nome == QLatin1String("pause")) {
        if (valor.isValid() && valor.toBool() != m_pausado) {
            m_pausado = valor.toBool();
            emit pausadoMudou(m_pausado);
        }
    } else if (nome == QLatin1String("paused-for-cache")) {
        // An unavailable value reads as false, so buffering ends when the property goes away.
        const bool b = valor.toBool();
        if (b != m_bufferizando) {
            m_bufferizando = b;
            emit bufferizandoMudou(b);
        }
    } else if (nome == QLatin1String("volume")) {
        if (valor.isValid() && valor.toDouble() != m_volume) {
            m_volume = valor.toDouble();
            emit volumeMudou(m_volume);
        }
    } else if (nome == QLatin1String("speed")) {
        if (valor.isValid() && valor.toDouble() != m_velocidade) {
            m_velocidade = valor.toDouble();
            emit velocidadeMudou(m_velocidade);
        }
    } else if (nome == QLatin1String("eof-reached")) {
        // `fimDoArquivo` marks only the step from false to true; the step back, when another file
        // loads or a seek leaves the end, emits `fimAlcancadoMudou` alone.
        const bool b = valor.toBool();
        if (b != m_fim) {
            m_fim = b;
            emit fimAlcancadoMudou(b);
            if (b)
                emit fimDoArquivo();
        }
    } else if (nome == QLatin1String("sub-text")) {
        // No value becomes an empty text, which clears the subtitle on screen.
        const QString t = valor.toString();
        if (t != m_legenda) {
            m_legenda = t;
            emit textoLegendaMudou(t);
        }
    } else if (nome == QLatin1String("secondary-sub-text")) {
        const QString t = valor.toString();
        if (t != m_legendaSecundaria) {
            m_legendaSecundaria = t;
            emit textoLegendaSecundariaMudou(t);
        }
    } else if (nome == QLatin1String("track-list")) {
        m_faixas = valor.toList();
        emit faixasMudaram(m_faixas);
    }
    if (tocando() != tocavaAntes)
        emit tocandoMudou(tocando());
    // Sent last and for every observed property, including those without a branch above, such as
    // "audio-bitrate".
    emit propriedadeMudou(nome, valor);
}

void MotorMpv::tratarGancho(const mpv_event_hook& gancho)
{
    const FuncoesMpv& f = m_nucleo->f();
    mpv_handle* h = m_nucleo->handle();
    const QByteArray nome(gancho.name);
    if (nome == "on_load") {
        // Applied here, before the file is opened, so playback begins at the position without a
        // later seek. 12.5 is written as "12.500"; without a start, the "none" set at the previous
        // unload remains.
        if (m_inicio) {
            const QByteArray inicio = QByteArray::number(*m_inicio, 'f', 3);
            if (f.set_property_string(h, "start", inicio.constData()) < 0)
                qCWarning(logMpv) << "start position" << inicio << "not applied";
        }
        confiarCertificadoLocal(f, h);
    } else if (nome == "on_unload") {
        // The next file must not inherit this one's headers or bounds.
        f.set_property_string(h, "http-header-fields", "");
        f.set_property_string(h, "start", "none");
        f.set_property_string(h, "end", "none");
    }
    // Always continued: a hook left waiting would stall the load for good.
    f.hook_continue(h, gancho.id);
}

// The address being opened decides, as for the program's own requests: the
// test certificate is trusted for this file alone, and only when it goes to
// this machine.
void MotorMpv::confiarCertificadoLocal(const FuncoesMpv& f, mpv_handle* h)
{
    // The text belongs to libmpv and has to go back through its own `free`; the QUrl holds a copy.
    char* aberto = f.get_property_string(h, "stream-open-filename");
    if (!aberto)
        return;
    const QUrl url(QString::fromUtf8(aberto), QUrl::StrictMode);
    f.free(aberto);
    const QString arquivo = net::arquivoCertificadoLocal(url);
    // An empty path means this address gets no certificate. The "file-local-options/" prefix makes
    // libmpv undo the setting when the file ends.
    if (!arquivo.isEmpty() && f.set_property_string(h, "file-local-options/tls-ca-file", arquivo.toUtf8().constData()) < 0)
        qCWarning(logMpv) << "the local certificate could not be given to libmpv";
}

void MotorMpv::tratarFimDeArquivo(const mpv_event_end_file& fim)
{
    // A stop or a normal end is no failure; the normal end is told by "eof-reached".
    if (fim.reason != MPV_END_FILE_REASON_ERROR)
        return;
    const QString motivo = QString::fromUtf8(m_nucleo->f().error_string(fim.error));
    qCWarning(logMpv).noquote() << "playback failed:" << motivo;
    // Set before the signals, so their listeners already read the matching code. If the text
    // equals the previous error, `erroMudou` stays silent but `falhou` is still emitted.
    m_codigoErro = fim.error;
    definirErro(motivo);
    emit falhou(motivo);
}

void MotorMpv::definirErro(const QString& erro)
{
    if (erro == m_erro)
        return;
    m_erro = erro;
    emit erroMudou(erro);
}

// The reference is good only while `m_nucleo` is held, so it must not be kept across anything that
// can discard the engine.
const NucleoMpv& MotorMpv::exigir() const
{
    if (!m_nucleo)
        throw MotorEncerrado();
    return *m_nucleo;
}

// Blocks until the command is done and returns libmpv's code, negative on failure. At least one
// part is needed, since the log names the first; the remaining parts, such as an address, are left
// out of it.
int MotorMpv::comando(std::initializer_list<QByteArray> partes)
{
    const NucleoMpv& n = exigir();
    std::vector<const char*> argv;
    argv.reserve(partes.size() + 1);
    for (const QByteArray& p : partes)
        argv.push_back(p.constData());
    // libmpv finds the end of the arguments by this null.
    argv.push_back(nullptr);
    const int r = n.f().command(n.handle(), argv.data());
    if (r < 0)
        qCWarning(logMpv).noquote() << "libmpv command" << mascararSegredos(QString::fromUtf8(*partes.begin()))
                                    << "failed:" << n.f().error_string(r);
    return r;
}

int MotorMpv::definir(const char* nome, const QByteArray& valor)
{
    const NucleoMpv& n = exigir();
    const int r = n.f().set_property_string(n.handle(), nome, valor.constData());
    if (r < 0)
        qCWarning(logMpv).noquote() << "libmpv property" << nome << "not set:" << n.f().error_string(r);
    return r;
}

// The arguments are taken by value because the coroutine may suspend, after which a reference to
// the caller's text could dangle.
QCoro::Task<void> MotorMpv::abrir(QString endereco, std::optional<double> inicioSegundos)
{
    exigir();
    const auto espera = m_espera;
    // The render context must exist before the first load, or libmpv gives up on video.
    AguardarSuperficie aguardar{this, espera.get()};
    co_await aguardar;
    // Asked of the local `espera` before any member is touched, as the engine may have been
    // deleted during the wait.
    if (espera->descartado)
        throw MotorEncerrado();
    // The failure was reported when the surface gave up; audio over a page
    // that stays black is no playback.
    if (!m_falhaVideo.isEmpty())
        co_return;
    definirErro({});
    m_codigoErro = 0;
    // Only stored here: the "on_load" hook reads it when libmpv begins to open the file.
    m_inicio = inicioSegundos;
    // `stop` empties the playlist, so the appended file has index 0, and setting "playlist-pos" to
    // 0 starts it. The pause is lifted before that, so a file opened after a paused one plays at
    // once.
    comando({"stop"});
    definir("pause", "yes");
    comando({"loadfile", endereco.toUtf8(), "append"});
    definir("pause", "no");
    definir("playlist-pos", "0");
}

void MotorMpv::tocar()
{
    definir("pause", "no");
}

void MotorMpv::pausar()
{
    definir("pause", "yes");
}

void MotorMpv::alternarPausa()
{
    // libmpv flips its own value, so the result does not depend on `m_pausado`, which lags until
    // its event is read.
    comando({"cycle", "pause"});
}

void MotorMpv::buscar(double segundos)
{
    // The position counts from the start of the file: 61.5 is sent as "61.5000".
    // QByteArray::number writes a point whatever the locale.
    comando({"seek", QByteArray::number(segundos, 'f', 4), "absolute"});
}

void MotorMpv::definirVolume(double volume)
{
    const NucleoMpv& n = exigir();
    // `m_volume` is left alone; it follows when the observed property reports the value libmpv
    // took.
    n.f().set_property(n.handle(), "volume", MPV_FORMAT_DOUBLE, &volume);
}

void MotorMpv::definirVelocidade(double velocidade)
{
    const NucleoMpv& n = exigir();
    n.f().set_property(n.handle(), "speed", MPV_FORMAT_DOUBLE, &velocidade);
}

void MotorMpv::selecionarAudio(const QString& id)
{
    definir("aid", id.toUtf8());
}

void MotorMpv::selecionarLegenda(const QString& id)
{
    definir("sid", id.toUtf8());
}

void MotorMpv::adicionarLegenda(const QString& endereco, const QString& titulo, const std::optional<QString>& idioma)
{
    // Without waiting: libmpv fetches the file inside the command, and the
    // server may answer on this very thread.
    const NucleoMpv& n = exigir();
    const QByteArray url = endereco.toUtf8();
    const QByteArray nome = titulo.toUtf8();
    const QByteArray lingua = idioma.value_or(QString()).toUtf8();
    // The list ends at the first null: without a language that is the fifth place, so libmpv gets
    // no language argument at all and not an empty one.
    const char* argv[] = {"sub-add", url.constData(), "select", nome.constData(), idioma ? lingua.constData() : nullptr,
                          nullptr};
    // A negative result here means the command was not queued. A file that fails to load is
    // reported later, in the command reply handled by `drenarEventos`.
    const int r = n.f().command_async(n.handle(), respostaLegendaAdicionada, argv);
    if (r < 0)
        qCWarning(logMpv).noquote() << "libmpv command sub-add failed:" << n.f().error_string(r);
}

bool MotorMpv::definirPropriedade(const QString& nome, const QString& valor)
{
    return definir(nome.toUtf8().constData(), valor.toUtf8()) >= 0;
}

std::optional<QString> MotorMpv::lerPropriedade(const QString& nome)
{
    const NucleoMpv& n = exigir();
    // Waits for the core's answer. Null covers both an unknown property and one without a value.
    char* texto = n.f().get_property_string(n.handle(), nome.toUtf8().constData());
    if (!texto)
        return std::nullopt;
    QString valor = QString::fromUtf8(texto);
    n.f().free(texto);
    return valor;
}

QCoro::Task<std::optional<QString>> MotorMpv::lerPropriedadeSemBloquear(QString nome)
{
    // Answers nothing where `lerPropriedade` would throw, so callers can ask at any point of the
    // engine's life.
    if (!m_nucleo)
        co_return std::nullopt;
    const quint64 id = m_proximaLeitura++;
    Promessa<std::optional<QString>> resposta;
    const int r = m_nucleo->f().get_property_async(m_nucleo->handle(), id, nome.toUtf8().constData(), MPV_FORMAT_STRING);
    if (r < 0)
        co_return std::nullopt;
    // Storing it after the request loses no reply: replies are read only by `drenarEventos`, which
    // runs later on this same thread.
    m_leituras.emplace(id, resposta);
    // The promise outlives this engine: disposal answers every read with nothing.
    co_return co_await resposta.resultado();
}

void MotorMpv::tratarLeitura(quint64 id, const mpv_event_property& p, int erro)
{
    const auto achada = m_leituras.find(id);
    if (achada == m_leituras.end())
        return;
    Promessa<std::optional<QString>> resposta = achada->second;
    // Removed before it is answered, so whatever the answer sets off finds the map without this
    // read and may add others.
    m_leituras.erase(achada);
    std::optional<QString> valor;
    // For the string format `data` points to a char pointer, hence the double indirection. An
    // error leaves `valor` empty.
    if (erro >= 0 && p.format == MPV_FORMAT_STRING && p.data)
        valor = QString::fromUtf8(*static_cast<char**>(p.data));
    resposta.cumprir(std::move(valor));
}

void MotorMpv::soltarLeituras()
{
    // The map is emptied first, so reads added while these are answered do not disturb the loop.
    auto leituras = std::exchange(m_leituras, {});
    for (auto& [id, resposta] : leituras)
        resposta.cumprir(std::nullopt);
}

QJsonArray MotorMpv::lerListaFaixas()
{
    // Read as a node: the same array as the JSON text form, without a text to parse.
    const NucleoMpv& n = exigir();
    mpv_node no;
    const int r = n.f().get_property(n.handle(), "track-list", MPV_FORMAT_NODE, &no);
    // A failed read gives an empty array, the same as a file without tracks.
    if (r < 0) {
        qCWarning(logMpv) << "track-list not read:" << n.f().error_string(r);
        return {};
    }
    const QVariant lista = variantDoNo(no);
    // The contents were allocated by libmpv and are released only after the conversion has used
    // them.
    n.f().free_node_contents(&no);
    return QJsonArray::fromVariantList(lista.toList());
}

void MotorMpv::superficieAnexada()
{
    // From here `abrir` waits until the surface reports or is removed. Without a core nothing
    // would need the wait. An earlier video failure is forgotten, so a new surface gets its own
    // chance.
    if (m_nucleo)
        m_superficiePendente = true;
    m_falhaVideo.clear();
}

void MotorMpv::superficiePronta(const NucleoMpv* nucleo, bool ok, const QString& motivo)
{
    // A report meant for another core, or one that comes after `descartar`, is ignored.
    if (!m_nucleo || nucleo != m_nucleo.get())
        return;
    if (ok) {
        bool temH264 = false;
        mpv_node lista;
        // If the list cannot be read, `temH264` stays false and video is given up as if the
        // decoder were absent.
        if (m_nucleo->f().get_property(m_nucleo->handle(), "decoder-list", MPV_FORMAT_NODE, &lista) >= 0) {
            const QVariantList decodificadores = variantDoNo(lista).toList();
            m_nucleo->f().free_node_contents(&lista);
            for (const QVariant& d : decodificadores)
                temH264 = temH264 || d.toMap().value(QStringLiteral("codec")).toString() == QLatin1String("h264");
        }
        if (temH264) {
            // The output is chosen before "vid" leaves the "no" set in `iniciar`, so no video
            // track is enabled without its output in place.
            definir("vo", "libmpv");
            definir("hwdec", "auto");
            definir("vid", "auto");
        } else {
            m_falhaVideo = QStringLiteral("this libmpv has no H.264 decoder");
        }
    } else {
        m_falhaVideo = motivo.isEmpty() ? QStringLiteral("no render context") : motivo;
    }
    // Cleared before the signals below, so an `abrir` called from one of their slots does not wait
    // for a surface that has already answered.
    m_superficiePendente = false;
    QPointer<MotorMpv> vivo(this);
    if (!m_falhaVideo.isEmpty()) {
        qCWarning(logMpv).noquote() << "video surface not attached:" << m_falhaVideo;
        definirErro(m_falhaVideo);
        emit videoIndisponivel(m_falhaVideo);
    }
    if (vivo)
        liberarEsperas();
}

void MotorMpv::superficieRemovida()
{
    // Waiting calls go on, as no answer will come. If the surface never became ready, "vid" is
    // still "no" and the file plays without video.
    m_superficiePendente = false;
    liberarEsperas();
}

void MotorMpv::liberarEsperas()
{
    const auto espera = m_espera;
    // Taken out before resuming, since a resumed coroutine may call `abrir` again and add to the
    // list. The local `espera` keeps the state alive if one of them deletes the engine.
    const auto esperando = std::exchange(espera->esperando, {});
    for (const auto h : esperando)
        h.resume();
}

void MotorMpv::descartar()
{
    if (!m_nucleo)
        return;
    // Emptied first, so a second call returns at once and commands made by listeners throw. The
    // local copy keeps the core alive until this function ends.
    const auto nucleo = std::exchange(m_nucleo, nullptr);
    const FuncoesMpv& f = nucleo->f();
    mpv_handle* h = nucleo->handle();
    // Removed before the rest of the teardown, so no further drain is posted; one already posted
    // finds `m_nucleo` null and does nothing.
    f.set_wakeup_callback(h, nullptr, nullptr);
    const char* parar[] = {"stop", nullptr};
    f.command(h, parar);
    // Hooks already queued are answered here, so the core is never left
    // waiting on a player that is gone.
    for (mpv_event* ev = f.wait_event(h, 0); ev->event_id != MPV_EVENT_NONE; ev = f.wait_event(h, 0)) {
        if (ev->event_id == MPV_EVENT_HOOK)
            f.hook_continue(h, static_cast<mpv_event_hook*>(ev->data)->id);
    }
    // Set before the waiting calls are resumed, so each `abrir` throws MotorEncerrado and loads
    // nothing.
    m_espera->descartado = true;
    m_superficiePendente = false;
    QPointer<MotorMpv> vivo(this);
    soltarLeituras();
    if (!vivo)
        return;
    liberarEsperas();
    // Emitted last, when pending reads and waiting opens have been answered, and only if none of
    // them deleted the engine.
    if (vivo)
        emit descartado();
}

} // namespace telvio
