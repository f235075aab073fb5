#pragma once

#include <stdexcept>
#include <string>

namespace telvio {

// What went wrong, as far as a screen needs to know. The screens decide what
// to show from this alone (mensagemDeErro), never from an exception's text.
enum class TipoFalha {
    rede,               // no connection, a reset, a time limit, a request broken off
    formato,            // a reply or a file that is not what it must be
    servico,            // the backend or media server refused, with the text screens show (TelvioApiException)
    sessaoExpirada,     // the backend no longer takes the sign-in, or none is stored (TelvioApiException)
    perfilInexistente,  // the stored profile is gone from the account
    superada,           // a reply overtaken by a sign-out or a profile change: nothing to tell
    encerrado,          // the object a coroutine worked for was destroyed: not a failure at all
    recusada,           // the media server refused without a text of its own
    local,              // this machine: disk space, the secret store, a file being written
};

// The one base of the program's exceptions. what() is a developer's text for
// logs and error reports; what the user reads comes from the kind (and, for
// the backend's and media server's own refusals, their message).
class Falha : public std::runtime_error {
public:
    Falha(TipoFalha tipo, const std::string& descricao) : std::runtime_error(descricao), m_tipo(tipo) {}
    Falha(TipoFalha tipo, const char* descricao) : std::runtime_error(descricao), m_tipo(tipo) {}

    TipoFalha tipo() const noexcept { return m_tipo; }

private:
    TipoFalha m_tipo;
};

} // namespace telvio
