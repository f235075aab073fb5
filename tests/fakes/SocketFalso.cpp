/*
 * Runs the WebSocket side of a fake media server and keeps what passed over it for tests to
 * inspect. The HTTP server hands "/socket" requests here, where the admission function first
 * decides on a refusal; once a connection is up, the same function runs again on its handshake to
 * name its session. Accepted sockets go into one list that the counters and senders walk, and
 * incoming text becomes JSON kept in arrival order. Outgoing commands pass through the envelope,
 * except raw text.
 */
#include "fakes/SocketFalso.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QUuid>
#include <QWebSocket>
#include <QWebSocketServer>

namespace telvio::fakes {
namespace {

const QString kControlador = QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

// The handshake of an accepted connection, read back as the request it was.
PedidoRecebido pedidoDe(const QWebSocket& ws)
{
    const QNetworkRequest pedidoWs = ws.request();
    PedidoRecebido pedido;
    pedido.metodo = "GET";
    pedido.caminho = pedidoWs.url().path();
    // Kept percent-encoded for lerConsulta, so a %26 inside a value still differs from the &
    // between parameters.
    pedido.consultaBruta = pedidoWs.url().query(QUrl::FullyEncoded).toUtf8();
    pedido.consulta = lerConsulta(pedido.consultaBruta);
    for (const QByteArray& nome : pedidoWs.rawHeaderList()) {
        // Names are stored in lower case, here and in the order list, so "Authorization" is filed
        // as "authorization".
        pedido.cabecalhos.insert(nome.toLower(), pedidoWs.rawHeader(nome));
        pedido.ordemCabecalhos.append(nome.toLower());
    }
    return pedido;
}

} // namespace

SocketFalso::SocketFalso(ServidorFalso& servidor, QString tokenValido, QObject* parent)
    : SocketFalso(
          servidor,
          [tokenValido = std::move(tokenValido)](const PedidoRecebido& p) {
              const QString token = tokenDoHandshake(p);
              // Tested before the comparison, so a handshake without a token is refused even if
              // tokenValido is itself empty.
              if (token.isEmpty())
                  return Admissao{RespostaFalsa::texto("Token is required", 403), {}};
              if (token != tokenValido)
                  return Admissao{RespostaFalsa::texto("Invalid token.", 403), {}};
              // Client="Web" and DeviceId="abc" give the session "Web|abc". A client admitted by a
              // query token alone still gets in, with an empty session.
              const auto chave = clienteEDispositivo(p.cabecalho("Authorization"));
              return Admissao{std::nullopt, chave ? chave->first + QLatin1Char('|') + chave->second : QString()};
          },
          parent)
{
}

SocketFalso::SocketFalso(ServidorFalso& servidor, Admitir admitir, QObject* parent)
    : QObject(parent), m_admitir(std::move(admitir)),
      m_servidor(new QWebSocketServer(QStringLiteral("fake jellyfin"), QWebSocketServer::NonSecureMode, this))
{
    // Only the refusal is used here; the session comes from a second call in the newConnection
    // handler. An Admitir must therefore answer both calls alike and tolerate running more than
    // once per connection.
    servidor.aceitarWebSocket(QStringLiteral("/socket"), m_servidor,
                              [this](const PedidoRecebido& p) { return m_admitir(p).recusa; });
    connect(m_servidor, &QWebSocketServer::newConnection, this, [this] {
        // Takes every queued connection, until nextPendingConnection returns null.
        while (QWebSocket* ws = m_servidor->nextPendingConnection()) {
            ws->setParent(this);
            ++m_aceitas;
            // Listed before conectou is emitted, so a slot on that signal can already send to this
            // session.
            m_conexoes.append({ws, m_admitir(pedidoDe(*ws)).sessao});
            connect(ws, &QWebSocket::textMessageReceived, this, [this](const QString& texto) {
                // Text that is not a JSON object becomes an empty object, and is still recorded
                // and announced.
                const QJsonObject mensagem = QJsonDocument::fromJson(texto.toUtf8()).object();
                m_recebidas.append(mensagem);
                emit recebeu(mensagem);
            });
            // Deletion clears the QPointer but leaves the entry in m_conexoes, which is why
            // readers of the list test ws for null.
            connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
            // Goes out before conectou, so it precedes anything a listener sends in response.
            if (!m_keepAliveAoConectar.isUndefined()) {
                ws->sendTextMessage(QString::fromUtf8(QJsonDocument(envelope(QJsonObject{
                    {QStringLiteral("MessageType"), QStringLiteral("ForceKeepAlive")},
                    {QStringLiteral("Data"), m_keepAliveAoConectar}})).toJson(QJsonDocument::Compact)));
            }
            emit conectou();
        }
    });
}

SocketFalso::~SocketFalso() = default;

QString SocketFalso::tokenDoHandshake(const PedidoRecebido& p, bool legado)
{
    // Token must follow the start, a space or a comma, so AccessToken="x" does not match.
    static const QRegularExpression campoToken(QStringLiteral(R"re((?:^|[\s,])Token="([^"]*)")re"));
    const QString autorizacao = QString::fromUtf8(p.cabecalho("Authorization")).trimmed();
    if (autorizacao.startsWith(QLatin1String("MediaBrowser ")) || (legado && autorizacao.startsWith(QLatin1String("Emby ")))) {
        const auto achado = campoToken.match(autorizacao);
        // A present but empty Token="" ends the search here, without trying the query parameters.
        if (achado.hasMatch())
            return achado.captured(1);
    }
    if (p.temParametro(QStringLiteral("ApiKey")))
        return p.parametro(QStringLiteral("ApiKey"));
    return legado ? p.parametro(QStringLiteral("api_key")) : QString();
}

std::optional<std::pair<QString, QString>> SocketFalso::clienteEDispositivo(const QByteArray& autorizacao)
{
    static const QRegularExpression campo(QStringLiteral(R"re((?:^|[\s,])(\w+)="([^"]*)")re"));
    QString cliente;
    QString dispositivo;
    // When a field is repeated, the last one wins.
    for (auto it = campo.globalMatch(QString::fromUtf8(autorizacao)); it.hasNext();) {
        const auto achado = it.next();
        if (achado.captured(1) == QLatin1String("Client"))
            cliente = achado.captured(2);
        else if (achado.captured(1) == QLatin1String("DeviceId"))
            dispositivo = achado.captured(2);
    }
    // An empty value counts as missing; both fields are needed to name a session.
    if (cliente.isEmpty() || dispositivo.isEmpty())
        return std::nullopt;
    return std::make_pair(cliente, dispositivo);
}

int SocketFalso::conexoesAbertas() const
{
    int n = 0;
    for (const auto& c : m_conexoes) {
        // A closed socket lives on until its deferred deletion runs, so a non-null pointer alone
        // does not mean open.
        if (c.ws && c.ws->state() == QAbstractSocket::ConnectedState)
            ++n;
    }
    return n;
}

QStringList SocketFalso::sessoesConectadas() const
{
    QStringList sessoes;
    for (const auto& c : m_conexoes) {
        if (c.ws && c.ws->state() == QAbstractSocket::ConnectedState)
            sessoes.append(c.sessao);
    }
    return sessoes;
}

int SocketFalso::keepAlivesRecebidos() const
{
    int n = 0;
    for (const auto& m : m_recebidas) {
        if (m.value(QLatin1String("MessageType")).toString() == QLatin1String("KeepAlive"))
            ++n;
    }
    return n;
}

QJsonObject SocketFalso::envelope(const QJsonObject& mensagem)
{
    QJsonObject comId = mensagem;
    // Replaces any MessageId already in the message; Id128 writes 32 hex digits without braces or
    // dashes.
    comId.insert(QStringLiteral("MessageId"), QUuid::createUuid().toString(QUuid::Id128));
    return comId;
}

void SocketFalso::enviarTexto(const QString& texto)
{
    // The text goes out exactly as given, with no MessageId added, so even malformed JSON can be
    // sent.
    for (const auto& c : m_conexoes) {
        if (c.ws)
            c.ws->sendTextMessage(texto);
    }
}

void SocketFalso::enviarATodos(const QJsonObject& mensagem)
{
    enviarTexto(QString::fromUtf8(QJsonDocument(envelope(mensagem)).toJson(QJsonDocument::Compact)));
}

bool SocketFalso::enviarASessao(const QString& sessao, const QJsonObject& mensagem)
{
    // Built once, so all connections of the session receive the same MessageId.
    const QString texto = QString::fromUtf8(QJsonDocument(envelope(mensagem)).toJson(QJsonDocument::Compact));
    bool enviou = false;
    for (const auto& c : m_conexoes) {
        // An empty sessao matches the connections whose handshake named no session.
        if (c.ws && c.sessao == sessao && c.ws->state() == QAbstractSocket::ConnectedState) {
            c.ws->sendTextMessage(texto);
            enviou = true;
        }
    }
    return enviou;
}

void SocketFalso::forceKeepAlive(const QJsonValue& periodo)
{
    // An undefined periodo leaves Data out of the message, which is still sent.
    enviarATodos({{QStringLiteral("MessageType"), QStringLiteral("ForceKeepAlive")}, {QStringLiteral("Data"), periodo}});
}

void SocketFalso::displayMessage(const QString& texto)
{
    enviarATodos({{QStringLiteral("MessageType"), QStringLiteral("GeneralCommand")},
                  {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Name"), QStringLiteral("DisplayMessage")},
                                                       {QStringLiteral("ControllingUserId"), kControlador},
                                                       {QStringLiteral("Arguments"), QJsonObject{{QStringLiteral("Header"), QStringLiteral("Telvio+")},
                                                                                                 {QStringLiteral("Text"), texto}}}}}});
}

void SocketFalso::stop()
{
    enviarATodos({{QStringLiteral("MessageType"), QStringLiteral("Playstate")},
                  {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Command"), QStringLiteral("Stop")},
                                                       {QStringLiteral("ControllingUserId"), kControlador}}}});
}

void SocketFalso::derrubar()
{
    // abort() drops the socket without a closing handshake. The sockets are deleted later, from
    // the event loop, so walking the list stays valid.
    for (const auto& c : m_conexoes) {
        if (c.ws)
            c.ws->abort();
    }
    // The accepted count and the received messages survive, and the endpoint stays registered, so
    // a test can follow a client's reconnection.
    m_conexoes.clear();
}

} // namespace telvio::fakes
