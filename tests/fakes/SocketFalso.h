#pragma once

#include "fakes/ServidorFalso.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>

class QWebSocket;
class QWebSocketServer;

namespace telvio::fakes {

// The media server's "/socket" on a fake server's own port, as Jellyfin runs
// it: a bad or missing token is refused with 403 before the upgrade; right
// after connecting the server asks for keep-alives with ForceKeepAlive 60.
class SocketFalso : public QObject {
    Q_OBJECT
public:
    SocketFalso(ServidorFalso& servidor, QString tokenValido, QObject* parent = nullptr);
    ~SocketFalso() override;

    // The period sent in ForceKeepAlive on connect; an undefined value sends none.
    void definirKeepAliveAoConectar(QJsonValue periodo) { m_keepAliveAoConectar = std::move(periodo); }

    int conexoesAbertas() const;
    int conexoesAceitas() const { return m_aceitas; }
    const QList<QJsonObject>& recebidas() const { return m_recebidas; }
    int keepAlivesRecebidos() const;

    void enviarATodos(const QJsonObject& mensagem);
    void enviarTexto(const QString& texto);
    void forceKeepAlive(const QJsonValue& periodo);
    void displayMessage(const QString& texto);
    void stop();
    // Drops every open connection, as a restarting server does.
    void derrubar();

signals:
    void conectou();
    void recebeu(const QJsonObject& mensagem);

private:
    QString m_token;
    QWebSocketServer* m_servidor;
    QList<QPointer<QWebSocket>> m_conexoes;
    QList<QJsonObject> m_recebidas;
    QJsonValue m_keepAliveAoConectar = 60;
    int m_aceitas = 0;
};

} // namespace telvio::fakes
