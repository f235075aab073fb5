/*
 * Gives the films and series of a fake Jellyfin server the logo and backdrop tags they lack,
 * reading each item and merging only the changed fields back under its id.
 */
#include "CatalogoDemo.h"

#include "fakes/JellyfinFalso.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace telvio::demo {
namespace {

// An image tag as the server writes one: 32 hex digits, the same on every run.
QString tag(const QString& semente)
{
    return QString::fromLatin1(QCryptographicHash::hash(semente.toUtf8(), QCryptographicHash::Md5).toHex());
}

} // namespace

void enfeitarCatalogo(fakes::JellyfinFalso& jellyfin)
{
    // These titles get no logo tag, so the catalogue also holds items without one.
    const QStringList semLogo{QStringLiteral("Cidade Vazia"), QStringLiteral("Terra Alta"), QStringLiteral("Vento Norte")};
    for (const QString& tipo : {QStringLiteral("Movie"), QStringLiteral("Series")}) {
        for (const QString& id : jellyfin.itensDoTipo(tipo)) {
            const QJsonObject dto = jellyfin.item(id);
            QJsonObject tags = dto.value(QStringLiteral("ImageTags")).toObject();
            if (!semLogo.contains(dto.value(QStringLiteral("Name")).toString()) && !tags.contains(QStringLiteral("Logo")))
                tags.insert(QStringLiteral("Logo"), tag(QStringLiteral("logo:") + id));
            // Starts from the tags the item already has, so the merged field keeps them.
            QJsonObject campos{{QStringLiteral("ImageTags"), tags}};
            // A missing field reads as an empty array, so both cases get one tag, and existing
            // backdrops stay.
            if (dto.value(QStringLiteral("BackdropImageTags")).toArray().isEmpty())
                campos.insert(QStringLiteral("BackdropImageTags"), QJsonArray{tag(QStringLiteral("fundo:") + id)});
            jellyfin.mesclarNoItem(id, campos);
        }
    }
}

} // namespace telvio::demo
