/*
 * Maps a library's collection type to an icon name; a missing or different type gets the general
 * video icon.
 */
#include "features/tv/IconeBiblioteca.h"

namespace telvio {

QString iconeDaBiblioteca(const JfItem& biblioteca)
{
    const QString tipo = biblioteca.collectionType.value_or(QString());
    if (tipo == QLatin1String("movies"))
        return QStringLiteral("movie");
    if (tipo == QLatin1String("tvshows"))
        return QStringLiteral("tv");
    return QStringLiteral("video_library");
}

} // namespace telvio
