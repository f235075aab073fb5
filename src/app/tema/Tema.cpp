/*
 * Sets the theme's colours and sizes from literals and picks profile colours from a fixed palette.
 * TemaQml calls buildTelvioTheme in its constructor and serves its own copy through constant
 * properties, so views never get a change signal. A colour field left unassigned here would stay
 * an invalid QColor.
 */
#include "app/tema/Tema.h"

#include <iterator>

namespace telvio {
namespace {

// Takes the colour by value, so the caller's stays as it was. The new opacity replaces the old one
// and is not multiplied with it.
QColor comAlfa(QColor cor, qreal alfa)
{
    cor.setAlphaF(float(alfa));
    return cor;
}

} // namespace

TemaTelvio buildTelvioTheme()
{
    TemaTelvio t;
    t.primaria = QColor(0xE5, 0xA0, 0x0D);
    t.sobrePrimaria = QColor(0x1A, 0x12, 0x06);
    t.secundaria = QColor(0xF5, 0xC5, 0x42);
    t.sobreSecundaria = Qt::black;
    t.erro = QColor(0xF0, 0x50, 0x6E);
    t.sobreErro = Qt::black;
    t.superficie = QColor(0x07, 0x07, 0x0C);
    t.sobreSuperficie = QColor(0xF2, 0xF2, 0xF5);
    t.fundo = QColor(0x12, 0x12, 0x12);
    t.sobreFundo = Qt::white;
    t.fundoPagina = QColor(0x07, 0x07, 0x0C);
    // Derived from primaria, so it has to come after that assignment.
    t.corFoco = comAlfa(t.primaria, 0.35);
    t.preenchimentoCampo = QColor(0x10, 0x10, 0x18);
    t.dica = QColor(0x8A, 0x8A, 0x99);
    t.marcaFoco = Qt::white;
    t.superficieElevada = QColor(0x18, 0x18, 0x24);
    t.fundoPainel = QColor(0x0B, 0x0B, 0x12);
    t.sobreSuperficieSuave = QColor(0xDC, 0xDC, 0xE4);
    t.sobreClaro = QColor(0x11, 0x11, 0x18);
    t.dicaSobreClaro = QColor(0x44, 0x44, 0x50);
    t.trilho = QColor(0x2A, 0x2A, 0x38);
    t.trilhoClaro = comAlfa(Qt::white, 0.3);
    t.trilhoDesligado = QColor(0x3A, 0x3A, 0x48);
    t.overlayPassagem = comAlfa(Qt::white, 0.08);
    t.overlayPressao = comAlfa(Qt::white, 0.10);
    t.overlayEscolha = comAlfa(Qt::white, 0.12);
    t.fundoControleTv = comAlfa(Qt::white, 0.10);
    t.barreira = comAlfa(Qt::black, 0.54);
    t.barreiraTv = comAlfa(Qt::black, 0.82);
    t.sombra = comAlfa(Qt::black, 0.75);
    t.fundoPlayer = QColor::fromRgbF(0.08f, 0.08f, 0.08f);
    t.bordaPlayer = comAlfa(Qt::white, 0.15);
    t.fundoPlayerPassagem = QColor::fromRgbF(0.16f, 0.16f, 0.16f);
    t.fundoDicaPlayer = QColor::fromRgbF(0.1f, 0.1f, 0.1f);
    t.sobreImagem = Qt::white;
    t.fundoQr = Qt::white;
    t.sombraTexto = Qt::black;
    t.fundoVideo = Qt::black;

    // Filled by position: overlay, borda, larguraBorda. Reordering the fields of EstiloFoco
    // changes what these values mean.
    t.estiloFoco = {comAlfa(Qt::white, 0.16), Qt::white, 3};

    t.botaoPaddingHorizontal = 28;
    t.botaoPaddingVertical = 18;
    t.botaoPeso = 700;
    // A filled button names its own label colour, and with it its own overlay.
    t.botaoOverlayFoco = comAlfa(t.sobrePrimaria, 0.10);

    t.campoRaio = 10;
    t.campoLinhaFoco = 1.5;

    // The alpha here is on the 0 to 255 scale: 51 / 255 is an opacity of 0.2.
    t.chipBorda = QColor(255, 255, 255, 51);
    t.chipLarguraBorda = 1;
    return t;
}

QColor corDoPerfil(int avatar)
{
    // The order and the length decide which colour an avatar number gets, so changing either
    // recolours existing profiles.
    static constexpr QRgb paleta[] = {0xE5A00D, 0xE5484D, 0x3E63DD, 0x30A46C, 0x8E4EC6, 0xF76808,
                                      0x12A594, 0xD6409F, 0x0090FF, 0x978365, 0x6E56CF, 0x46A758};
    constexpr int tamanho = int(std::size(paleta));
    // The remainder keeps the sign in C++: -1 gives -1, then 11 after adding 12. For 14 it gives
    // 2, then 14, and the second remainder brings that back to 2, inside the array.
    const int indice = ((avatar % tamanho) + tamanho) % tamanho;
    return QColor::fromRgb(paleta[indice]);
}

QColor TemaQml::comAlfa(const QColor& cor, qreal alfa) const
{
    // The namespace is needed: a bare comAlfa would find this method and call itself.
    return telvio::comAlfa(cor, alfa);
}

} // namespace telvio
