#pragma once

#include <QString>

class QNetworkRequest;
class QUrl;

namespace telvio::net {

// Tests and the demo serve https from this machine with a certificate of
// their own. The PEM file that TELVIO_CERTIFICADO_LOCAL names (read once per
// run) is trusted besides the system's authorities, and only for requests to
// a loopback host; every other check stays as it is.
void confiarCertificadoLocal(QNetworkRequest& pedido);

// The same certificate for the players, which take it as a file: its path
// when `url` is https to a loopback host and the file holds a certificate,
// else empty (the system's authorities alone decide).
QString arquivoCertificadoLocal(const QUrl& url);

} // namespace telvio::net
