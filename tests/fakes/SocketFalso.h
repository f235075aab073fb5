#pragma once

#include "fakes/ServidorFalso.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QWebSocket;
class QWebSocketServer;

namespace telvio::fakes {

// The media server's "/socket" on a fake server's own port, as Jellyfin runs
// it: a bad or missing token is refused with 403 before the upgrade; right
// after connecting the server asks for keep-alives with ForceKeepAlive 60.
// Each connection belongs to the session its handshake names; a command for
// a session reaches only that session's connections.
class SocketFalso : public QObject {
    Q_OBJECT
public:
    // What the server makes of a handshake: a refusal, or the session it joins.
    struct Admissao {
        std::optional<RespostaFalsa> recusa;
        QString sessao;
    };
    using Admitir = std::function<Admissao(const PedidoRecebido&)>;

    SocketFalso(ServidorFalso& servidor, Admitir admitir, QObject* parent = nullptr);
    // Only `tokenValido` gets in; the session is the Client and DeviceId of the
    // handshake's "Authorization" header, empty without one.
    SocketFalso(ServidorFalso& servidor, QString tokenValido, QObject* parent = nullptr);
    ~SocketFalso() override;

    // The period sent in ForceKeepAlive on connect; an undefined value sends none.
    void definirKeepAliveAoConectar(QJsonValue periodo) { m_keepAliveAoConectar = std::move(periodo); }

    int conexoesAbertas() const;
    int conexoesAceitas() const { return m_aceitas; }
    // The sessions of the open connections, one entry per connection.
    QStringList sessoesConectadas() const;
    const QList<QJsonObject>& recebidas() const { return m_recebidas; }
    int keepAlivesRecebidos() const;

    // To every open connection, whatever its session: the protocol's own tests.
    void enviarATodos(const QJsonObject& mensagem);
    void enviarTexto(const QString& texto);
    void forceKeepAlive(const QJsonValue& periodo);
    void displayMessage(const QString& texto);
    void stop();
    // To the connections of one session only, as the server sends a command.
    // False when that session has no open connection.
    bool enviarASessao(const QString& sessao, const QJsonObject& mensagem);
    // Drops every open connection, as a restarting server does.
    void derrubar();

    // The token a handshake carries: the "Authorization" header's Token, else
    // "ApiKey", else the legacy "api_key" while `legado` allows it.
    static QString tokenDoHandshake(const PedidoRecebido& pedido, bool legado = true);
    // The "Client" and "DeviceId" fields of a MediaBrowser "Authorization" header.
    static std::optional<std::pair<QString, QString>> clienteEDispositivo(const QByteArray& autorizacao);

signals:
    void conectou();
    void recebeu(const QJsonObject& mensagem);

private:
    struct Conexao {
        QPointer<QWebSocket> ws;
        QString sessao;
    };
    static QJsonObject envelope(const QJsonObject& mensagem);

    Admitir m_admitir;
    QWebSocketServer* m_servidor;
    QList<Conexao> m_conexoes;
    QList<QJsonObject> m_recebidas;
    QJsonValue m_keepAliveAoConectar = 60;
    int m_aceitas = 0;
};

} // namespace telvio::fakes
