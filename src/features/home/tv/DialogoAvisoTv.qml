import QtQuick
import Telvio

// The whole notice on TV.
DialogoTv {
    id: dialogo
    objectName: "dialogoAvisoTv"
    property string mensagem
    titulo: "Aviso"

    TextoSimples {
        width: parent.width
        text: dialogo.mensagem
        font.pixelSize: 15
        lineHeight: 1.45
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 8
        elide: Text.ElideRight
    }
    botoes: BotaoDialogoTv {
        objectName: "ok"
        text: "OK"
        primario: true
        largura: 150
        focus: true
        Component.onCompleted: forceActiveFocus()
        onClicked: if (dialogo.painel) dialogo.painel.responder(true)
    }
}
