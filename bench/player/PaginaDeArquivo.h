#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "features/player/PlayerScreen.h"

#include <memory>

namespace telvio::bench {

// The player page's arguments for a local film file, as the program opens a
// download: no server behind it.
inline PlayerScreen paginaDeArquivo(const QString& video)
{
    PlayerScreen p;
    p.client = std::make_shared<JellyfinClient>(MediaSession{});
    p.item.id = QStringLiteral("bench");
    p.item.name = QStringLiteral("Bench");
    p.item.type = QStringLiteral("Movie");
    p.filePath = video;
    return p;
}

} // namespace telvio::bench
