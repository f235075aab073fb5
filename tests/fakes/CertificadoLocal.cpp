/*
 * Runs the openssl command to write a short-lived key and certificate into a folder and hands back
 * their two paths. criarCertificado does the work and reuses a pair that is already there;
 * certificadoLocal wraps it in function-local statics, so the work is done on the first call and
 * later calls get the same result.
 */
#include "fakes/CertificadoLocal.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

namespace telvio::fakes {

CertificadoLocal criarCertificado(const QString& pasta)
{
    CertificadoLocal c{QDir(pasta).filePath(QStringLiteral("local.crt")), QDir(pasta).filePath(QStringLiteral("local.key"))};
    if (QFileInfo::exists(c.certificado) && QFileInfo::exists(c.chave))
        return c;
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("30"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                   QStringLiteral("-keyout"), c.chave, QStringLiteral("-out"), c.certificado});
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        qWarning().noquote() << "openssl could not make a certificate:" << openssl.readAll();
        return {};
    }
    return c;
}

const CertificadoLocal& certificadoLocal()
{
    // Declared before c, whose initialiser needs its path. Statics are destroyed in reverse order,
    // and the folder goes with its files when the process ends.
    static QTemporaryDir pasta;
    static const CertificadoLocal c = [] {
        CertificadoLocal feito = criarCertificado(pasta.path());
        if (feito.valido())
            qputenv("TELVIO_CERTIFICADO_LOCAL", feito.certificado.toLocal8Bit());
        return feito;
    }();
    return c;
}

} // namespace telvio::fakes
