/*
 * Sends a focus that arrives by a coded move to the row's leftmost control. itemChange tracks
 * whether the focus is inside, entrou rewinds the row's horizontal list if it is scrolled, and
 * focarMaisAEsquerda gives the focus, one frame later when the list had to jump.
 */
#include "features/catalog/tv/EntraPeloInicio.h"

#include "app/foco/DepoisDoQuadro.h"
#include "app/foco/Rolagem.h"
#include "app/foco/Travessia.h"
#include "core/Globais.h"

#include <QQuickWindow>

namespace telvio {

EntraPeloInicio::EntraPeloInicio(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
    setActiveFocusOnTab(false);
}

void EntraPeloInicio::itemChange(ItemChange mudanca, const ItemChangeData& dado)
{
    QQuickItem::itemChange(mudanca, dado);
    // Compared with the stored value so that a repeated report sends no signal and does not rewind
    // the row.
    if (mudanca != ItemActiveFocusHasChanged || dado.boolValue == m_dentro)
        return;
    m_dentro = dado.boolValue;
    emit dentroMudou();
    // Read now: the coded moves clear it only after their focus change is delivered.
    if (m_dentro && globais().rolagemPorFoco)
        entrou();
}

void EntraPeloInicio::entrou()
{
    QQuickItem* focado = window() ? window()->activeFocusItem() : nullptr;
    if (!focado || !isAncestorOf(focado))
        return;
    QQuickItem* lista = foco::listaHorizontalDe(focado);
    if (lista) {
        const qreal minimo = foco::limites(lista, foco::EixoRolagem::X).minimo;
        // Half a pixel of tolerance: with a minimum of 0, an offset of 0.3 counts as the start and
        // skips the jump and the wait.
        if (foco::deslocamento(lista, foco::EixoRolagem::X) > minimo + 0.5) {
            foco::saltarRolagem(lista, foco::EixoRolagem::X, minimo);
            // The cards at the start exist once the list has laid them out.
            foco::depoisDoProximoQuadro(this, [this] { focarMaisAEsquerda(); });
            return;
        }
    }
    focarMaisAEsquerda();
}

void EntraPeloInicio::focarMaisAEsquerda()
{
    QQuickItem* alvo = foco::maisAEsquerda(this);
    if (alvo && !alvo->hasActiveFocus())
        alvo->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace telvio
