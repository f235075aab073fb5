/*
 * Adds the certificates of a PEM file to the trust of https requests aimed at this machine. The
 * file is read on first use and kept in a static. Both public functions go through the same test
 * of scheme, host and a non-empty list, so a request and a player given the same URL get the same
 * decision.
 */
#include "core/net/CertificadoLocal.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace telvio::net {
namespace {
Q_LOGGING_CATEGORY(lcCertificado, "telvio.net")

struct Locais {
    QString arquivo;
    QList<QSslCertificate> certificados;
};

const Locais& locais()
{
    static const Locais lidos = [] {
        Locais l;
        const QString arquivo = qEnvironmentVariable("TELVIO_CERTIFICADO_LOCAL");
        if (arquivo.isEmpty())
            return l;
        l.certificados = QSslCertificate::fromPath(arquivo, QSsl::Pem);
        // The path is kept only when a certificate was parsed, so no caller gets the path of an
        // unusable file.
        if (l.certificados.isEmpty())
            qCWarning(lcCertificado).noquote() << "TELVIO_CERTIFICADO_LOCAL holds no certificate:" << arquivo;
        else
            l.arquivo = arquivo;
        return l;
    }();
    return lidos;
}

const QList<QSslCertificate>& certificadosLocais()
{
    return locais().certificados;
}

bool hostLocal(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress endereco(host);
    return !endereco.isNull() && endereco.isLoopback();
}

bool paraCertificadoLocal(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") && hostLocal(url.host()) && !certificadosLocais().isEmpty();
}

} // namespace

void confiarCertificadoLocal(QNetworkRequest& pedido)
{
    if (!paraCertificadoLocal(pedido.url()))
        return;
    QSslConfiguration config = pedido.sslConfiguration();
    config.addCaCertificates(certificadosLocais());
    pedido.setSslConfiguration(config);
}

QString arquivoCertificadoLocal(const QUrl& url)
{
    return paraCertificadoLocal(url) ? locais().arquivo : QString();
}

} // namespace telvio::net
