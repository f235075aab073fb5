#pragma once

#include "core/Falha.h"

#include <QString>

namespace telvio {

// The error of every backend and media-server call. `message` is the
// Portuguese text that screens show unchanged; the exception's own text form
// is the same for every instance, so the message never leaks into logs
// through what().
class TelvioApiException : public Falha {
public:
    explicit TelvioApiException(QString mensagem) : TelvioApiException(TipoFalha::servico, std::move(mensagem)) {}

    // The backend no longer takes the stored sign-in, or none is stored: the
    // screens send the user back to device activation. Made where the refusal
    // is read, so nothing downstream has to recognise it from the words.
    static TelvioApiException sessaoExpirada()
    {
        return TelvioApiException(TipoFalha::sessaoExpirada, QStringLiteral("Sessão expirada. Entre novamente."));
    }

    QString message;

private:
    TelvioApiException(TipoFalha tipo, QString mensagem) : Falha(tipo, "TelvioApiException"), message(std::move(mensagem))
    {
    }
};

// The stored profile no longer exists on the account.
class PerfilInexistenteException : public Falha {
public:
    PerfilInexistenteException() : Falha(TipoFalha::perfilInexistente, "PerfilInexistenteException") {}
};

// The media-session reply came after the session it answered was dropped (a
// sign-out, a profile chosen or forgotten): it belongs to an account or
// profile no longer in use, and says nothing about the one in use now. There
// is nothing to tell the user; whoever still waits for it is going away.
class RespostaSuperadaException : public Falha {
public:
    RespostaSuperadaException() : Falha(TipoFalha::superada, "RespostaSuperadaException") {}
};

} // namespace telvio
