import QtQuick
import Telvio

// Outlined button: gold label inside a thin grey outline; focused, the white
// line of the focus style replaces the outline.
BotaoBase {
    id: botao
    leftPadding: 24
    rightPadding: 24
    topPadding: 10
    bottomPadding: 10

    background: Rectangle {
        implicitHeight: 40
        radius: botao.raio
        color: botao.down ? Tema.overlayPressao : (botao.hovered ? Tema.overlayPassagem : "transparent")
        border.width: (botao.visualFocus || botao.activeFocus) ? 0 : 1
        border.color: Tema.dica
        MarcaFoco {
            ativo: botao.visualFocus || botao.activeFocus
            raio: botao.raio
        }
    }
}
