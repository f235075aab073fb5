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

// Whether credentials may travel to this address: https to any host, or plain
// http only to this machine (127.0.0.0/8, ::1, "localhost"), where nothing
// crosses a network. Every address that did not come with the build (an
// override, a trusted test certificate) has to pass it.
bool enderecoSeguro(const QUrl& url);

namespace detail {
// The service host for an override (empty: none): the override when it is
// safe, else the built-in host, with one warning.
QUrl enderecoComSobreposicao(const QString& sobreposicao);
} // namespace detail

} // namespace telvio
