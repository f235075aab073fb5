/*
 * Converts a picture's finish to a short text segment and back, works out the scale and crop that
 * reach the asked size, and fades corners in place. The functions share no state. The radius is in
 * pixels of the finished picture, so rounding comes after scaling.
 */
#include "app/imagens/AcabamentoImagem.h"

#include <algorithm>
#include <cmath>

namespace telvio {
namespace {

// Larger than any picture a view draws; a radius beyond it is no address of ours.
constexpr double kRaioMaximo = 100000;

} // namespace

QString AcabamentoImagem::segmento() const
{
    // Eight significant digits without trailing zeros: 7.0 gives "r7", and radii that agree to
    // eight digits share one segment.
    QString s = QLatin1Char('r') + QString::number(raio, 'g', 8);
    if (cortar)
        s += QLatin1Char('c');
    return s;
}

std::optional<AcabamentoImagem> AcabamentoImagem::deSegmento(QStringView segmento)
{
    if (!segmento.startsWith(QLatin1Char('r')))
        return std::nullopt;
    AcabamentoImagem acabamento;
    QStringView numero = segmento.mid(1);
    if (numero.endsWith(QLatin1Char('c'))) {
        acabamento.cortar = true;
        numero.chop(1);
    }
    // Digits and a point only: no sign, exponent or spelled-out infinity.
    if (numero.isEmpty()
        || !std::all_of(numero.begin(), numero.end(), [](QChar c) { return c.isDigit() || c == QLatin1Char('.'); }))
        return std::nullopt;
    bool ok = false;
    acabamento.raio = numero.toDouble(&ok);
    if (!ok || !(acabamento.raio <= kRaioMaximo))
        return std::nullopt;
    return acabamento;
}

AjusteDecodificacao ajusteExato(const QSize& original, const QSize& pedido, bool cortar)
{
    if (!cortar || !original.isValid() || original.isEmpty())
        return {pedido, QRect(QPoint(0, 0), pedido)};
    // The larger ratio makes both sides reach the asked size: 400x200 asked as 100x100 gives 0.5,
    // so a scale of 200x100 and a crop starting at (50, 0).
    const double f = std::max(double(pedido.width()) / original.width(), double(pedido.height()) / original.height());
    // Rounded so that a picture of the asked shape is scaled to the asked size
    // exactly, never a pixel short of covering it.
    const QSize cobre(std::max(pedido.width(), int(std::lround(original.width() * f))),
                      std::max(pedido.height(), int(std::lround(original.height() * f))));
    const QPoint canto((cobre.width() - pedido.width()) / 2, (cobre.height() - pedido.height()) / 2);
    return {cobre, QRect(canto, pedido)};
}

void arredondarCantos(QImage& imagem, double raio)
{
    if (imagem.isNull() || !(raio > 0))
        return;
    // Four bytes per pixel let the rows be read as QRgb below, and premultiplied colour lets one
    // factor fade all four channels.
    if (imagem.format() != QImage::Format_ARGB32_Premultiplied)
        imagem.convertTo(QImage::Format_ARGB32_Premultiplied);
    const int largura = imagem.width();
    const int altura = imagem.height();
    const double metadeX = largura / 2.0;
    const double metadeY = altura / 2.0;
    // Only the corners' squares reach outside the rounded rectangle.
    const int lado = int(std::ceil(raio));
    const auto cobertura = [&](int x, int y) {
        const double qx = std::abs(x + 0.5 - metadeX) - (metadeX - raio);
        const double qy = std::abs(y + 0.5 - metadeY) - (metadeY - raio);
        // Signed distance from the pixel's centre to the rounded edge, negative inside. In a
        // 100x100 picture with radius 10, pixel (2, 3) has qx 7.5 and qy 6.5, a distance of about
        // -0.08 and so a coverage of about 0.58.
        const double distancia
            = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - raio;
        return std::clamp(0.5 - distancia, 0.0, 1.0);
    };
    for (int y = 0; y < altura; ++y) {
        if (y >= lado && y < altura - lado)
            continue;
        auto* linha = reinterpret_cast<QRgb*>(imagem.scanLine(y));
        for (int x = 0; x < largura; ++x) {
            if (x >= lado && x < largura - lado) {
                // Lands on the last middle column, so the loop's increment starts the right
                // corner: width 100 and radius 10 jump from 10 to 89, then 90.
                x = largura - lado - 1;
                continue;
            }
            const double c = cobertura(x, y);
            if (c >= 1)
                continue;
            const QRgb p = linha[x];
            const auto parte = [c](int v) { return int(std::lround(v * c)); };
            linha[x] = qRgba(parte(qRed(p)), parte(qGreen(p)), parte(qBlue(p)), parte(qAlpha(p)));
        }
    }
}

} // namespace telvio
