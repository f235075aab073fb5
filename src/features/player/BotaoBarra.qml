import QtQuick
import Telvio

// A button of the player's bars: an icon or a short text, gold while what it
// opens is shown. It never takes the keyboard focus, so the player's keys
// stay with the video.
BotaoBase {
    id: botao
    property string icone: ""
    property bool ativo: false

    focusPolicy: Qt.NoFocus
    padding: 8
    corTexto: botao.ativo ? Tema.primaria : Tema.sobreSuperficie

    contentItem: Item {
        implicitWidth: botao.icone !== "" ? 24 : rotulo.implicitWidth
        implicitHeight: 24
        Icone {
            anchors.centerIn: parent
            visible: botao.icone !== ""
            nome: botao.icone
            color: botao.corTexto
        }
        TextoSimples {
            id: rotulo
            anchors.centerIn: parent
            visible: botao.icone === ""
            text: botao.text
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: botao.corTexto
        }
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: height / 2
        color: botao.down ? Qt.rgba(1, 1, 1, 0.14) : (botao.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent")
    }
}
