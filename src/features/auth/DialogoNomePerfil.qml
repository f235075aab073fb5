import QtQuick
import Telvio
import Telvio.Auth
import Telvio.Catalog

// The name of a new or renamed profile; closes with the text without
// surrounding white space, or with none.
DialogoTv {
    id: d
    property string inicial

    CampoTv {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 360
        focus: true
        CampoPilula {
            id: campo
            objectName: "campoNome"
            width: 360
            focus: true
            placeholderText: "Nome do perfil"
            maximumLength: 20
            font.pixelSize: 18
            inputMethodHints: Qt.ImhNoPredictiveText
            EnterKey.type: Qt.EnterKeyDone
            text: d.inicial
            onAccepted: d.painel.responder(campo.text.trim())
        }
    }
    botoes: [
        BotaoDialogoTv {
            objectName: "cancelar"
            text: "Cancelar"
            onClicked: d.painel.responder(undefined)
        },
        BotaoDialogoTv {
            objectName: "salvar"
            text: "Salvar"
            primario: true
            onClicked: d.painel.responder(campo.text.trim())
        }
    ]
}
