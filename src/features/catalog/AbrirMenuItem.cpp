/*
 * Lets a view open an item's menu: the client and the item are unpacked from their QVariants and
 * showItemContextMenu is started without waiting, so true means the menu was asked for, not that
 * anything was chosen.
 */
#include "features/catalog/AbrirMenuItem.h"

#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "features/catalog/MenuItem.h"

namespace telvio {

bool AbrirMenuItem::abrir(Navegacao* de, const QVariant& client, const QVariant& item, bool naFileiraContinuar)
{
    const auto cliente = client.value<std::shared_ptr<JellyfinClient>>();
    if (!de || !cliente) {
        qWarning() << "an item menu needs a client and a page to open over";
        return false;
    }
    ExtrasMenuItem extras;
    extras.naFileiraContinuar = naFileiraContinuar;
    semEsperar(showItemContextMenu(*de, cliente, item.value<JfItem>(), std::move(extras)));
    return true;
}

} // namespace telvio
