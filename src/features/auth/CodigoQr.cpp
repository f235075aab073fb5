/*
 * Turns a text into a grid of dark and light modules once, when the text changes, and paints from
 * that stored grid on every repaint. `m_lado` and `m_escuros` change together, with the grid
 * stored row by row.
 */
#include "CodigoQr.h"

#include <QPainter>
#include <cmath>
#include <memory>
#include <qrencode.h>

namespace telvio {

CodigoQr::CodigoQr(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void CodigoQr::definirConteudo(const QString& conteudo)
{
    if (m_conteudo == conteudo)
        return;
    m_conteudo = conteudo;
    // Cleared before encoding, so an empty text or a failed encoding leaves 0 modules and paints
    // only the white background.
    m_lado = 0;
    m_escuros.clear();
    if (!conteudo.isEmpty()) {
        const QByteArray bytes = conteudo.toUtf8();
        // Version 0 (the smallest that fits), level L, 8-bit data: the encoder's defaults.
        std::unique_ptr<QRcode, decltype(&QRcode_free)> qr(
            QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_L), &QRcode_free);
        if (qr) {
            m_lado = qr->width;
            m_escuros.resize(m_lado * m_lado);
            // libqrencode keeps a module's colour in the lowest bit, 1 for dark; the other bits
            // are dropped.
            for (int i = 0; i < m_lado * m_lado; ++i)
                m_escuros[i] = qr->data[i] & 1;
        }
    }
    emit conteudoMudou();
    update();
}

void CodigoQr::paint(QPainter* pintor)
{
    const QRectF area = boundingRect();
    pintor->fillRect(area, Qt::white);
    if (m_lado == 0)
        return;
    const qreal lado = std::min(area.width(), area.height());
    // Whole pixels per module where there is room, so no seams show between them.
    const qreal exato = lado / m_lado;
    // With 33 modules, a 200-pixel side gives 6.06, floored to 6: the code takes 198 pixels and
    // starts 1 pixel in. A 60-pixel side gives 1.81, kept as it is, since flooring to 1 would
    // shrink the code to 33 pixels.
    const qreal modulo = exato >= 2 ? std::floor(exato) : exato;
    const qreal ocupado = modulo * m_lado;
    const QPointF origem((area.width() - ocupado) / 2, (area.height() - ocupado) / 2);
    pintor->setPen(Qt::NoPen);
    pintor->setBrush(Qt::black);
    for (int y = 0; y < m_lado; ++y) {
        for (int x = 0; x < m_lado; ++x) {
            if (m_escuros[y * m_lado + x])
                pintor->drawRect(QRectF(origem.x() + x * modulo, origem.y() + y * modulo, modulo, modulo));
        }
    }
}

} // namespace telvio
