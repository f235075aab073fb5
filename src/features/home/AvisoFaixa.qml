import QtQuick
import Telvio

// The backend's notice across the top; a click shows all of it.
Item {
    id: faixa
    objectName: "avisoFaixa"
    property bool alerta: true
    property string mensagem: ""
    // A click: the home shows the whole message.
    signal aberto()
    readonly property color nivel: alerta ? Tema.primaria : Tema.dica

    implicitHeight: 64
    height: 64

    Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        color: Tema.comAlfa(faixa.nivel, 0.15)

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            color: Tema.comAlfa(faixa.nivel, 0.40)
        }
        Row {
            y: (parent.height - height) / 2
            x: 12
            width: parent.width - 24
            spacing: 10
            Icone {
                anchors.verticalCenter: parent.verticalCenter
                nome: faixa.alerta ? "warning" : "info"
                tamanho: 20
                color: faixa.nivel
            }
            TextoSimples {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 30
                text: faixa.mensagem
                font.pixelSize: 13
                lineHeight: 1.3
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
        }
        MouseArea {
            anchors.fill: parent
            onClicked: faixa.aberto()
        }
    }
}
