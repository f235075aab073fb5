/*
 * Implements a page that the navigator stacks, and the attached object that tells an item which
 * page it lies on. The setters signal only real changes: `opacaMudou` makes the navigator
 * rearrange its pages, while `definirNavegador` and `definirNoTopo` are called by the navigator as
 * the page enters, moves or leaves.
 */
#include "app/navegacao/Pagina.h"

#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"

#include <QMouseEvent>

namespace telvio {

Pagina::Pagina(QQuickItem* parent) : QQuickItem(parent), m_navegacao(new Navegacao(this))
{
    setFlag(ItemIsFocusScope, true);
    // Without accepted buttons Qt would not deliver presses here, and `mousePressEvent` could not
    // stop them.
    setAcceptedMouseButtons(Qt::AllButtons);
}

PaginaAnexa::PaginaAnexa(QObject* alvo) : QObject(alvo)
{
    QObject* o = alvo;
    while (o && !qobject_cast<QQuickItem*>(o))
        o = o->parent();
    m_item = qobject_cast<QQuickItem*>(o);
    seguir();
}

Navegacao* PaginaAnexa::navegacao() const
{
    return m_navegacao;
}

void PaginaAnexa::seguir()
{
    // Old links go first, or repeated moves would pile up duplicate calls.
    for (const auto& elo : std::as_const(m_elos))
        disconnect(elo);
    m_elos.clear();
    // Every item from ours up to the page is watched: any of them may be
    // moved, and a card is often made first and placed on its page after.
    Navegacao* achada = nullptr;
    for (QQuickItem* i = m_item; i && !achada; i = i->parentItem()) {
        // The page ends the climb and is not watched itself; with no page found, the links reach
        // up to the root item.
        if (auto* pagina = qobject_cast<Pagina*>(i))
            achada = pagina->navegacao();
        else
            m_elos.append(connect(i, &QQuickItem::parentChanged, this, &PaginaAnexa::seguir));
    }
    if (achada != m_navegacao) {
        m_navegacao = achada;
        emit navegacaoMudou();
    }
}

void Pagina::definirOpaca(bool opaca)
{
    if (m_opaca == opaca)
        return;
    m_opaca = opaca;
    emit opacaMudou();
}

void Pagina::definirPodeVoltar(bool pode)
{
    if (m_podeVoltar == pode)
        return;
    m_podeVoltar = pode;
    emit podeVoltarMudou();
}

void Pagina::fechar(const QVariant& resultado)
{
    // A page outside a stack has no navigator, so closing it does nothing.
    if (m_navegador)
        m_navegador->fechar(this, resultado);
}

void Pagina::definirNavegador(Navegador* navegador)
{
    if (m_navegador == navegador)
        return;
    m_navegador = navegador;
    emit navegadorMudou();
}

void Pagina::definirNoTopo(bool noTopo)
{
    if (m_noTopo == noTopo)
        return;
    m_noTopo = noTopo;
    emit noTopoMudou();
}

void Pagina::mousePressEvent(QMouseEvent* evento)
{
    evento->accept();
}

void Pagina::wheelEvent(QWheelEvent* evento)
{
    evento->accept();
}

void Pagina::touchEvent(QTouchEvent* evento)
{
    evento->accept();
}

} // namespace telvio
