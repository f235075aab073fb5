#pragma once

#include <QColor>
#include <QObject>
#include <qqmlregistration.h>

namespace telvio {

// A focused control gets a white overlay and a white line inside its outline.
struct EstiloFoco {
    QColor overlay;
    QColor borda;
    qreal larguraBorda = 0;
};

// The one visual theme of the program: dark, gold primary, white focus marks.
struct TemaTelvio {
    QColor primaria;
    QColor sobrePrimaria;
    QColor secundaria;
    QColor sobreSecundaria;
    QColor erro;
    QColor sobreErro;
    QColor superficie;
    QColor sobreSuperficie;
    QColor fundo;
    QColor sobreFundo;
    QColor fundoPagina;
    QColor corFoco;
    QColor preenchimentoCampo;
    QColor dica;
    QColor marcaFoco;
    // Dialogs, cards and the places a picture has yet to fill.
    QColor superficieElevada;
    // The side menu and the windows and side panels of TV dialogs.
    QColor fundoPainel;
    // Secondary text over the page: details, inactive menu entries.
    QColor sobreSuperficieSuave;
    // Text and icons on the white of a highlighted row or a white card, and
    // their secondary text.
    QColor sobreClaro;
    QColor dicaSobreClaro;
    // Progress tracks: on TV rows, over pictures and on the player; a switch
    // that is off.
    QColor trilho;
    QColor trilhoClaro;
    QColor trilhoDesligado;
    // White over the dark: a control under the pointer, a pressed one, a
    // chosen one (also a disabled filled button).
    QColor overlayPassagem;
    QColor overlayPressao;
    QColor overlayEscolha;
    // A TV control without the focus.
    QColor fundoControleTv;
    // The dim barrier behind a dialog and under a caption; the darker one of
    // TV dialogs; the shade under the player's bars and over a picture's badge.
    QColor barreira;
    QColor barreiraTv;
    QColor sombra;
    // The player's floating panels and cards (used a little translucent) and
    // their outline.
    QColor fundoPlayer;
    QColor bordaPlayer;
    // The player's skip pill under the pointer and the dark of its tooltips.
    QColor fundoPlayerPassagem;
    QColor fundoDicaPlayer;
    // Icons and letters drawn straight over a picture or a coloured tile.
    QColor sobreImagem;
    // The light behind a QR code: a scanner reads dark modules on white.
    QColor fundoQr;
    // The drop shadow that keeps a text readable over any picture.
    QColor sombraTexto;
    // Behind the video: black, as a picture's letterbox is.
    QColor fundoVideo;

    // Text and outlined buttons, icon buttons; merged into filled buttons.
    EstiloFoco estiloFoco;

    // Filled buttons.
    qreal botaoPaddingHorizontal = 0;
    qreal botaoPaddingVertical = 0;
    int botaoPeso = 0;
    // What the filled style sets itself and so keeps over the focus style.
    QColor botaoOverlayFoco;

    // Text fields.
    qreal campoRaio = 0;
    qreal campoLinhaFoco = 0;

    // Chips.
    QColor chipBorda;
    qreal chipLarguraBorda = 0;
};

TemaTelvio buildTelvioTheme();

// A profile's colour: its avatar number picks one of twelve, so a profile looks
// the same in the chooser and in the menus. Negative numbers wrap too.
QColor corDoPerfil(int avatar);

// The theme for the views: `Tema.primaria` and the rest.
class TemaQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Tema)
    QML_SINGLETON
    Q_PROPERTY(QColor primaria READ primaria CONSTANT)
    Q_PROPERTY(QColor sobrePrimaria READ sobrePrimaria CONSTANT)
    Q_PROPERTY(QColor secundaria READ secundaria CONSTANT)
    Q_PROPERTY(QColor sobreSecundaria READ sobreSecundaria CONSTANT)
    Q_PROPERTY(QColor erro READ erro CONSTANT)
    Q_PROPERTY(QColor sobreErro READ sobreErro CONSTANT)
    Q_PROPERTY(QColor superficie READ superficie CONSTANT)
    Q_PROPERTY(QColor sobreSuperficie READ sobreSuperficie CONSTANT)
    Q_PROPERTY(QColor fundoVideo READ fundoVideo CONSTANT)
    Q_PROPERTY(QColor fundo READ fundo CONSTANT)
    Q_PROPERTY(QColor sobreFundo READ sobreFundo CONSTANT)
    Q_PROPERTY(QColor fundoPagina READ fundoPagina CONSTANT)
    Q_PROPERTY(QColor corFoco READ corFoco CONSTANT)
    Q_PROPERTY(QColor preenchimentoCampo READ preenchimentoCampo CONSTANT)
    Q_PROPERTY(QColor dica READ dica CONSTANT)
    Q_PROPERTY(QColor marcaFoco READ marcaFoco CONSTANT)
    Q_PROPERTY(QColor superficieElevada READ superficieElevada CONSTANT)
    Q_PROPERTY(QColor fundoPainel READ fundoPainel CONSTANT)
    Q_PROPERTY(QColor sobreSuperficieSuave READ sobreSuperficieSuave CONSTANT)
    Q_PROPERTY(QColor sobreClaro READ sobreClaro CONSTANT)
    Q_PROPERTY(QColor dicaSobreClaro READ dicaSobreClaro CONSTANT)
    Q_PROPERTY(QColor trilho READ trilho CONSTANT)
    Q_PROPERTY(QColor trilhoClaro READ trilhoClaro CONSTANT)
    Q_PROPERTY(QColor trilhoDesligado READ trilhoDesligado CONSTANT)
    Q_PROPERTY(QColor overlayPassagem READ overlayPassagem CONSTANT)
    Q_PROPERTY(QColor overlayPressao READ overlayPressao CONSTANT)
    Q_PROPERTY(QColor overlayEscolha READ overlayEscolha CONSTANT)
    Q_PROPERTY(QColor fundoControleTv READ fundoControleTv CONSTANT)
    Q_PROPERTY(QColor barreira READ barreira CONSTANT)
    Q_PROPERTY(QColor barreiraTv READ barreiraTv CONSTANT)
    Q_PROPERTY(QColor sombra READ sombra CONSTANT)
    Q_PROPERTY(QColor fundoPlayer READ fundoPlayer CONSTANT)
    Q_PROPERTY(QColor bordaPlayer READ bordaPlayer CONSTANT)
    Q_PROPERTY(QColor fundoPlayerPassagem READ fundoPlayerPassagem CONSTANT)
    Q_PROPERTY(QColor fundoDicaPlayer READ fundoDicaPlayer CONSTANT)
    Q_PROPERTY(QColor sobreImagem READ sobreImagem CONSTANT)
    Q_PROPERTY(QColor fundoQr READ fundoQr CONSTANT)
    Q_PROPERTY(QColor sombraTexto READ sombraTexto CONSTANT)
    Q_PROPERTY(QColor overlayFoco READ overlayFoco CONSTANT)
    Q_PROPERTY(QColor bordaFoco READ bordaFoco CONSTANT)
    Q_PROPERTY(qreal larguraBordaFoco READ larguraBordaFoco CONSTANT)
    Q_PROPERTY(qreal botaoPaddingHorizontal READ botaoPaddingHorizontal CONSTANT)
    Q_PROPERTY(qreal botaoPaddingVertical READ botaoPaddingVertical CONSTANT)
    Q_PROPERTY(int botaoPeso READ botaoPeso CONSTANT)
    Q_PROPERTY(QColor botaoOverlayFoco READ botaoOverlayFoco CONSTANT)
    Q_PROPERTY(qreal campoRaio READ campoRaio CONSTANT)
    Q_PROPERTY(qreal campoLinhaFoco READ campoLinhaFoco CONSTANT)
    Q_PROPERTY(QColor chipBorda READ chipBorda CONSTANT)
    Q_PROPERTY(qreal chipLarguraBorda READ chipLarguraBorda CONSTANT)
public:
    explicit TemaQml(QObject* parent = nullptr) : QObject(parent), t(buildTelvioTheme()) {}

    QColor primaria() const { return t.primaria; }
    QColor sobrePrimaria() const { return t.sobrePrimaria; }
    QColor secundaria() const { return t.secundaria; }
    QColor sobreSecundaria() const { return t.sobreSecundaria; }
    QColor erro() const { return t.erro; }
    QColor sobreErro() const { return t.sobreErro; }
    QColor superficie() const { return t.superficie; }
    QColor sobreSuperficie() const { return t.sobreSuperficie; }
    QColor fundoVideo() const { return t.fundoVideo; }
    QColor fundo() const { return t.fundo; }
    QColor sobreFundo() const { return t.sobreFundo; }
    QColor fundoPagina() const { return t.fundoPagina; }
    QColor corFoco() const { return t.corFoco; }
    QColor preenchimentoCampo() const { return t.preenchimentoCampo; }
    QColor dica() const { return t.dica; }
    QColor marcaFoco() const { return t.marcaFoco; }
    QColor superficieElevada() const { return t.superficieElevada; }
    QColor fundoPainel() const { return t.fundoPainel; }
    QColor sobreSuperficieSuave() const { return t.sobreSuperficieSuave; }
    QColor sobreClaro() const { return t.sobreClaro; }
    QColor dicaSobreClaro() const { return t.dicaSobreClaro; }
    QColor trilho() const { return t.trilho; }
    QColor trilhoClaro() const { return t.trilhoClaro; }
    QColor trilhoDesligado() const { return t.trilhoDesligado; }
    QColor overlayPassagem() const { return t.overlayPassagem; }
    QColor overlayPressao() const { return t.overlayPressao; }
    QColor overlayEscolha() const { return t.overlayEscolha; }
    QColor fundoControleTv() const { return t.fundoControleTv; }
    QColor barreira() const { return t.barreira; }
    QColor barreiraTv() const { return t.barreiraTv; }
    QColor sombra() const { return t.sombra; }
    QColor fundoPlayer() const { return t.fundoPlayer; }
    QColor bordaPlayer() const { return t.bordaPlayer; }
    QColor fundoPlayerPassagem() const { return t.fundoPlayerPassagem; }
    QColor fundoDicaPlayer() const { return t.fundoDicaPlayer; }
    QColor sobreImagem() const { return t.sobreImagem; }
    QColor fundoQr() const { return t.fundoQr; }
    QColor sombraTexto() const { return t.sombraTexto; }
    QColor overlayFoco() const { return t.estiloFoco.overlay; }
    QColor bordaFoco() const { return t.estiloFoco.borda; }
    qreal larguraBordaFoco() const { return t.estiloFoco.larguraBorda; }
    qreal botaoPaddingHorizontal() const { return t.botaoPaddingHorizontal; }
    qreal botaoPaddingVertical() const { return t.botaoPaddingVertical; }
    int botaoPeso() const { return t.botaoPeso; }
    QColor botaoOverlayFoco() const { return t.botaoOverlayFoco; }
    qreal campoRaio() const { return t.campoRaio; }
    qreal campoLinhaFoco() const { return t.campoLinhaFoco; }
    QColor chipBorda() const { return t.chipBorda; }
    qreal chipLarguraBorda() const { return t.chipLarguraBorda; }
    Q_INVOKABLE QColor corPerfil(int avatar) const { return corDoPerfil(avatar); }
    // One of the theme's colours at another opacity (0 to 1), for fades and tints.
    Q_INVOKABLE QColor comAlfa(const QColor& cor, qreal alfa) const;

private:
    TemaTelvio t;
};

} // namespace telvio
