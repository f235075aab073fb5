#pragma once

// The error report itself is TelvioApi::reportarErro (with limparSegredos);
// this is how it is plugged in at start-up.
#include "core/backend/TelvioApi.h"

#include <QString>
#include <exception>

namespace telvio {

// Sends every asynchronous error nobody awaited to the error report.
void instalarRelatorioErros();

// The text an error is reported under; every TelvioApiException gives the same one.
QString textoDoErro(std::exception_ptr erro);

namespace detail {
// Forgets the texts already reported, as a new run would; for tests.
void esquecerErrosEnviados();
} // namespace detail

} // namespace telvio
