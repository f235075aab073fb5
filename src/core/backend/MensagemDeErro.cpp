/*
 * Sorts a failure into a TipoFalha and derives from it the text to show and whether the sign-in
 * expired. Each question takes an exception or an exception_ptr; the pointer forms lead to the
 * reference forms, so both give the same answer for the same std::exception.
 */
#include "core/backend/MensagemDeErro.h"

#include "core/backend/Erros.h"

namespace telvio {

TipoFalha tipoDeFalha(const std::exception& erro)
{
    // A std::invalid_argument, such as MediaSession::fromJson throws, is no Falha: the cast gives
    // null and the kind is formato.
    const auto* falha = dynamic_cast<const Falha*>(&erro);
    return falha ? falha->tipo() : TipoFalha::formato;
}

TipoFalha tipoDeFalha(std::exception_ptr erro)
{
    // Rethrowing an empty pointer is undefined; callers hand over a failure.
    if (!erro)
        return TipoFalha::formato;
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        return tipoDeFalha(e);
    } catch (...) {
        return TipoFalha::formato;
    }
}

std::optional<QString> mensagemDeErro(const std::exception& erro, const QString& seNaoServico)
{
    switch (tipoDeFalha(erro)) {
    case TipoFalha::servico:
    case TipoFalha::sessaoExpirada:
        // Only the backend's and media server's refusals are of these kinds.
        if (const auto* api = dynamic_cast<const TelvioApiException*>(&erro))
            return api->message;
        return seNaoServico;
    case TipoFalha::superada:
    case TipoFalha::encerrado:
        return std::nullopt;
    case TipoFalha::rede:
    case TipoFalha::formato:
    case TipoFalha::perfilInexistente:
    case TipoFalha::recusada:
    case TipoFalha::local:
        return seNaoServico;
    }
    // With no default label above, a compiler can warn when a new TipoFalha has no case; until
    // then it ends here.
    return seNaoServico;
}

std::optional<QString> mensagemDeErro(std::exception_ptr erro, const QString& seNaoServico)
{
    // Empty means nothing to show here, whereas tipoDeFalha counts it as formato.
    if (!erro)
        return std::nullopt;
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        return mensagemDeErro(e, seNaoServico);
    } catch (...) {
        return seNaoServico;
    }
}

bool sessaoExpirada(const std::exception& erro)
{
    return tipoDeFalha(erro) == TipoFalha::sessaoExpirada;
}

bool sessaoExpirada(std::exception_ptr erro)
{
    return erro && tipoDeFalha(erro) == TipoFalha::sessaoExpirada;
}

} // namespace telvio
