#include "app/tema/Tema.h"

#include <iterator>

namespace telvio {
namespace {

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
    t.corFoco = comAlfa(t.primaria, 0.35);
    t.preenchimentoCampo = QColor(0x10, 0x10, 0x18);
    t.dica = QColor(0x8A, 0x8A, 0x99);
    t.marcaFoco = Qt::white;

    t.estiloFoco = {comAlfa(Qt::white, 0.16), Qt::white, 3};

    t.botaoPaddingHorizontal = 28;
    t.botaoPaddingVertical = 18;
    t.botaoPeso = 700;
    // A filled button names its own label colour, and with it its own overlay.
    t.botaoOverlayFoco = comAlfa(t.sobrePrimaria, 0.10);

    t.campoRaio = 10;
    t.campoLinhaFoco = 1.5;

    t.chipBorda = QColor(255, 255, 255, 51);
    t.chipLarguraBorda = 1;
    return t;
}

QColor corDoPerfil(int avatar)
{
    static constexpr QRgb paleta[] = {0xE5A00D, 0xE5484D, 0x3E63DD, 0x30A46C, 0x8E4EC6, 0xF76808,
                                      0x12A594, 0xD6409F, 0x0090FF, 0x978365, 0x6E56CF, 0x46A758};
    constexpr int tamanho = int(std::size(paleta));
    const int indice = ((avatar % tamanho) + tamanho) % tamanho;
    return QColor::fromRgb(paleta[indice]);
}

} // namespace telvio
