#pragma once

#include "support/RedefinirProcesso.h"
#include "app/avisos/HostAvisos.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/ApiCache.h"
#include "core/settings/Preferencias.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio::testes {

// What a case of the screens' tests starts from: the process as a new run has
// it, no notices, and preferences, the response cache and the downloads of
// case number `caso` in folders of their own under `dir` (empty, so no case
// reads what another wrote); the downloads manager has read nothing and does
// not know the free space.
inline void comecarCaso(const QTemporaryDir& dir, int caso)
{
    redefinirProcesso();
    HostAvisos::instancia().limpar();
    Preferencias::usarArquivo(dir.filePath(QStringLiteral("p%1.ini").arg(caso)));
    ApiCache::usarPasta(dir.filePath(QStringLiteral("cache%1").arg(caso)));
    auto& dm = DownloadManager::instance();
    dm.redefinir();
    dm.usarPasta(dir.filePath(QStringLiteral("downloads%1").arg(caso)));
    dm.usarEspacoLivre([](QString) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
}

} // namespace telvio::testes
