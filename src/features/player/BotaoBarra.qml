import QtQuick
import Telvio

// A button of the player's bars: an icon or a short text, gold while what it
// opens is shown. It never takes the keyboard focus, so the player's keys
// stay with the video.
BotaoBase {
    id: botao
    property string icone: ""
    property bool ativo: false
    // With an icon the text is only the button's name, unless this is set.
    property bool mostrarTexto: icone === ""

    focusPolicy: Qt.NoFocus
    padding: 8
    corTexto: botao.ativo ? Tema.primaria : Tema.sobreSuperficie

    contentItem: Row {
        spacing: 6
        Icone {
            anchors.verticalCenter: parent.verticalCenter
            visible: botao.icone !== ""
            nome: botao.icone
            color: botao.corTexto
        }
        TextoSimples {
            anchors.verticalCenter: parent.verticalCenter
            visible: botao.text !== "" && botao.mostrarTexto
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
        color: botao.down ? Qt.rgba(1, 1, 1, 0.14) : (botao.hovered ? Tema.overlayPassagem : "transparent")
    }
}
