#include "platform/Host.h"

#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QFileInfo>
#include <QUrl>
#include <cstdlib>

namespace telvio::host {

QCoro::Task<bool> detectTv()
{
    co_return qEnvironmentVariable("TELVIO_TV") == QLatin1String("1");
}

QCoro::Task<bool> abrirNoNavegador(const QString& endereco)
{
    if (!enderecoNavegavel(endereco))
        co_return false;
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

void encerrarProcesso(int codigo)
{
    std::exit(codigo);
}

} // namespace telvio::host
