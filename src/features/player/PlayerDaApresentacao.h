#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QString>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

// A playback asked for by a screen that is not a player: the page that plays
// it is the desktop's or the TV's, by the presentation in use, and nothing
// else about it differs for the caller.
struct PlayerDaApresentacao {
    std::shared_ptr<JellyfinClient> client;
    JfItem item;
    // None: the item's own resume point.
    std::optional<std::chrono::microseconds> posicaoInicial;
    // None lets the server choose the version.
    std::optional<QString> sourceId;
    // A downloaded file: the playback is offline.
    std::optional<QString> filePath;

    // Opens the player page above the page of `de`; completes when it leaves the stack.
    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
};

} // namespace telvio
