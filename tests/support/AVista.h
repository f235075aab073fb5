#pragma once

#include "support/CenaQml.h"
#include "support/ItemPorNome.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

namespace telvio::testes {

// Whether a user sees the whole of `item`: shown, with a size, inside the
// window, inside every clipping item around it (a list's viewport) and, when
// given, inside `area`.
inline bool aVista(const QQuickItem* item, const QQuickItem* area = nullptr)
{
    if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0 || !item->window())
        return false;
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const auto dentro = [&r](const QQuickItem* fora) {
        const QRectF f = fora->mapRectToScene(QRectF(0, 0, fora->width(), fora->height()));
        return f.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r);
    };
    if (!QRectF(QPointF(0, 0), QSizeF(item->window()->size())).adjusted(-0.5, -0.5, 0.5, 0.5).contains(r))
        return false;
    for (const QQuickItem* p = item->parentItem(); p; p = p->parentItem()) {
        if (p->clip() && !dentro(p))
            return false;
    }
    return !area || dentro(area);
}

// Whether a click at the centre of `item` lands on it: the topmost item
// drawn there is `item` or lies inside it, not something over it.
inline bool aoAlcanceDoClique(QQuickItem* item)
{
    if (!item || !item->window())
        return false;
    const QPointF centro = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QQuickItem* topo = item->window()->contentItem();
    for (QQuickItem* abaixo = topo; abaixo;) {
        topo = abaixo;
        abaixo = topo->childAt(topo->mapFromScene(centro).x(), topo->mapFromScene(centro).y());
    }
    for (const QQuickItem* p = topo; p; p = p->parentItem()) {
        if (p == item)
            return true;
    }
    return false;
}

// The cell of the option dialog that has the focus, or null.
inline QQuickItem* opcaoFocada(QQuickWindow& janela)
{
    QQuickItem* f = janela.activeFocusItem();
    return f && f->objectName().startsWith(QLatin1String("opcao")) ? f : nullptr;
}

// The label a cell of the option dialog draws.
inline QString rotuloDaOpcao(QQuickItem* celula)
{
    QQuickItem* r = itemPorNome(celula, QStringLiteral("rotuloOpcao"));
    return r && r->isVisible() && r->width() > 0 ? r->property("text").toString() : QString();
}

// Whether the image shows `celula` focused: the gold bar along its left edge.
inline bool desenhadaFocada(const QImage& imagem, const QQuickItem* celula)
{
    const QPointF p = celula->mapToScene(QPointF(1, celula->height() / 2));
    return parecido(pixel(imagem, int(p.x()), int(p.y())), QColor(0xE5, 0xA0, 0x0D), 10);
}

// The option dialog as a user meets it: every cell inside the list's shown
// part has a size and its label, and the focused one is on screen and drawn
// focused. Empty when so, else what is wrong.
inline QString conferirOpcoes(QQuickWindow& janela, const QStringList& rotulos)
{
    QQuickItem* lista = itemPorNome(janela.contentItem(), QStringLiteral("rolagemOpcoes"));
    if (!lista || lista->height() <= 0)
        return QStringLiteral("the list of choices has no height");
    int vistas = 0;
    for (int i = 0; i < rotulos.size(); ++i) {
        QQuickItem* c = itemPorNome(janela.contentItem(), QStringLiteral("opcao%1").arg(i));
        if (!c)
            return QStringLiteral("no cell %1").arg(i);
        if (!aVista(c, lista))
            continue;
        ++vistas;
        if (rotuloDaOpcao(c) != rotulos.at(i))
            return QStringLiteral("cell %1 shows \"%2\"").arg(i).arg(rotuloDaOpcao(c));
    }
    if (vistas == 0)
        return QStringLiteral("no cell is on screen");
    QQuickItem* focada = opcaoFocada(janela);
    if (!focada)
        return QStringLiteral("no cell has the focus");
    if (!aVista(focada, lista))
        return QStringLiteral("the focused cell %1 is out of sight").arg(focada->objectName());
    if (!desenhadaFocada(janela.grabWindow(), focada))
        return QStringLiteral("the focused cell %1 is not drawn focused").arg(focada->objectName());
    return {};
}

// The hint a text field of the theme draws while it is empty: its text when
// it is shown, inside the field, and some of its pixels in `imagem` carry its
// colour; else empty.
inline QString dicaDesenhada(const QImage& imagem, QQuickItem* campo)
{
    QQuickItem* dica = itemPorNome(campo, QStringLiteral("dicaCampo"));
    if (!dica || !aVista(dica, campo))
        return {};
    const QString texto = dica->property("text").toString();
    const QColor cor = dica->property("color").value<QColor>();
    const QRectF r = dica->mapRectToScene(QRectF(0, 0, dica->width(), dica->height()));
    for (int y = int(r.top()); y < int(r.bottom()); ++y) {
        for (int x = int(r.left()); x < int(r.right()); ++x) {
            if (parecido(pixel(imagem, x, y), cor, 24))
                return texto;
        }
    }
    return {};
}

} // namespace telvio::testes
