/*
 * Reads and drives the offset of Flickables through their QML properties, one axis at a time.
 * Animated and immediate scrolls both stop the axis's running animation, stamp the list with the
 * number of the current focus move and clamp the destination to limites(). MovimentoDeFoco sets
 * that number for its lifetime, and reivindicado() compares it with the stamp to tell whether the
 * axis was scrolled during the move.
 */
#include "app/foco/Rolagem.h"

#include "core/Globais.h"

#include <QCoreApplication>
#include <QPropertyAnimation>
#include <QVariant>
#include <algorithm>

namespace telvio::foco {
namespace {

// The move whose focus change is being delivered now; 0 outside one.
quint64 g_movimentoAtual = 0;
// Only counts up, so a stamp left on a list by an earlier move does not match a later one. The
// first move gets 1, which keeps 0 free for scrolls outside a move.
quint64 g_ultimoMovimento = 0;

const char* propriedade(EixoRolagem eixo)
{
    return eixo == EixoRolagem::X ? "contentX" : "contentY";
}

QByteArray chave(const char* prefixo, EixoRolagem eixo)
{
    // One dynamic property per axis, such as "telvio_mov_contentX", so claiming one axis leaves
    // the other free.
    return QByteArray(prefixo) + propriedade(eixo);
}

qreal lerReal(const QObject* o, const char* nome)
{
    return o->property(nome).toReal();
}

// The list's own child: a finished animation deletes itself and so leaves
// no pointer behind.
void pararAnimacao(QQuickItem* lista, EixoRolagem eixo)
{
    for (auto* anim : lista->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly)) {
        if (anim->propertyName() == propriedade(eixo))
            anim->stop();
    }
}

void marcarPedido(QQuickItem* lista, EixoRolagem eixo)
{
    lista->setProperty(chave("telvio_mov_", eixo).constData(), QVariant::fromValue(g_movimentoAtual));
}

} // namespace

bool ehRolavel(const QQuickItem* item)
{
    // Asked by class name, which also matches derived types such as ListView and GridView.
    return item && item->inherits("QQuickFlickable");
}

QQuickItem* listaHorizontalDe(const QQuickItem* item)
{
    for (QQuickItem* r = item ? item->parentItem() : nullptr; r; r = r->parentItem()) {
        if (!ehRolavel(r))
            continue;
        // Flickable's directions: AutoFlickDirection 0, HorizontalFlick 1.
        const int direcao = r->property("flickableDirection").toInt();
        // With the automatic direction, a list counts as horizontal only while its content is
        // wider than itself.
        if (direcao == 1 || (direcao == 0 && lerReal(r, "contentWidth") > r->width()))
            return r;
    }
    return nullptr;
}

qreal deslocamento(const QQuickItem* lista, EixoRolagem eixo)
{
    return lerReal(lista, propriedade(eixo));
}

Limites limites(const QQuickItem* lista, EixoRolagem eixo)
{
    const bool x = eixo == EixoRolagem::X;
    const qreal origem = lerReal(lista, x ? "originX" : "originY");
    const qreal conteudo = lerReal(lista, x ? "contentWidth" : "contentHeight");
    const qreal antes = lerReal(lista, x ? "leftMargin" : "topMargin");
    const qreal depois = lerReal(lista, x ? "rightMargin" : "bottomMargin");
    const qreal vista = x ? lista->width() : lista->height();
    const qreal minimo = origem - antes;
    // With origin 0, 1000 px of content, margins of 20 and a view of 400, the range is -20 to 620.
    // With only 300 px of content the end would be -80, so the maximum is raised to -20 and the
    // range is a single point.
    return {minimo, std::max(minimo, origem + conteudo + depois - vista)};
}

void animarRolagem(QQuickItem* lista, EixoRolagem eixo, qreal destino, std::chrono::milliseconds duracao,
                   QEasingCurve curva)
{
    pararAnimacao(lista, eixo);
    // Stamped before the early return below: a listener that asks for the offset the list already
    // has still claims the axis.
    marcarPedido(lista, eixo);
    const Limites l = limites(lista, eixo);
    destino = std::clamp(destino, l.minimo, l.maximo);
    const qreal atual = deslocamento(lista, eixo);
    // qFuzzyCompare is relative and fails when one side is 0, hence the 1 added to both.
    if (qFuzzyCompare(atual + 1, destino + 1))
        return;
    auto* anim = new QPropertyAnimation(lista, propriedade(eixo), lista);
    anim->setDuration(int(duracao.count()));
    anim->setEasingCurve(curva);
    anim->setStartValue(atual);
    anim->setEndValue(destino);
    anim->start(QAbstractAnimation::DeleteWhenStopped);
}

void saltarRolagem(QQuickItem* lista, EixoRolagem eixo, qreal destino)
{
    pararAnimacao(lista, eixo);
    marcarPedido(lista, eixo);
    const Limites l = limites(lista, eixo);
    lista->setProperty(propriedade(eixo), std::clamp(destino, l.minimo, l.maximo));
}

// The former number is kept and put back by the destructor, so a move started inside another one
// hands the marking back to it.
MovimentoDeFoco::MovimentoDeFoco() : m_id(++g_ultimoMovimento), m_anterior(g_movimentoAtual)
{
    g_movimentoAtual = m_id;
}

MovimentoDeFoco::~MovimentoDeFoco()
{
    g_movimentoAtual = m_anterior;
}

bool MovimentoDeFoco::reivindicado(const QQuickItem* lista, EixoRolagem eixo) const
{
    return lista->property(chave("telvio_mov_", eixo).constData()).value<quint64>() == m_id;
}

void focarPorMovimento(QQuickItem* no)
{
    globais().rolagemPorFoco = true;
    no->forceActiveFocus(Qt::TabFocusReason);
    // Queued after whatever the focus change itself queued.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { globais().rolagemPorFoco = false; }, Qt::QueuedConnection);
}

} // namespace telvio::foco
