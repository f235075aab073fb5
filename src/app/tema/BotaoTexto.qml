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
        color: botao.down ? Qt.rgba(1, 1, 1, 0.10) : (botao.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent")
        MarcaFoco {
            ativo: botao.visualFocus || botao.activeFocus
            raio: botao.raio
        }
    }
}
