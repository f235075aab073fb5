#pragma once

#include <QList>
#include <QQuickItem>
#include <optional>

namespace telvio::foco {

enum class Direcao { Cima, Baixo, Esquerda, Direita };

std::optional<Direcao> direcaoDaTecla(int tecla);

// A focus scope (a page, a list, the root) holds the focus for its children
// and is never a target of traversal itself.
bool ehEscopo(const QQuickItem* item);
// Shown, enabled and in a window: the focus can be given to it.
bool podeFocar(const QQuickItem* item);
// A control that traversal stops at: it takes the focus by Tab in Qt's terms.
bool focavel(const QQuickItem* item);
bool ehCampoDeTexto(const QQuickItem* item);
// A control holds the focus for real: not a scope, and still shown and
// enabled (Qt may leave the focus on a control it has hidden).
bool temFocoReal(const QQuickItem* focado);
// The nearest focus scope above `item`.
QQuickItem* escopoDe(QQuickItem* item);
bool contem(const QQuickItem* ancestral, const QQuickItem* item);

// The page an item lies on: its nearest `Pagina` or child of a navigator, or
// a `LimiteTravessia` drawn over the page; traversal never leaves it.
// `limite` when there is none.
QQuickItem* paginaDe(QQuickItem* item, QQuickItem* limite);

// The focusable controls under `escopo`, in rows from top to bottom and
// left to right within a row.
QList<QQuickItem*> ordemDeLeitura(QQuickItem* escopo);

// The control nearest to `atual` in the direction, among the focusable
// controls under `escopo`: first those that share its column (or row) band,
// then the nearest line of controls and in it the closest one.
QQuickItem* proximoNaDirecao(QQuickItem* atual, Direcao direcao, QQuickItem* escopo);

// The row jump of a page of rows: from `atual`, the next line of controls
// under `escopo` below it (`baixo`) or above it, and in that line the control
// furthest left; on equal left edges the first in item order. A control
// counts as below when its top is at most 2 px above `atual`'s bottom (edges
// that touch), and the line is every such control within 12 px of the
// nearest one's top (for up: bottoms). Null when there is none.
QQuickItem* proximaFileira(QQuickItem* atual, bool baixo, QQuickItem* escopo);

// Moves the focus by the row jump from the control that has it, as a coded
// move (`focarPorMovimento`): it scrolls nothing itself, the rows and
// sections that the focus enters do. False when nothing had the focus or
// there was nowhere to go.
bool irParaFileira(QQuickItem* escopo, bool baixo);

// Of the focusable controls under `escopo`, the one whose left edge lies
// furthest left on screen; on equal edges the first in item order. Null
// when there is none.
QQuickItem* maisAEsquerda(QQuickItem* escopo);

// Of the focusable controls under `escopo` other than `perdido`: the next
// shown sibling of `perdido` in its parent's order, else the one before it;
// without one, the control nearest on screen to where `perdido` stands (a
// hidden item keeps its place): the least gap between the two boxes, then
// the closest centres. Null when there is none.
QQuickItem* maisProximo(const QQuickItem* perdido, QQuickItem* escopo);

} // namespace telvio::foco
