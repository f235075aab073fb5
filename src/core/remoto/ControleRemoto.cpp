/*
 * Keeps a WebSocket open to the media server, answers its keep-alive demands and turns its stop
 * commands into the parar signal. iniciar announces the capabilities and calls conectar; a socket
 * moves from m_tentativa to m_socket once it connects. Failed attempts and lost connections go
 * through agendarReconexao, which waits and calls conectar again until fechar sets m_fechado. The
 * handlers compare their socket with those two members, so late signals from a replaced socket
 * change nothing.
 */
#include "core/remoto/ControleRemoto.h"

#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/net/Http.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>
#include <QWebSocket>
#include <algorithm>
#include <chrono>
#include <cmath>

namespace telvio {
namespace {

using namespace std::chrono_literals;

constexpr auto kLimiteConexao = 15s;
constexpr auto kEsperaReconexao = 10s;

QString componenteConsulta(const QString& valor)
{
    // A query component as a form encoder writes it: a space is "+".
    QByteArray codificado = QUrl::toPercentEncoding(valor, " ");
    // A literal plus is already "%2B" here, so it cannot be confused with a space: "a b+c" becomes
    // "a+b%2Bc".
    codificado.replace(' ', '+');
    return QString::fromLatin1(codificado);
}

} // namespace

ControleRemoto::ControleRemoto(FonteSessao sessao, EnvioCapacidades enviarCapacidades, QObject* parent)
    : QObject(parent), m_sessao(std::move(sessao)), m_enviarCapacidades(std::move(enviarCapacidades))
{
}

ControleRemoto::ControleRemoto(JellyfinClient& cliente, QObject* parent)
    : ControleRemoto([&cliente] { return cliente.session(); }, [&cliente] { return cliente.enviarCapacidades(); }, parent)
{
}

ControleRemoto::~ControleRemoto()
{
    fechar();
}

std::optional<QUrl> ControleRemoto::enderecoSocket(const QString& serverUrl, const QString& accessToken,
                                                  const std::optional<QString>& deviceId)
{
    QUrl base(serverUrl, QUrl::StrictMode);
    if (!base.isValid() || base.host().isEmpty())
        return std::nullopt;
    if (base.scheme() == QLatin1String("https"))
        base.setScheme(QStringLiteral("wss"));
    else if (base.scheme() == QLatin1String("http"))
        base.setScheme(QStringLiteral("ws"));
    else
        return std::nullopt;
    QString texto = base.toString(QUrl::FullyEncoded);
    // Trailing slashes go so that the joined path has no double one: a base path of "/jellyfin/"
    // gives "/jellyfin/socket".
    while (texto.endsWith(QLatin1Char('/')))
        texto.chop(1);
    texto += QStringLiteral("/socket?ApiKey=") + componenteConsulta(accessToken) + QStringLiteral("&deviceId=")
        + componenteConsulta(deviceId.value_or(QStringLiteral("telvio-win")));
    return QUrl(texto, QUrl::StrictMode);
}

int ControleRemoto::intervaloKeepAlive(const QJsonValue& periodo)
{
    int segundos = 60;
    if (periodo.isDouble()) {
        // Clamping happens before the conversion, so a huge number never overflows int. A period
        // of 60 gives 30 seconds, 5 is raised to 10 and gives 5, and 1000 is lowered to 300 and
        // gives 150. Anything that is not a number counts as 60.
        const double valor = std::trunc(periodo.toDouble());
        segundos = int(std::clamp(valor, 10.0, 300.0));
    }
    return segundos / 2;
}

QCoro::Task<void> ControleRemoto::iniciar()
{
    // The object may be destroyed while the announcement is awaited. The guard lives in the
    // coroutine and is tested before any member is touched again, after a failure as well.
    auto vivo = guardar(this);
    try {
        if (m_enviarCapacidades)
            co_await m_enviarCapacidades();
    } catch (...) {
        // The session connects without them.
    }
    if (!vivo)
        co_return;
    conectar();
}

void ControleRemoto::conectar()
{
    // Covers a fechar that came while iniciar was still waiting.
    if (m_fechado)
        return;
    // The session is asked for on each attempt, so a reconnect uses the server and token current
    // at that time. An address that gives no socket URL ends the cycle without a retry.
    const MediaSession sessao = m_sessao();
    const auto endereco = enderecoSocket(sessao.serverUrl, sessao.accessToken, globais().cachedDeviceId);
    if (!endereco)
        return;

    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    // The server's messages are small JSON texts; Qt would take one of up to
    // 2 GiB. A larger one closes the connection, which then reconnects.
    socket->setMaxAllowedIncomingFrameSize(net::kLimiteJson);
    socket->setMaxAllowedIncomingMessageSize(net::kLimiteJson);
    // Set before open, because the handlers below recognise the attempt by this pointer.
    m_tentativa = socket;
    m_limiteConexao = alarmeUnico(kLimiteConexao);
    connect(m_limiteConexao.get(), &Alarme::disparou, this, [this, socket] {
        if (m_tentativa != socket)
            return;
        // A connection that completes after its time limit is not used.
        m_tentativa = nullptr;
        // With m_tentativa already null, signals raised by abort match no branch of the handlers,
        // and only one reconnect is scheduled.
        socket->abort();
        socket->deleteLater();
        agendarReconexao();
    });
    connect(socket, &QWebSocket::connected, this, [this, socket] {
        if (m_tentativa != socket) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        m_tentativa = nullptr;
        m_limiteConexao.reset();
        if (m_fechado) {
            socket->close();
            socket->deleteLater();
            return;
        }
        soltarSocket();
        m_socket = socket;
        connect(socket, &QWebSocket::textMessageReceived, this, &ControleRemoto::aoReceber);
        // Connected only once the socket is open: a failed attempt is dealt with by the error
        // handler and the time limit, not here.
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            if (m_socket == socket)
                agendarReconexao();
        });
    });
    // Qt 6.4 names this signal error(); errorOccurred() came with 6.5.
    connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this, [this, socket](QAbstractSocket::SocketError) {
        if (m_tentativa == socket) {
            m_tentativa = nullptr;
            m_limiteConexao.reset();
            socket->deleteLater();
            agendarReconexao();
        } else if (m_socket == socket) {
            // This drops the open socket and its connections to this object, so a disconnected
            // signal that follows the error does not schedule a second reconnect.
            agendarReconexao();
        }
    });
    // The same "Authorization" as every request of the client: from 10.11 the
    // server files the socket under the session that header names, the one
    // the playback reports go to, so a stop sent to that session arrives.
    // Servers up to 10.10 read the query's token and device id instead.
    QNetworkRequest pedido(*endereco);
    pedido.setRawHeader(QByteArrayLiteral("Authorization"), JellyfinClient::autorizacao(sessao));
    socket->open(pedido);
}

void ControleRemoto::soltarSocket()
{
    // The member is cleared and the handlers are cut before the socket goes, so its last signals
    // reach nobody here. Deletion is deferred because this can run inside one of the socket's own
    // signals.
    if (QWebSocket* antigo = m_socket) {
        m_socket = nullptr;
        antigo->disconnect(this);
        antigo->deleteLater();
    }
}

void ControleRemoto::agendarReconexao()
{
    // The keep-alive belongs to the lost connection; it starts again only when the server asks for
    // it on the next one.
    m_keepAliveTimer.reset();
    soltarSocket();
    if (m_fechado)
        return;
    // Replacing the alarm drops an earlier pending one, so at most one reconnect is waiting.
    m_reconexaoTimer = alarmeUnico(kEsperaReconexao);
    connect(m_reconexaoTimer.get(), &Alarme::disparou, this, [this] {
        m_reconexaoTimer.reset();
        conectar();
    });
}

void ControleRemoto::aoReceber(const QString& texto)
{
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8());
    if (!doc.isObject())
        return;
    const QJsonObject mensagem = doc.object();
    const QString tipo = mensagem.value(QLatin1String("MessageType")).toString();
    const QJsonValue dados = mensagem.value(QLatin1String("Data"));

    if (tipo == QLatin1String("ForceKeepAlive")) {
        const int intervalo = intervaloKeepAlive(dados);
        // The first answer goes out at once instead of after one interval. A later demand replaces
        // the timer, and with it the interval.
        enviar(QJsonObject{{QStringLiteral("MessageType"), QStringLiteral("KeepAlive")}});
        m_keepAliveTimer = relogio().criarAlarme();
        connect(m_keepAliveTimer.get(), &Alarme::disparou, this,
                [this] { enviar(QJsonObject{{QStringLiteral("MessageType"), QStringLiteral("KeepAlive")}}); });
        m_keepAliveTimer->iniciar(std::chrono::seconds(intervalo), true);
    } else if (tipo == QLatin1String("GeneralCommand")) {
        const QJsonObject comando = dados.toObject();
        const QJsonValue textoMensagem = comando.value(QLatin1String("Arguments")).toObject().value(QLatin1String("Text"));
        // The text is held until a stop takes it or the session closes; a newer message overwrites
        // it, and a reconnect does not clear it.
        if (comando.value(QLatin1String("Name")).toString() == QLatin1String("DisplayMessage") && textoMensagem.isString())
            m_ultimaMensagem = textoMensagem.toString();
    } else if (tipo == QLatin1String("Playstate")) {
        if (dados.toObject().value(QLatin1String("Command")).toString() != QLatin1String("Stop"))
            return;
        // Taking the text out means a second stop without a new message carries none.
        std::optional<QString> entregue = std::exchange(m_ultimaMensagem, std::nullopt);
        // The queued call runs after the socket's signal has returned, so a receiver may close or
        // delete this object. It is dropped if the object is gone, and the flag silences it if
        // fechar came in between.
        QMetaObject::invokeMethod(
            this,
            [this, entregue] {
                if (!m_fechado)
                    emit parar(entregue);
            },
            Qt::QueuedConnection);
    }
}

void ControleRemoto::enviar(const QJsonObject& mensagem)
{
    // Without an open connection the message is dropped, not kept for the next one.
    if (!m_socket)
        return;
    m_socket->sendTextMessage(QString::fromUtf8(QJsonDocument(mensagem).toJson(QJsonDocument::Compact)));
}

void ControleRemoto::fechar()
{
    // Set first, so that nothing run from here on can connect again. A repeated call finds
    // everything cleared and does no harm, which the destructor relies on after an explicit
    // fechar.
    m_fechado = true;
    m_keepAliveTimer.reset();
    m_reconexaoTimer.reset();
    m_limiteConexao.reset();
    if (QWebSocket* tentativa = m_tentativa) {
        m_tentativa = nullptr;
        // The handlers are cut before abort, whose signals would otherwise come back into this
        // object during the shutdown.
        tentativa->disconnect(this);
        tentativa->abort();
        tentativa->deleteLater();
    }
    if (QWebSocket* socket = m_socket) {
        m_socket = nullptr;
        socket->disconnect(this);
        socket->close();
        socket->deleteLater();
    }
    m_ultimaMensagem.reset();
}

} // namespace telvio
