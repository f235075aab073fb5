/*
 * Moves the focus with arrow keys that the focused control left unused. The key becomes a
 * direction, the search stays within the focused control's page, and the target takes the focus
 * with or without the smooth scroll.
 */
#include "app/foco/GrupoFocoTv.h"

#include "app/foco/RolarSuave.h"
#include "app/foco/Travessia.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace telvio {

GrupoFocoTv::GrupoFocoTv(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemIsFocusScope, true);
}

void GrupoFocoTv::definirRolagemSuave(bool sim)
{
    if (m_rolagemSuave == sim)
        return;
    m_rolagemSuave = sim;
    emit rolagemSuaveMudou();
}

void GrupoFocoTv::keyPressEvent(QKeyEvent* evento)
{
    // Ignored up front so that each early return passes the key on; only a completed move accepts
    // it.
    evento->ignore();
    if (!window())
        return;
    const auto direcao = foco::direcaoDaTecla(evento->key());
    if (!direcao)
        return;
    QQuickItem* focado = window()->activeFocusItem();
    if (!foco::temFocoReal(focado) || !isAncestorOf(focado) || foco::ehCampoDeTexto(focado))
        return;

    QQuickItem* alvo = foco::proximoNaDirecao(focado, *direcao, foco::paginaDe(focado, this));
    if (!alvo)
        return;
    // A move back may scroll only towards the start, a move forward only towards the end.
    const bool paraTras = *direcao == foco::Direcao::Cima || *direcao == foco::Direcao::Esquerda;
    const auto politica = paraTras ? foco::Alinhamento::VisivelNoInicio : foco::Alinhamento::VisivelNoFim;
    if (m_rolagemSuave)
        foco::rolarSuave(alvo, politica);
    else
        alvo->forceActiveFocus(Qt::TabFocusReason);
    evento->accept();
}

} // namespace telvio
