import QtQuick
import Telvio

// Filled button: gold, dark bold label. Its own overlay (from its label
// colour) wins over the white one of the focus style; the white line stays.
BotaoBase {
    id: botao
    corTexto: Tema.sobrePrimaria
    pesoTexto: Tema.botaoPeso
    leftPadding: Tema.botaoPaddingHorizontal
    rightPadding: Tema.botaoPaddingHorizontal
    topPadding: Tema.botaoPaddingVertical
    bottomPadding: Tema.botaoPaddingVertical

    background: Rectangle {
        implicitHeight: 40
        radius: botao.raio
        color: botao.enabled ? Tema.primaria : Tema.overlayEscolha
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Tema.sobrePrimaria
            opacity: botao.down ? 0.10 : (botao.hovered ? 0.08 : 0)
        }
        MarcaFoco {
            ativo: botao.visualFocus || botao.activeFocus
            raio: botao.raio
            overlay: Tema.botaoOverlayFoco
        }
    }
}
