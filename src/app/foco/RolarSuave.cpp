/*
 * Gives an item the focus and scrolls the Flickables around it until it shows. rolarSuave() opens
 * a MovimentoDeFoco, moves the focus and then calls mostrarNaRolagem(), which climbs the parents
 * and asks alvo() for a destination on each axis. The order matters: the focus listeners scroll
 * first, and the axes they claimed are left out afterwards.
 */
#include "app/foco/RolarSuave.h"

#include <QPointer>
#include <algorithm>

namespace telvio::foco {
namespace {

// The offset that puts [inicio, fim) (in content coordinates) where the policy
// wants it, or none when the policy leaves the view as it is.
std::optional<qreal> alvo(qreal atual, qreal vista, Limites l, qreal inicio, qreal fim, Alinhamento politica,
                          qreal alinhamento)
{
    // The content fits the view, so there is nowhere to scroll.
    if (l.maximo <= l.minimo)
        return std::nullopt;
    // `a` shares out the free space before the item. For an item from 900 to 1000 in a view of
    // 400, 0 gives 900 (at the start), 1 gives 600 (at the end) and 0.5 gives 750 (centred).
    const auto revelar = [&](qreal a) { return std::clamp(inicio - a * (vista - (fim - inicio)), l.minimo, l.maximo); };
    switch (politica) {
    case Alinhamento::Explicito:
        return revelar(alinhamento);
    case Alinhamento::VisivelNoFim: {
        const qreal t = revelar(1.0);
        // Only a later offset is accepted: with that item and the view at 700, the result 600
        // would scroll back although the item already shows.
        return t > atual ? std::optional<qreal>(t) : std::nullopt;
    }
    case Alinhamento::VisivelNoInicio: {
        const qreal t = revelar(0.0);
        return t < atual ? std::optional<qreal>(t) : std::nullopt;
    }
    case Alinhamento::Visivel: {
        if (inicio < atual)
            return revelar(0.0);
        const qreal t = revelar(1.0);
        return t > atual ? std::optional<qreal>(t) : std::nullopt;
    }
    }
    return std::nullopt;
}

} // namespace

void mostrarNaRolagem(QQuickItem* no, Alinhamento politica, qreal alinhamento, std::chrono::milliseconds duracao,
                      const QEasingCurve& curva, const MovimentoDeFoco* movimento)
{
    // Climbs past the first list found, since a card may sit in a sideways row inside a page that
    // scrolls down, and both may have to move.
    for (QQuickItem* r = no->parentItem(); r; r = r->parentItem()) {
        if (!ehRolavel(r))
            continue;
        const auto* conteudo = r->property("contentItem").value<QQuickItem*>();
        if (!conteudo)
            continue;
        // Content coordinates are those of contentX and contentY, so the rectangle does not depend
        // on where this list is scrolled now.
        const QRectF ret = no->mapRectToItem(conteudo, QRectF(0, 0, no->width(), no->height()));
        for (const EixoRolagem eixo : {EixoRolagem::X, EixoRolagem::Y}) {
            if (movimento && movimento->reivindicado(r, eixo))
                continue;
            const bool x = eixo == EixoRolagem::X;
            if (auto destino = alvo(deslocamento(r, eixo), x ? r->width() : r->height(), limites(r, eixo),
                                    x ? ret.left() : ret.top(), x ? ret.right() : ret.bottom(), politica, alinhamento))
                animarRolagem(r, eixo, *destino, duracao, curva);
        }
    }
}

void rolarSuave(QQuickItem* no, std::optional<Alinhamento> politica, std::optional<qreal> alinhamento,
                std::optional<std::chrono::milliseconds>, std::optional<QEasingCurve>)
{
    if (!no)
        return;
    // Must outlive both the focus change and the scroll below, which compares the stamps with this
    // move's number.
    const MovimentoDeFoco movimento;
    // A listener may take the node away while the focus moves (a row that
    // jumps back to its start releases its far cards).
    const QPointer<QQuickItem> vivo(no);
    focarPorMovimento(no);
    if (!vivo || !vivo->window())
        return;
    mostrarNaRolagem(vivo, politica.value_or(Alinhamento::Explicito), alinhamento.value_or(1.0), duracaoRolagem,
                     QEasingCurve::OutCubic, &movimento);
}

} // namespace telvio::foco
