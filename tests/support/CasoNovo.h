#pragma once

#include "support/Concluir.h"
#include "support/RedefinirProcesso.h"
#include "app/avisos/HostAvisos.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/ApiCache.h"
#include "core/settings/Preferencias.h"

#include <QDir>

namespace telvio::testes {

// What a case of the screens' tests starts from: the process as a new run has
// it, preferences in a file of the case's own (`p<caso>.ini` in `pasta`), no
// downloads (their folder `downloads` in `pasta`) and no notices.
inline void comecarCaso(const QString& pasta, int caso)
{
    redefinirProcesso();
    Preferencias::usarArquivo(QDir(pasta).filePath(QStringLiteral("p%1.ini").arg(caso)));
    DownloadManager::instance().redefinir();
    DownloadManager::instance().usarPasta(QDir(pasta).filePath(QStringLiteral("downloads")));
    HostAvisos::instancia().limpar();
}

// An empty response cache of the case's own (`cache<caso>` in `pasta`).
inline void cacheDoCaso(const QString& pasta, int caso)
{
    ApiCache::usarPasta(QDir(pasta).filePath(QStringLiteral("cache%1").arg(caso)));
    concluir(ApiCache::limpar());
}

} // namespace telvio::testes
