/*
 * Sets up the focus scope that paginaDe() recognises, through ehLimiteTravessia(), as a border for
 * the arrows.
 */
#include "app/foco/LimiteTravessia.h"

namespace telvio {

LimiteTravessia::LimiteTravessia(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(false);
}

bool foco::ehLimiteTravessia(const QQuickItem* item)
{
    return qobject_cast<const LimiteTravessia*>(item) != nullptr;
}

} // namespace telvio
