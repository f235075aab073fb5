#pragma once

#include "core/Falha.h"

#include <QString>
#include <exception>
#include <optional>

namespace telvio {

inline const QString kFalhaDeConexao = QStringLiteral("Falha de conexão. Verifique sua internet.");

// The kind of any failure. An exception that is not one of the program's own
// (a record a library could not build, a value thrown by foreign code) is
// taken as an unreadable reply. `erro` holds a failure.
TipoFalha tipoDeFalha(std::exception_ptr erro);
TipoFalha tipoDeFalha(const std::exception& erro);

// What a screen shows for a failed call, decided by its kind alone: the
// backend's or media server's own message for their refusals (the expired
// sign-in included), nothing for a reply overtaken by a sign-out or a profile
// change and for a screen that is gone, and `seNaoServico` for every other
// failure (no network, a time-out, an unreadable reply, a missing profile).
// A screen whose own text stands for those passes it; the rest show the
// connection message. Callers that react to a missing profile or an expired
// sign-in (see `sessaoExpirada`) do so before they show anything.
std::optional<QString> mensagemDeErro(std::exception_ptr erro, const QString& seNaoServico = kFalhaDeConexao);
std::optional<QString> mensagemDeErro(const std::exception& erro, const QString& seNaoServico = kFalhaDeConexao);

// The sign-in expired: the screens that must send the user back to device
// activation ask this.
bool sessaoExpirada(std::exception_ptr erro);
bool sessaoExpirada(const std::exception& erro);

} // namespace telvio
