#include "platform/Host.h"

#include "platform/tvhost/MethodChannel.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace telvio::host {

QCoro::Task<QMap<QString, bool>> detectar4k()
{
    try {
        const QVariant resposta = co_await MethodChannel(QStringLiteral("telvio/aparelho")).invoke(QStringLiteral("capacidade4k"));
        QMap<QString, bool> mapa;
        if (!resposta.isNull()) {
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
    const QUrl url(endereco, QUrl::StrictMode);
    return url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()
        && url.userInfo().isEmpty();
}

QString versaoAplicacao()
{
    return QCoreApplication::applicationVersion();
}

QString pastaDadosApp()
{
    const QString pasta = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(pasta);
    return pasta;
}

QString pastaTemporaria()
{
    return QDir::tempPath();
}

} // namespace telvio::host
