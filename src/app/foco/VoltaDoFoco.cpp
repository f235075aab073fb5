/*
 * Gives the focus back to the kept control, which QPointer reads as null once destroyed, clearing
 * the memory before testing it.
 */
#include "app/foco/VoltaDoFoco.h"

#include "app/foco/Travessia.h"

#include <utility>

namespace telvio::foco {

bool VoltaDoFoco::devolver(const QQuickItem* dentro)
{
    const QPointer<QQuickItem> antes = std::exchange(m_antes, nullptr);
    if (!antes || !podeFocar(antes) || (dentro && !contem(dentro, antes)))
        return false;
    antes->forceActiveFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace telvio::foco
