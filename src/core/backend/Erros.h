#pragma once

#include <QString>
#include <exception>

namespace telvio {

// The error of every backend and media-server call. `message` is the
// Portuguese text that screens show unchanged; the exception's own text form
// is the same for every instance, so the message never leaks into logs
// through what().
class TelvioApiException : public std::exception {
public:
    explicit TelvioApiException(QString mensagem) : message(std::move(mensagem)) {}
    const char* what() const noexcept override { return "TelvioApiException"; }
    // An expired sign-in: the screens send the user back to device activation.
    bool sessaoExpirada() const { return message.contains(QStringLiteral("Entre novamente")); }

    QString message;
};

// The stored profile no longer exists on the account.
class PerfilInexistenteException : public std::exception {
public:
    const char* what() const noexcept override { return "PerfilInexistenteException"; }
};

} // namespace telvio
