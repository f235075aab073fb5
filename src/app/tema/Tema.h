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
    Q_PROPERTY(QColor fundo READ fundo CONSTANT)
    Q_PROPERTY(QColor sobreFundo READ sobreFundo CONSTANT)
    Q_PROPERTY(QColor fundoPagina READ fundoPagina CONSTANT)
    Q_PROPERTY(QColor corFoco READ corFoco CONSTANT)
    Q_PROPERTY(QColor preenchimentoCampo READ preenchimentoCampo CONSTANT)
    Q_PROPERTY(QColor dica READ dica CONSTANT)
    Q_PROPERTY(QColor marcaFoco READ marcaFoco CONSTANT)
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
    QColor fundo() const { return t.fundo; }
    QColor sobreFundo() const { return t.sobreFundo; }
    QColor fundoPagina() const { return t.fundoPagina; }
    QColor corFoco() const { return t.corFoco; }
    QColor preenchimentoCampo() const { return t.preenchimentoCampo; }
    QColor dica() const { return t.dica; }
    QColor marcaFoco() const { return t.marcaFoco; }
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

private:
    TemaTelvio t;
};

} // namespace telvio
