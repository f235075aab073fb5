/*
 * Finds the control the focus should go to from where the controls stand in the window. coletar()
 * gathers the candidates under a scope, retangulo() puts them in scene coordinates so that items
 * with different parents can be compared, and the searches choose by direction, row, reading order
 * or nearness. irParaFileira() also moves the focus; the other functions only give an answer and
 * leave the focus to their caller.
 */
#include "app/foco/Travessia.h"

#include "app/foco/LimiteTravessia.h"
#include "app/foco/Rolagem.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"

#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <limits>

namespace telvio::foco {
namespace {

QRectF retangulo(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

// Appends the focusable controls under `item`, not `item` itself, a parent before its children. A
// hidden or disabled item is skipped with everything in it, while a focusable one is still
// searched, as it may hold others.
void coletar(QQuickItem* item, QList<QQuickItem*>& saida)
{
    for (QQuickItem* filho : item->childItems()) {
        if (!filho->isVisible() || !filho->isEnabled())
            continue;
        if (focavel(filho))
            saida.append(filho);
        coletar(filho, saida);
    }
}

// Distance between two intervals on a line; 0 when they overlap.
qreal distanciaIntervalos(qreal a0, qreal a1, qreal b0, qreal b1)
{
    if (b1 < a0)
        return a0 - b1;
    if (b0 > a1)
        return b0 - a1;
    return 0;
}

struct Eixo {
    // Along the move.
    qreal inicio, fim, centro;
    // Across it.
    qreal lado0, lado1, centroLado;
};

// Puts the rectangle on a line that grows in the direction of the move, so the search needs a
// single set of comparisons. Moving up, a control from 100 to 150 becomes -150 to -100, and one
// above it from 20 to 60 becomes -60 to -20. The gap is then -60 - (-100) = 40, as it would be
// moving down.
Eixo eixo(const QRectF& r, Direcao d)
{
    const bool vertical = d == Direcao::Cima || d == Direcao::Baixo;
    // Moving up or left is moving down or right in a mirrored line.
    const qreal s = (d == Direcao::Cima || d == Direcao::Esquerda) ? -1 : 1;
    if (vertical) {
        const qreal a = s * r.top(), b = s * r.bottom();
        return {std::min(a, b), std::max(a, b), s * r.center().y(), r.left(), r.right(), r.center().x()};
    }
    const qreal a = s * r.left(), b = s * r.right();
    return {std::min(a, b), std::max(a, b), s * r.center().x(), r.top(), r.bottom(), r.center().y()};
}

} // namespace

std::optional<Direcao> direcaoDaTecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_Up: return Direcao::Cima;
    case Qt::Key_Down: return Direcao::Baixo;
    case Qt::Key_Left: return Direcao::Esquerda;
    case Qt::Key_Right: return Direcao::Direita;
    default: return std::nullopt;
    }
}

bool ehEscopo(const QQuickItem* item)
{
    return item && item->isFocusScope();
}

bool podeFocar(const QQuickItem* item)
{
    return item && item->window() && item->isVisible() && item->isEnabled();
}

bool focavel(const QQuickItem* item)
{
    // Stricter than podeFocar(): the control must ask for tab focus, must not be a scope, which
    // would only hold the focus for its children, and must have an area, as the searches compare
    // rectangles.
    return podeFocar(item) && item->activeFocusOnTab() && !ehEscopo(item) && item->width() > 0
        && item->height() > 0;
}

bool ehCampoDeTexto(const QQuickItem* item)
{
    // The text fields and text areas of Qt Quick Controls derive from these two classes and match
    // as well.
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

bool temFocoReal(const QQuickItem* focado)
{
    return focado && !ehEscopo(focado) && podeFocar(focado);
}

QQuickItem* escopoDe(QQuickItem* item)
{
    for (QQuickItem* i = item ? item->parentItem() : nullptr; i; i = i->parentItem()) {
        if (ehEscopo(i))
            return i;
    }
    return nullptr;
}

bool contem(const QQuickItem* ancestral, const QQuickItem* item)
{
    // An item counts as containing itself, which isAncestorOf() alone would deny.
    return ancestral && item && (ancestral == item || ancestral->isAncestorOf(item));
}

QQuickItem* paginaDe(QQuickItem* item, QQuickItem* limite)
{
    // Climbs from the item, so the innermost border wins: a panel over a page is found before the
    // page. A direct child of a Navegador counts even when it is not a Pagina. With no border on
    // the way, `limite` is the answer.
    for (QQuickItem* i = item; i && i != limite; i = i->parentItem()) {
        if (qobject_cast<Pagina*>(i) || qobject_cast<Navegador*>(i->parentItem()) || ehLimiteTravessia(i))
            return i;
    }
    return limite;
}

QList<QQuickItem*> ordemDeLeitura(QQuickItem* escopo)
{
    QList<QQuickItem*> restantes;
    if (escopo)
        coletar(escopo, restantes);
    // Runs parallel to `restantes`: both lists must lose the same index at each step.
    QList<QRectF> rets;
    for (auto* i : restantes)
        rets.append(retangulo(i));

    QList<QQuickItem*> ordem;
    while (!restantes.isEmpty()) {
        // The highest control starts a row; the row is every control whose
        // height overlaps it, read from the left.
        qsizetype alto = 0;
        for (qsizetype k = 1; k < restantes.size(); ++k) {
            if (rets[k].top() < rets[alto].top()
                || (rets[k].top() == rets[alto].top() && rets[k].left() < rets[alto].left()))
                alto = k;
        }
        // Found anew for each pick. With A at left 200 from 0 to 100 and B at left 0 from 10 to
        // 90, A is the highest and sets the band, but B overlaps it further left and comes first;
        // A follows in the next round.
        const QRectF faixa = rets[alto];
        qsizetype escolhido = alto;
        for (qsizetype k = 0; k < restantes.size(); ++k) {
            const bool naFaixa = rets[k].top() < faixa.bottom() && rets[k].bottom() > faixa.top();
            if (naFaixa && rets[k].left() < rets[escolhido].left())
                escolhido = k;
        }
        ordem.append(restantes.takeAt(escolhido));
        rets.removeAt(escolhido);
    }
    return ordem;
}

// Works in two stages. Controls that overlap the current one across the move are straight ahead,
// and the nearest of them wins; only when there is none does the search widen to the nearest line
// of controls, where sideways closeness decides. Returns null when nothing lies in that direction.
QQuickItem* proximoNaDirecao(QQuickItem* atual, Direcao direcao, QQuickItem* escopo)
{
    if (!atual || !escopo)
        return nullptr;
    QList<QQuickItem*> todos;
    coletar(escopo, todos);
    const Eixo a = eixo(retangulo(atual), direcao);

    struct Candidato {
        QQuickItem* item;
        Eixo e;
        qreal distancia;   // along the move, from our far edge to its near edge
    };
    QList<Candidato> candidatos;
    for (QQuickItem* i : todos) {
        if (i == atual)
            continue;
        const Eixo e = eixo(retangulo(i), direcao);
        // Its centre must lie past our far edge.
        if (e.centro < a.fim)
            continue;
        // Overlapping controls can still qualify. With our far edge at 100, one from 90 to 150 has
        // its centre at 120 and enters with distance 0 instead of -10.
        candidatos.append({i, e, std::max<qreal>(0, e.inicio - a.fim)});
    }
    if (candidatos.isEmpty())
        return nullptr;

    // Strict on both sides, so a control that merely touches the band's edge is not straight
    // ahead.
    const auto naFaixa = [&](const Candidato& c) { return c.e.lado0 < a.lado1 && c.e.lado1 > a.lado0; };
    // Equal distances are settled by the centre nearest to ours across the move.
    const auto menor = [&](const QList<Candidato>& lista) {
        const Candidato* melhor = nullptr;
        for (const auto& c : lista) {
            if (!melhor || c.distancia < melhor->distancia
                || (c.distancia == melhor->distancia
                    && std::abs(c.e.centroLado - a.centroLado) < std::abs(melhor->e.centroLado - a.centroLado)))
                melhor = &c;
        }
        return melhor ? melhor->item : nullptr;
    };

    QList<Candidato> faixa;
    for (const auto& c : candidatos) {
        if (naFaixa(c))
            faixa.append(c);
    }
    if (!faixa.isEmpty())
        return menor(faixa);

    // Nothing straight ahead: the nearest line of controls, and in it the
    // control closest across the move.
    qreal d0 = std::numeric_limits<qreal>::max();
    for (const auto& c : candidatos)
        d0 = std::min(d0, c.distancia);
    // Half our own length along the move, at least 1 px, decides what still belongs to the nearest
    // line. From a control 80 px long with the nearest candidate 20 away, those up to 60 away
    // compete.
    const qreal tolerancia = std::max<qreal>(1, (a.fim - a.inicio) / 2);
    const Candidato* melhor = nullptr;
    qreal melhorLado = 0;
    for (const auto& c : candidatos) {
        if (c.distancia > d0 + tolerancia)
            continue;
        const qreal lado = distanciaIntervalos(a.lado0, a.lado1, c.e.lado0, c.e.lado1);
        if (!melhor || lado < melhorLado || (lado == melhorLado && c.distancia < melhor->distancia)) {
            melhor = &c;
            melhorLado = lado;
        }
    }
    return melhor ? melhor->item : nullptr;
}

// Unlike proximoNaDirecao(), ignores where the current control stands sideways: it finds the
// nearest row below or above and returns that row's leftmost control.
QQuickItem* proximaFileira(QQuickItem* atual, bool baixo, QQuickItem* escopo)
{
    if (!atual || !escopo)
        return nullptr;
    // Rows may overlap by up to 2 px and still count as separate.
    constexpr qreal toque = 2;
    // Edges less than 12 px apart form one row: with the row at 300, a control at 308 belongs to
    // it and one at 312 does not.
    constexpr qreal mesmaLinha = 12;
    QList<QQuickItem*> todos;
    coletar(escopo, todos);
    const QRectF r = retangulo(atual);
    struct Candidato {
        QQuickItem* item;
        QRectF ret;
    };
    QList<Candidato> adiante;
    for (QQuickItem* i : std::as_const(todos)) {
        if (i == atual)
            continue;
        const QRectF c = retangulo(i);
        if (baixo ? c.top() >= r.bottom() - toque : c.bottom() <= r.top() + toque)
            adiante.append({i, c});
    }
    if (adiante.isEmpty())
        return nullptr;
    // The edge that faces the current control: tops when going down, bottoms when going up. The
    // nearest row therefore has the smallest top or the largest bottom.
    const auto borda = [baixo](const QRectF& c) { return baixo ? c.top() : c.bottom(); };
    qreal linha = borda(adiante.first().ret);
    for (const Candidato& c : std::as_const(adiante))
        linha = baixo ? std::min(linha, borda(c.ret)) : std::max(linha, borda(c.ret));
    const Candidato* melhor = nullptr;
    for (const Candidato& c : std::as_const(adiante)) {
        // Strictly further left: on equal edges the earlier in item order stays.
        if (std::abs(borda(c.ret) - linha) < mesmaLinha && (!melhor || c.ret.left() < melhor->ret.left()))
            melhor = &c;
    }
    return melhor ? melhor->item : nullptr;
}

bool irParaFileira(QQuickItem* escopo, bool baixo)
{
    QQuickWindow* janela = escopo ? escopo->window() : nullptr;
    QQuickItem* focado = janela ? janela->activeFocusItem() : nullptr;
    if (!temFocoReal(focado))
        return false;
    QQuickItem* alvo = proximaFileira(focado, baixo, escopo);
    if (!alvo)
        return false;
    // Alive during the focus change so that scrolls its listeners ask for carry this move's
    // number; no scroll is requested here.
    const MovimentoDeFoco movimento;
    focarPorMovimento(alvo);
    return true;
}

QQuickItem* maisAEsquerda(QQuickItem* escopo)
{
    QList<QQuickItem*> todos;
    if (escopo)
        coletar(escopo, todos);
    QQuickItem* melhor = nullptr;
    qreal esquerda = 0;
    for (QQuickItem* i : todos) {
        const qreal x = retangulo(i).left();
        // On equal left edges the first in item order stays.
        if (!melhor || x < esquerda) {
            melhor = i;
            esquerda = x;
        }
    }
    return melhor;
}

QQuickItem* maisProximo(const QQuickItem* perdido, QQuickItem* escopo)
{
    if (!perdido || !escopo)
        return nullptr;
    QList<QQuickItem*> todos;
    coletar(escopo, todos);
    // A control that leaves a row of its own siblings hands over to the one
    // taking its place, the next in the row, else the one before it. The
    // row may or may not have closed the gap by the time this runs, and a
    // neighbour's new width can bring a farther one closer on screen.
    if (QQuickItem* fileira = perdido->parentItem()) {
        // Ends up as the closest usable sibling before the lost one. In a row A, B, C, losing B
        // returns C at once, while losing C runs to the end and returns B.
        QQuickItem* antes = nullptr;
        bool passou = false;
        for (QQuickItem* irmao : fileira->childItems()) {
            if (irmao == perdido) {
                passou = true;
            } else if (todos.contains(irmao)) {
                if (passou)
                    return irmao;
                antes = irmao;
            }
        }
        if (antes)
            return antes;
    }
    // No sibling could take over, so distance on screen decides over the whole scope.
    const QRectF r = retangulo(perdido);
    QQuickItem* melhor = nullptr;
    qreal melhorVao = 0;
    qreal melhorCentro = 0;
    for (QQuickItem* i : std::as_const(todos)) {
        if (i == perdido)
            continue;
        const QRectF c = retangulo(i);
        // The gap between the rectangles, not their centres: 30 px aside and 40 px below gives 50.
        // Overlapping ones give 0, and equal gaps are settled by the distance between centres.
        const qreal vao = std::hypot(distanciaIntervalos(r.left(), r.right(), c.left(), c.right()),
                                     distanciaIntervalos(r.top(), r.bottom(), c.top(), c.bottom()));
        const QPointF d = c.center() - r.center();
        const qreal centro = std::hypot(d.x(), d.y());
        if (!melhor || vao < melhorVao || (vao == melhorVao && centro < melhorCentro)) {
            melhor = i;
            melhorVao = vao;
            melhorCentro = centro;
        }
    }
    return melhor;
}

} // namespace telvio::foco
