import QtQuick
import Telvio

// Text button: gold label, no fill; the focus style is its whole own style.
BotaoBase {
    id: botao
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10

    background: Rectangle {
        implicitHeight: 40
        radius: botao.raio
        color: botao.down ? Tema.overlayPressao : (botao.hovered ? Tema.overlayPassagem : "transparent")
        MarcaFoco {
            ativo: botao.visualFocus || botao.activeFocus
            raio: botao.raio
        }
    }
}
