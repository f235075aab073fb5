import QtQuick
import Telvio
import Telvio.Player

// After two automatic episodes in a row: asks before going on. Its first
// button holds the keyboard focus, so Space and Enter press it.
FocusScope {
    id: camada
    required property PlayerScreenState estado

    Rectangle {
        anchors.fill: parent
        color: Tema.comAlfa(Tema.barreira, 0.78)
    }
    MouseArea { anchors.fill: parent }

    Column {
        anchors.centerIn: parent
        spacing: 16
        TextoSimples {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ainda está assistindo?"
            font.pixelSize: 28
            font.weight: Font.Bold
        }
        TextoSimples {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: camada.estado.temProximo
            text: "Próximo: " + camada.estado.proximoRotulo
            font.pixelSize: 16
            opacity: 0.8
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            BotaoPreenchido {
                objectName: "continuarAssistindo"
                focus: true
                text: "▶  CONTINUAR ASSISTINDO"
                onClicked: camada.estado.continuarAssistindo()
            }
            BotaoTexto {
                objectName: "sairAindaAssistindo"
                text: "SAIR"
                onClicked: camada.estado.sair()
            }
        }
    }
}
