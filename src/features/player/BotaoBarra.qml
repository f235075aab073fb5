import QtQuick
import Telvio

// A button of the player's bars: an icon or a short text, gold while what it
// opens is shown. Tab reaches it, a click does not take the focus to it, and
// its keys go first to `teclas` (the player's own keys), so Space still
// pauses and the arrows still seek while it has the focus; Return presses it.
BotaoBase {
    id: botao
    property string icone: ""
    property bool ativo: false
    // With an icon the text is only the button's name, unless this is set.
    property bool mostrarTexto: icone === ""
    property Item teclas: null

    focusPolicy: Qt.TabFocus
    Keys.forwardTo: teclas ? [teclas] : []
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
        color: botao.down ? Tema.comAlfa(Tema.overlayPressao, 0.14) : (botao.hovered ? Tema.overlayPassagem : "transparent")
        MarcaFoco {
            ativo: botao.activeFocus
            raio: height / 2
        }
    }
}
