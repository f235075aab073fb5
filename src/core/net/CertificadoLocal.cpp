#include "core/net/CertificadoLocal.h"

#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace telvio::net {
namespace {
Q_LOGGING_CATEGORY(lcCertificado, "telvio.net")

const QList<QSslCertificate>& certificadosLocais()
{
    static const QList<QSslCertificate> lista = [] {
        const QString arquivo = qEnvironmentVariable("TELVIO_CERTIFICADO_LOCAL");
        if (arquivo.isEmpty())
            return QList<QSslCertificate>();
        const auto lidos = QSslCertificate::fromPath(arquivo, QSsl::Pem);
        if (lidos.isEmpty())
            qCWarning(lcCertificado).noquote() << "TELVIO_CERTIFICADO_LOCAL holds no certificate:" << arquivo;
        return lidos;
    }();
    return lista;
}

bool hostLocal(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress endereco(host);
    return !endereco.isNull() && endereco.isLoopback();
}

} // namespace

void confiarCertificadoLocal(QNetworkRequest& pedido)
{
    const QUrl& url = pedido.url();
    if (url.scheme() != QLatin1String("https") || !hostLocal(url.host()) || certificadosLocais().isEmpty())
        return;
    QSslConfiguration config = pedido.sslConfiguration();
    config.addCaCertificates(certificadosLocais());
    pedido.setSslConfiguration(config);
}

} // namespace telvio::net
