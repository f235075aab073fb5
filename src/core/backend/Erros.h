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

// The media-session reply came after the session it answered was dropped (a
// sign-out, a profile chosen or forgotten): it belongs to an account or
// profile no longer in use, and says nothing about the one in use now. There
// is nothing to tell the user; whoever still waits for it is going away.
class RespostaSuperadaException : public std::exception {
public:
    const char* what() const noexcept override { return "RespostaSuperadaException"; }
};

} // namespace telvio
