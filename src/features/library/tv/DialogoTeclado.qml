import QtQuick
import Telvio
import Telvio.Catalog

// A real text field for the TV's own keyboard or voice: every change goes to
// the search at once; "PRONTO" or the action key closes it.
Modal {
    id: dialogo
    objectName: "DialogoTeclado"
    property string texto: ""
    // The search state: its `definir` gets the whole text after every change.
    property QtObject alvo
    corBarreira: Tema.barreiraTv

    Rectangle {
        width: caixa.implicitWidth + 48
        height: caixa.implicitHeight + 48
        radius: 12
        color: Tema.superficieElevada
        Column {
            id: caixa
            anchors.centerIn: parent
            spacing: 8
            TextoSimples {
                text: "Voz ou teclado da TV"
                font.pixelSize: 20
                font.weight: Font.ExtraBold
            }
            // The remote's Down leaves the field for "PRONTO".
            CampoTv {
                width: 380
                focus: true
                CampoTexto {
                    id: campo
                    objectName: "campoTeclado"
                    width: 380
                    text: dialogo.texto
                    placeholderText: "Fale ou digite o título ou ator"
                    leftPadding: 36
                    focus: true
                    EnterKey.type: Qt.EnterKeySearch
                    Icone { x: 8; anchors.verticalCenter: parent.verticalCenter; nome: "mic"; tamanho: 20; color: Tema.dica }
                    onTextEdited: if (dialogo.alvo) dialogo.alvo.definir(text)
                    onAccepted: dialogo.responder(true)
                    Component.onCompleted: forceActiveFocus()
                    // The search keeps 40 characters: the field shows what it kept.
                    Connections {
                        target: dialogo.alvo
                        function onTextoMudou() {
                            if (campo.text !== dialogo.alvo.texto)
                                campo.text = dialogo.alvo.texto
                        }
                    }
                }
            }
            TextoSimples {
                width: 380
                wrapMode: Text.Wrap
                text: "Para falar, use o microfone do teclado da TV ou do controle."
                color: Tema.dica
                font.pixelSize: 12
            }
            BotaoDialogoTv {
                objectName: "pronto"
                anchors.right: parent.right
                text: "PRONTO"
                onClicked: dialogo.responder(true)
            }
        }
    }
}
