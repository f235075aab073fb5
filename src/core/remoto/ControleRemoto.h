#pragma once

#include "core/backend/MediaSession.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

#include <QWebSocket>

namespace telvio {

class Alarme;
class JellyfinClient;

// The media server's socket session a player holds while it streams: it tells
// the server the client is alive and carries the server's stop commands, with
// the last message the server asked to show.
class ControleRemoto : public QObject {
    Q_OBJECT
public:
    using FonteSessao = std::function<MediaSession()>;
    using EnvioCapacidades = std::function<QCoro::Task<void>()>;

    // `sessao` gives the client's current media session; `enviarCapacidades`
    // announces what this client supports before the socket connects.
    ControleRemoto(FonteSessao sessao, EnvioCapacidades enviarCapacidades, QObject* parent = nullptr);
    // Over a media-server client, which must outlive the session or see it
    // closed first.
    explicit ControleRemoto(JellyfinClient& cliente, QObject* parent = nullptr);
    ~ControleRemoto() override;

    QCoro::Task<void> iniciar();
    // Ends the session for good: no timer fires, nothing connects, `parar` stays silent.
    void fechar();

    bool conectado() const { return m_socket != nullptr; }

    // The socket address for a server address, or none when the address is
    // not http or https.
    static std::optional<QUrl> enderecoSocket(const QString& serverUrl, const QString& accessToken,
                                              const std::optional<QString>& deviceId);
    // Seconds between keep-alives for the period the server asked for.
    static int intervaloKeepAlive(const QJsonValue& periodo);

signals:
    // One stop ordered by the server, with the last text it sent for display.
    // Delivered in a later event-loop turn than the message that caused it.
    void parar(std::optional<QString> mensagem);

private:
    void conectar();
    void agendarReconexao();
    void aoReceber(const QString& texto);
    void enviar(const QJsonObject& mensagem);
    void soltarSocket();

    FonteSessao m_sessao;
    EnvioCapacidades m_enviarCapacidades;
    QPointer<QWebSocket> m_socket;       // the open connection
    QPointer<QWebSocket> m_tentativa;    // a connection being opened
    std::unique_ptr<Alarme> m_limiteConexao;
    std::unique_ptr<Alarme> m_keepAliveTimer;
    std::unique_ptr<Alarme> m_reconexaoTimer;
    bool m_fechado = false;
    std::optional<QString> m_ultimaMensagem;
};

} // namespace telvio
