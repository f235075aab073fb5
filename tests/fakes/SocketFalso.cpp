#include "fakes/SocketFalso.h"

#include <QJsonDocument>
#include <QUuid>
#include <QWebSocket>
#include <QWebSocketServer>

namespace telvio::fakes {

SocketFalso::SocketFalso(ServidorFalso& servidor, QString tokenValido, QObject* parent)
    : QObject(parent), m_token(std::move(tokenValido)),
      m_servidor(new QWebSocketServer(QStringLiteral("fake jellyfin"), QWebSocketServer::NonSecureMode, this))
{
    servidor.aceitarWebSocket(QStringLiteral("/socket"), m_servidor, [this](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
        const QString token = p.temParametro(QStringLiteral("ApiKey")) ? p.parametro(QStringLiteral("ApiKey"))
                                                                       : p.parametro(QStringLiteral("api_key"));
        if (token.isEmpty())
            return RespostaFalsa::texto("Token is required", 403);
        if (token != m_token)
            return RespostaFalsa::texto("Invalid token.", 403);
        return std::nullopt;
    });
    connect(m_servidor, &QWebSocketServer::newConnection, this, [this] {
        while (QWebSocket* ws = m_servidor->nextPendingConnection()) {
            ws->setParent(this);
            ++m_aceitas;
            m_conexoes.append(ws);
            connect(ws, &QWebSocket::textMessageReceived, this, [this](const QString& texto) {
                const QJsonObject mensagem = QJsonDocument::fromJson(texto.toUtf8()).object();
                m_recebidas.append(mensagem);
                emit recebeu(mensagem);
            });
            connect(ws, &QWebSocket::disconnected, ws, &QObject::deleteLater);
            if (!m_keepAliveAoConectar.isUndefined()) {
                ws->sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{
                    {QStringLiteral("MessageType"), QStringLiteral("ForceKeepAlive")},
                    {QStringLiteral("MessageId"), QUuid::createUuid().toString(QUuid::Id128)},
                    {QStringLiteral("Data"), m_keepAliveAoConectar}}).toJson(QJsonDocument::Compact)));
            }
            emit conectou();
        }
    });
}

SocketFalso::~SocketFalso() = default;

int SocketFalso::conexoesAbertas() const
{
    int n = 0;
    for (const auto& c : m_conexoes) {
        if (c && c->state() == QAbstractSocket::ConnectedState)
            ++n;
    }
    return n;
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

void SocketFalso::enviarTexto(const QString& texto)
{
    for (const auto& c : m_conexoes) {
        if (c)
            c->sendTextMessage(texto);
    }
}

void SocketFalso::enviarATodos(const QJsonObject& mensagem)
{
    QJsonObject envelope = mensagem;
    envelope.insert(QStringLiteral("MessageId"), QUuid::createUuid().toString(QUuid::Id128));
    enviarTexto(QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact)));
}

void SocketFalso::forceKeepAlive(const QJsonValue& periodo)
{
    enviarATodos({{QStringLiteral("MessageType"), QStringLiteral("ForceKeepAlive")}, {QStringLiteral("Data"), periodo}});
}

void SocketFalso::displayMessage(const QString& texto)
{
    enviarATodos({{QStringLiteral("MessageType"), QStringLiteral("GeneralCommand")},
                  {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Name"), QStringLiteral("DisplayMessage")},
                                                       {QStringLiteral("ControllingUserId"), QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0")},
                                                       {QStringLiteral("Arguments"), QJsonObject{{QStringLiteral("Header"), QStringLiteral("Telvio+")},
                                                                                                 {QStringLiteral("Text"), texto}}}}}});
}

void SocketFalso::stop()
{
    enviarATodos({{QStringLiteral("MessageType"), QStringLiteral("Playstate")},
                  {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Command"), QStringLiteral("Stop")},
                                                       {QStringLiteral("ControllingUserId"), QStringLiteral("0f1e2d3c4b5a69788796a5b4c3d2e1f0")}}}});
}

void SocketFalso::derrubar()
{
    for (const auto& c : m_conexoes) {
        if (c)
            c->abort();
    }
    m_conexoes.clear();
}

} // namespace telvio::fakes
