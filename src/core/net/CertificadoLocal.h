#pragma once

class QNetworkRequest;

namespace telvio::net {

// Tests and the demo serve https from this machine with a certificate of
// their own. The PEM file that TELVIO_CERTIFICADO_LOCAL names (read once per
// run) is trusted besides the system's authorities, and only for requests to
// a loopback host; every other check stays as it is.
void confiarCertificadoLocal(QNetworkRequest& pedido);

} // namespace telvio::net
