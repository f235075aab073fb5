#include "features/tv/TvComMenu.h"

namespace telvio {

TvComMenu::TvComMenu(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(false);
}

void TvComMenu::definirTemMenu(bool sim)
{
    if (m_temMenu == sim)
        return;
    m_temMenu = sim;
    emit temMenuMudou();
}

bool TvComMenu::abrir(const QQuickItem* de)
{
    for (QQuickItem* i = de ? de->parentItem() : nullptr; i; i = i->parentItem()) {
        if (auto* menu = qobject_cast<TvComMenu*>(i))
            return menu->abrirMenu();
    }
    return false;
}

bool TvComMenu::abrirMenu()
{
    if (!m_temMenu)
        return false;
    if (!m_aberto) {
        m_aberto = true;
        emit abertoMudou();
    }
    return true;
}

void TvComMenu::fechar()
{
    if (!m_aberto)
        return;
    m_aberto = false;
    emit abertoMudou();
}

} // namespace telvio
