/*
 * Linux side of the host functions, built on Qt's desktop, storage and process classes plus
 * environment variables. Failures come back as false or an empty optional, and the Task functions
 * finish without suspending, since none awaits anything. Opening a browser relies on the shared
 * address check, and recording an installer call falls back on the shared data folder.
 */
#include "platform/Host.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QProcess>
#include <QStorageInfo>
#include <QFileInfo>
#include <QUrl>
#include <cstdlib>

namespace telvio::host {
namespace {
Q_LOGGING_CATEGORY(lcHost, "telvio.host")
}

QCoro::Task<bool> detectTv()
{
    co_return qEnvironmentVariable("TELVIO_TV") == QLatin1String("1");
}

QCoro::Task<bool> abrirNoNavegador(const QString& endereco)
{
    if (!enderecoNavegavel(endereco))
        co_return false;
    // Parsed with the same strict mode as the check, so the URL opened is the one that was
    // approved.
    co_return QDesktopServices::openUrl(QUrl(endereco, QUrl::StrictMode));
}

QCoro::Task<std::optional<qint64>> espacoLivre(const QString& pasta)
{
    if (pasta.isEmpty() || !QFileInfo(pasta).exists())
        co_return std::nullopt;
    const QStorageInfo volume(pasta);
    if (!volume.isValid() || !volume.isReady())
        co_return std::nullopt;
    co_return volume.bytesAvailable();
}

std::optional<QString> identificadorMaquina()
{
    // The second path is tried when the first cannot be opened or holds only white space; the trim
    // drops a trailing newline, which would otherwise become part of the id.
    for (const char* caminho : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile arquivo(QString::fromLatin1(caminho));
        if (arquivo.open(QIODevice::ReadOnly)) {
            const QString id = QString::fromLatin1(arquivo.readAll()).trimmed();
            if (!id.isEmpty())
                return id;
        }
    }
    return std::nullopt;
}

bool iniciarPrograma(const QString& programa, const QStringList& argumentos)
{
    return QProcess::startDetached(programa, argumentos);
}

bool iniciarInstalador(const QString& arquivo, const QStringList& argumentos)
{
    // No Windows installer can run here: the call is recorded instead, with
    // the digest of the file it would have run.
    QFile programa(arquivo);
    if (!programa.open(QIODevice::ReadOnly))
        return false;
    QCryptographicHash digest(QCryptographicHash::Sha256);
    if (!digest.addData(&programa))
        return false;
    const QJsonObject linha{{QStringLiteral("programa"), arquivo},
                            {QStringLiteral("argumentos"), QJsonArray::fromStringList(argumentos)},
                            {QStringLiteral("sha256"), QString::fromLatin1(digest.result().toHex())}};
    QString caminho = qEnvironmentVariable("TELVIO_REGISTRO_INSTALADOR");
    if (caminho.isEmpty())
        caminho = QDir(pastaDadosApp()).filePath(QStringLiteral("instalador-simulado.jsonl"));
    QFile registro(caminho);
    if (!registro.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    // Compact JSON has no line breaks of its own, so the added newline keeps one record per line
    // in the appended file.
    const QByteArray texto = QJsonDocument(linha).toJson(QJsonDocument::Compact) + '\n';
    // The write may only fill QFile's buffer; the flush brings an error such as a full disk to
    // light before success is reported.
    if (registro.write(texto) != texto.size() || !registro.flush())
        return false;
    qCInfo(lcHost).noquote() << "installer recorded, not run:" << caminho << texto.trimmed();
    return true;
}

void encerrarProcesso(int codigo)
{
    std::exit(codigo);
}

} // namespace telvio::host
