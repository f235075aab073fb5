#include "app/navegacao/Pagina.h"

#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"

#include <QMouseEvent>

namespace telvio {

Pagina::Pagina(QQuickItem* parent) : QQuickItem(parent), m_navegacao(new Navegacao(this))
{
    setFlag(ItemIsFocusScope, true);
    setAcceptedMouseButtons(Qt::AllButtons);
}

Pagina* Pagina::de(QQuickItem* item)
{
    for (QQuickItem* i = item; i; i = i->parentItem()) {
        if (auto* pagina = qobject_cast<Pagina*>(i))
            return pagina;
    }
    return nullptr;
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
