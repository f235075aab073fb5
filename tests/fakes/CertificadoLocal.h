#pragma once

#include <QString>

namespace telvio::fakes {

// A self-signed certificate for 127.0.0.1, made with openssl once per process
// in a folder of its own, and trusted by the client through
// TELVIO_CERTIFICADO_LOCAL. Call it before the process's first https request:
// the client reads that variable once. Empty paths when openssl failed.
struct CertificadoLocal {
    QString certificado;
    QString chave;
    bool valido() const { return !certificado.isEmpty(); }
};

const CertificadoLocal& certificadoLocal();

// The same, made in `pasta` and not trusted by this process (the demo service
// hands the path to the program it serves).
CertificadoLocal criarCertificado(const QString& pasta);

} // namespace telvio::fakes
