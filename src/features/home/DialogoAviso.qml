import QtQuick
import Telvio

// The whole notice on the desktop.
JanelaDesktop {
    id: janela
    objectName: "dialogoAviso"
    property string mensagem
    titulo: "Aviso"
    largura: 420

    TextoSimples {
        width: parent.width
        text: janela.mensagem
        wrapMode: Text.Wrap
        font.pixelSize: 14
    }
    acoes: BotaoPreenchido {
        objectName: "ok"
        text: "OK"
        focus: true
        Component.onCompleted: forceActiveFocus()
        onClicked: janela.responder(true)
    }
}
