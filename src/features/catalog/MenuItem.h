#pragma once

#include "app/dialogos/Opcao.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

class JellyfinClient;
class Navegacao;
struct JfItem;

// What a caller adds to an item's menu: rows of its own (keys other than the
// built-in ones), looked up first, and run by `onExtra`; `onChanged` after a
// change the menu made (the details page reloads).
struct ExtrasMenuItem {
    QList<Opcao> extras;
    // The item is shown in the continue-watching row.
    bool naFileiraContinuar = false;
    std::function<void()> onChanged;
    std::function<QCoro::Task<void>(QString chave)> onExtra;
};

// The rows of an item's menu, in order: the extras, then the actions that
// apply to the item in its state (watched mark, the user's list, continue
// watching, download) and the media information.
QList<Opcao> linhasDoMenuItem(const JfItem& item, const QList<Opcao>& extras, bool naFileiraContinuar);

// The item's menu over the page of `de`, and the chosen action. A change is
// confirmed in a notice, handed to `onChanged` and announced on
// `catalogoMudou`; a failed one shows its error. Once the page is gone the
// notice and `onChanged` are skipped, but a change already made is still
// announced. Never throws.
QCoro::Task<void> showItemContextMenu(Navegacao& de, std::shared_ptr<JellyfinClient> client, JfItem item,
                                      ExtrasMenuItem extras = {});

} // namespace telvio
