#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <optional>

namespace telvio {

// How a network picture is finished, once, while it is decoded, for the one
// place that draws it: brought to exactly the size asked for (stretched to
// it, or with `cortar` covering it and its centre kept, as
// Image.PreserveAspectCrop shows it) and its corners cut round with `raio`
// pixels, transparent outside. The view then draws it as it is: one plain
// textured rectangle per picture, nothing computed per pixel while drawing.
struct AcabamentoImagem {
    double raio = 0;
    bool cortar = false;

    bool operator==(const AcabamentoImagem&) const = default;

    // The last part of the picture's address, and of its memory cache key
    // ("r7", "r7c"); `deSegmento` reads back only what `segmento` writes.
    QString segmento() const;
    static std::optional<AcabamentoImagem> deSegmento(QStringView segmento);
};

// What the decoder is asked for so that a picture of `original` comes out at
// exactly `pedido`: the size to scale it to and, with `cortar`, the centred
// part of that to keep (else the whole of it).
struct AjusteDecodificacao {
    QSize escala;
    QRect recorte;
};
AjusteDecodificacao ajusteExato(const QSize& original, const QSize& pedido, bool cortar);

// Makes every pixel of the picture's four corners as transparent as the part
// of it outside the rounded rectangle of the picture's size: the edge is
// smoothed over one pixel. The picture ends premultiplied, its centre
// untouched.
void arredondarCantos(QImage& imagem, double raio);

} // namespace telvio
