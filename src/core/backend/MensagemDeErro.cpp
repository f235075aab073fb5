#include "core/backend/MensagemDeErro.h"

#include "core/backend/Erros.h"

namespace telvio {

std::optional<QString> mensagemDeErro(const std::exception& erro)
{
    if (const auto* api = dynamic_cast<const TelvioApiException*>(&erro))
        return api->message;
    if (dynamic_cast<const RespostaSuperadaException*>(&erro))
        return std::nullopt;
    return kFalhaDeConexao;
}

std::optional<QString> mensagemDeErro(std::exception_ptr erro)
{
    if (!erro)
        return std::nullopt;
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        return mensagemDeErro(e);
    } catch (...) {
        return kFalhaDeConexao;
    }
}

bool sessaoExpirada(const std::exception& erro)
{
    const auto* api = dynamic_cast<const TelvioApiException*>(&erro);
    return api && api->sessaoExpirada();
}

bool sessaoExpirada(std::exception_ptr erro)
{
    if (!erro)
        return false;
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        return sessaoExpirada(e);
    } catch (...) {
        return false;
    }
}

} // namespace telvio
