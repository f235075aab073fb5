#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QString>
#include <QStringView>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QQuickItem;

namespace telvio {

class Navegacao;

// The TV presentation's player page: what its caller gives it.
struct TvPlayerScreen {
    std::shared_ptr<JellyfinClient> client;
    JfItem item;
    // None: the item's own resume point.
    std::optional<std::chrono::microseconds> posicaoInicial;
    // None lets the server choose the version.
    std::optional<QString> sourceId;
    // A downloaded file: the playback is offline.
    std::optional<QString> filePath;
    // Episodes in a row the previous players started on their own.
    int seguidos = 0;
    // Run once when this player shows its picture; only a player that opens
    // over another one gives it, and waits for its picture until then.
    std::function<void()> aoPronto;

    // Its name in the screen registry.
    static constexpr QStringView nomeTela = u"tvPlayerScreen";

    // Builds the page, starts it and opens it above the page of `de`;
    // completes when the page leaves the stack.
    QCoro::Task<QVariant> abrirEm(Navegacao& de) const;
    // The page, started but not shown; the stack owns it. Null when it did not build.
    QQuickItem* criar(const Navegacao& de) const;
};

} // namespace telvio
