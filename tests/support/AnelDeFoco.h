#pragma once

#include "support/CenaQml.h"

#include <QImage>
#include <QQuickItem>
#include <QRect>

namespace telvio::testes {

// An item's box in the window, aligned outwards to whole logical pixels.
inline QRect retanguloNaJanela(const QQuickItem* item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
}

// How much of a focus ring of 3 pixels drawn just inside `borda` (logical
// pixels) is near white, from 0 to 1: the pixels one and two in from each
// straight side; corners up to 12 pixels round are left out.
inline double anelBranco(const QImage& imagem, const QRect& borda)
{
    int brancos = 0;
    int todos = 0;
    const auto contar = [&](int x, int y) {
        const QColor c = pixel(imagem, x, y);
        ++todos;
        brancos += c.red() > 225 && c.green() > 225 && c.blue() > 225 ? 1 : 0;
    };
    for (int y = borda.top() + 12; y <= borda.bottom() - 12; ++y) {
        for (const int x : {borda.left() + 1, borda.left() + 2, borda.right() - 1, borda.right() - 2})
            contar(x, y);
    }
    for (int x = borda.left() + 12; x <= borda.right() - 12; ++x) {
        for (const int y : {borda.top() + 1, borda.top() + 2, borda.bottom() - 1, borda.bottom() - 2})
            contar(x, y);
    }
    return todos ? double(brancos) / todos : 0;
}

} // namespace telvio::testes
