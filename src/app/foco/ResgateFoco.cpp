/*
 * Remembers the last control that held the focus in the window and gives the focus back when no
 * usable control has it. itemChange() keeps the watched window current, aoMudarFoco() records the
 * focused control, and the window's event filter offers key presses to tratar(), which reports
 * whether it used them.
 */
#include "app/foco/ResgateFoco.h"

#include "app/foco/TeclaTv.h"
#include "app/foco/Travessia.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace telvio {
namespace {

bool ehTeclaDeResgate(int tecla)
{
    switch (tecla) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return true;
    default:
        return foco::ehOkOuEspaco(tecla);
    }
}

} // namespace

ResgateFoco::ResgateFoco(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
    // Never a traversal target itself.
    setActiveFocusOnTab(false);
}

ResgateFoco::~ResgateFoco()
{
    observar(nullptr);
}

void ResgateFoco::itemChange(ItemChange mudanca, const ItemChangeData& dado)
{
    QQuickItem::itemChange(mudanca, dado);
    // The window is null when the item leaves its scene, so this also unhooks the old one.
    if (mudanca == ItemSceneChange)
        observar(dado.window);
}

void ResgateFoco::observar(QQuickWindow* janela)
{
    if (m_janela == janela)
        return;
    if (m_janela) {
        QObject::disconnect(m_conexao);
        m_janela->removeEventFilter(this);
    }
    m_janela = janela;
    if (m_janela) {
        m_conexao = connect(m_janela, &QQuickWindow::activeFocusItemChanged, this, &ResgateFoco::aoMudarFoco);
        m_janela->installEventFilter(this);
        // The window may already have a focused control, for which no change signal will come.
        aoMudarFoco();
    }
}

void ResgateFoco::aoMudarFoco()
{
    QQuickItem* focado = m_janela ? m_janela->activeFocusItem() : nullptr;
    // Scopes and null are skipped: when a control vanishes and the focus falls back to its scope,
    // the control recorded before stays known.
    if (focado && !foco::ehEscopo(focado) && focado->window() && m_ultimoFoco != focado) {
        m_ultimoFoco = focado;
        emit ultimoFocoMudou();
    }
}

bool ResgateFoco::tratar(QKeyEvent* evento)
{
    if (foco::classificar(*evento) != foco::TipoTecla::Pressao || !ehTeclaDeResgate(evento->key()))
        return false;
    QQuickItem* focado = m_janela ? m_janela->activeFocusItem() : nullptr;
    if (foco::temFocoReal(focado))
        return false;
    // A hidden or disabled control that kept the focus: its scope is what holds it.
    if (focado && !foco::ehEscopo(focado))
        focado = foco::escopoDe(focado);

    QQuickItem* ultimo = m_ultimoFoco;
    // The remembered control must lie inside the scope that holds the focus, so a rescue does not
    // jump out to another page. With no focus item at all there is no such bound.
    if (foco::podeFocar(ultimo) && (!focado || foco::contem(focado, ultimo))) {
        ultimo->forceActiveFocus(Qt::OtherFocusReason);
        return true;
    }
    if (focado) {
        for (QQuickItem* candidato : foco::ordemDeLeitura(focado)) {
            if (foco::podeFocar(candidato)) {
                candidato->forceActiveFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    return false;
}

bool ResgateFoco::eventFilter(QObject* alvo, QEvent* evento)
{
    // Seen at the window, before any control: a control Qt has hidden may
    // keep the focus and would still be pressed by OK.
    if (alvo == m_janela && evento->type() == QEvent::KeyPress && tratar(static_cast<QKeyEvent*>(evento)))
        return true;
    return QQuickItem::eventFilter(alvo, evento);
}

} // namespace telvio
