#include "features/catalog/AbrirMenuItem.h"

#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "features/catalog/MenuItem.h"

namespace telvio {

bool AbrirMenuItem::abrir(QQuickItem* origem, const QVariant& client, const QVariant& item, bool naFileiraContinuar)
{
    Pagina* pagina = Pagina::de(origem);
    const auto cliente = client.value<std::shared_ptr<JellyfinClient>>();
    if (!pagina || !pagina->navegacao() || !cliente) {
        qWarning() << "an item menu needs a client and a page to open over";
        return false;
    }
    ExtrasMenuItem extras;
    extras.naFileiraContinuar = naFileiraContinuar;
    semEsperar(showItemContextMenu(*pagina->navegacao(), cliente, item.value<JfItem>(), std::move(extras)));
    return true;
}

} // namespace telvio
