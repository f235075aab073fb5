#pragma once

#include <QString>
#include <exception>
#include <optional>

namespace telvio {

// What a screen shows for a failed call: the backend's or media server's own
// message of a TelvioApiException, the connection message for any other
// failure (no network, time-out, an unreadable reply), and nothing for a reply
// overtaken by a sign-out or profile change (RespostaSuperadaException).
// Callers that react to a missing profile or an expired sign-in (see
// `sessaoExpirada`) do so before they show anything.
std::optional<QString> mensagemDeErro(std::exception_ptr erro);
std::optional<QString> mensagemDeErro(const std::exception& erro);

// The sign-in expired (a TelvioApiException whose message holds "Entre
// novamente"): the screens send the user back to device activation.
bool sessaoExpirada(std::exception_ptr erro);
bool sessaoExpirada(const std::exception& erro);

inline const QString kFalhaDeConexao = QStringLiteral("Falha de conexão. Verifique sua internet.");

} // namespace telvio
