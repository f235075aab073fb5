import QtQuick
import Telvio

// Asks before a download is deleted: true only for "EXCLUIR".
Modal {
    id: dialogo
    objectName: "DialogoExcluir"
    property string titulo: ""

    Rectangle {
        width: 420
        height: caixa.implicitHeight + 48
        radius: 12
        color: Tema.superficieElevada
        Column {
            id: caixa
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 20
            TextoSimples {
                objectName: "tituloExcluir"
                width: parent.width
                wrapMode: Text.Wrap
                text: dialogo.titulo
                font.pixelSize: 18
                font.weight: Font.Bold
            }
            Row {
                anchors.right: parent.right
                spacing: 8
                BotaoTexto {
                    objectName: "cancelar"
                    text: "CANCELAR"
                    focus: true
                    onClicked: dialogo.responder(false)
                    Component.onCompleted: forceActiveFocus()
                }
                BotaoPreenchido {
                    objectName: "excluir"
                    text: "EXCLUIR"
                    onClicked: dialogo.responder(true)
                }
            }
        }
    }
}
