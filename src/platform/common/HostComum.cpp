/*
 * Answers the host questions that need no platform-specific code: 4K capabilities asked over a
 * method channel, the test an address must pass before a browser opens it, and the program's
 * folders. The data and cache folders go through one helper that creates and restricts them on
 * each call.
 */
#include "platform/Host.h"

#include "platform/tvhost/MethodChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace telvio::host {

QCoro::Task<QMap<QString, bool>> detectar4k()
{
    try {
        const QVariant resposta = co_await MethodChannel(QStringLiteral("telvio/aparelho")).invoke(QStringLiteral("capacidade4k"));
        QMap<QString, bool> mapa;
        if (!resposta.isNull()) {
            // One value of the wrong type voids the whole answer: the throw lands in the catch
            // below, so entries already inserted are lost and the caller gets an empty map, not a
            // partial one.
            if (resposta.typeId() != QMetaType::QVariantMap)
                throw std::runtime_error("capacidade4k answered something other than a map");
            const QVariantMap bruto = resposta.toMap();
            for (auto it = bruto.cbegin(); it != bruto.cend(); ++it) {
                if (it.value().typeId() != QMetaType::Bool)
                    throw std::runtime_error("capacidade4k answered a value that is not a bool");
                mapa.insert(it.key(), it.value().toBool());
            }
        }
        co_return mapa;
    } catch (...) {
        co_return QMap<QString, bool>{};
    }
}

bool suporta4k(const QMap<QString, bool>& capacidades)
{
    return capacidades.value(QStringLiteral("tela4k")) && capacidades.value(QStringLiteral("hevc4k"))
        && capacidades.value(QStringLiteral("hdr10"));
}

bool enderecoNavegavel(const QString& endereco)
{
    // An https URL without a host fails, and so does one with a user name or password, which could
    // make the text before the @ pass for the host.
    const QUrl url(endereco, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
        && url.userInfo().isEmpty();
}

QString versaoAplicacao()
{
    return QCoreApplication::applicationVersion();
}

namespace {

// What is inside stays out of other local users' reach whatever the modes of
// its files: they cannot enter the folder.
QString pastaSoDoDono(const QString& pasta)
{
    QDir().mkpath(pasta);
    constexpr auto abertas = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                             | QFile::WriteOther | QFile::ExeOther;
    // A single group or other bit is enough to trigger the reset: mode 0755 becomes 0700, while
    // 0700 is left alone.
    if (QFile::permissions(pasta) & abertas)
        QFile::setPermissions(pasta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return pasta;
}

} // namespace

QString pastaDadosApp()
{
    return pastaSoDoDono(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

QString pastaCacheApp()
{
    return pastaSoDoDono(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
}

QString pastaTemporaria()
{
    return QDir::tempPath();
}

} // namespace telvio::host
