#pragma once

#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/ApiCache.h"
#include "core/settings/Preferencias.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio::testes {

// Preferences, the API cache and the downloads of case number `caso` in
// folders of their own under `dir`, so no case reads what another wrote; the
// downloads manager starts over and does not know the free space.
inline void pastasDoCaso(const QTemporaryDir& dir, int caso)
{
    Preferencias::usarArquivo(dir.filePath(QStringLiteral("p%1.ini").arg(caso)));
    ApiCache::usarPasta(dir.filePath(QStringLiteral("cache%1").arg(caso)));
    auto& dm = DownloadManager::instance();
    dm.redefinir();
    dm.usarPasta(dir.filePath(QStringLiteral("downloads%1").arg(caso)));
    dm.usarEspacoLivre([](QString) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
}

} // namespace telvio::testes
