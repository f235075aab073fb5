#pragma once

#include <QString>
#include <QUrl>

namespace telvio {

// The service's web host: the build's TELVIO_SERVICE_URL_DEFAULT (https on
// port 443), unless the environment variable TELVIO_SERVICE_URL names another
// one for tests and the demo. The environment is read once per run.
QUrl enderecoServico();

// An address under the backend's "/api/app/" on the service's web host.
// `caminho` must already be encoded: outside values go through net::segmento.
QUrl enderecoApi(const QString& caminho);

} // namespace telvio
