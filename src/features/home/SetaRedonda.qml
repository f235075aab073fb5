import QtQuick
import Telvio

// A round arrow button over a row or the carousel.
BotaoBase {
    id: seta
    property string icone: "chevron_right"
    width: 46
    height: 46
    padding: 0
    focusPolicy: Qt.NoFocus
    background: Rectangle {
        radius: 23
        color: Qt.rgba(0, 0, 0, 0.6)
    }
    contentItem: Item {
        Icone {
            anchors.centerIn: parent
            nome: seta.icone
            tamanho: 30
            color: "white"
        }
    }
}
