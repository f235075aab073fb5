#pragma once

#include "core/backend/AccountInfo.h"
#include "core/backend/Erros.h"
#include "core/backend/MediaSession.h"
#include "core/net/Http.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// The code the device activation screen shows, and how often to ask about it.
struct CodigoAtivacao {
    QString codigo;
    int intervaloSegundos = 3;
};

// The service notice the home screen shows.
struct Aviso {
    bool alerta = true;
    QString mensagem;
};

// The client of the service's own backend under "/api/app/". Calls fail with
// TelvioApiException for the statuses they know; time-outs, lost connections
// and malformed replies reach the caller as other errors. Nothing is retried.
class TelvioApi {
public:
    TelvioApi() = delete;

    using Cabecalhos = net::Cabecalhos;

    // Sign-in by a code sent to the e-mail address.
    static QCoro::Task<void> loginStart(QString email);
    static QCoro::Task<void> loginVerify(QString email, QString code);

    // Sign-in by device activation.
    static QCoro::Task<CodigoAtivacao> deviceStart();
    // True once the code was confirmed (the token is then stored); throws
    // TelvioApiException "expirado" when the code expired.
    static QCoro::Task<bool> devicePoll(QString codigo);

    static QCoro::Task<std::optional<QString>> savedToken();
    static QCoro::Task<void> logout();
    static QCoro::Task<void> esquecerSessaoMidia();

    // This installation: "telvio-" and 32 hexadecimal digits, kept in the preferences.
    static QCoro::Task<QString> deviceId();
    // SHA-256 over the machine identifier, or none.
    static QCoro::Task<std::optional<QString>> hardwareId();

    // The media session of the chosen profile, fresh from the backend. A
    // reply that comes after a sign-out or a profile change fails with
    // RespostaSuperadaException and changes nothing.
    static QCoro::Task<MediaSession> mediaSession();
    // The last one the backend handed out, or none.
    static QCoro::Task<std::optional<MediaSession>> cachedMediaSession();

    static QCoro::Task<AccountInfo> account();
    // Never fails: any trouble gives none.
    static QCoro::Task<std::optional<Aviso>> aviso();
    static QCoro::Task<QString> webLink(QString destino);

    // Error reports: one per distinct masked text, at most 20 a run; never
    // fail. An empty stack counts as none.
    static QCoro::Task<void> reportarErro(QString erro, QString pilha = {}, std::optional<QString> tela = std::nullopt);
    static QCoro::Task<void> reportarErro(std::exception_ptr erro, QString pilha = {},
                                          std::optional<QString> tela = std::nullopt);
    // The masking of every text a report carries: mascararSegredos.
    static QString limparSegredos(const QString& texto);

private:
    static QCoro::Task<void> saveToken(QString token);
    static QCoro::Task<Cabecalhos> cabecalhoHw();
};

namespace detail {
// The hardware id of a machine identifier as the host gave it.
std::optional<QString> hardwareIdDe(const std::optional<QString>& identificador);
} // namespace detail

} // namespace telvio
