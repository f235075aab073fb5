import QtQuick
import Telvio
import Telvio.Auth

// The account's page as a QR code for a phone. A tap outside does not close
// it; "FECHAR", Escape and back do.
Modal {
    id: dialogo
    objectName: "DialogoPainel"
    // A signed address: it goes to the QR code only.
    property string url

    dispensavel: false
    Keys.onEscapePressed: dialogo.responder(undefined)
    onVoltaRecusada: dialogo.responder(undefined)

    Rectangle {
        width: 420 + 48
        height: corpo.implicitHeight + 48
        radius: 16
        color: Tema.superficieElevada

        Column {
            id: corpo
            x: 24
            y: 24
            width: 420
            spacing: 16

            TextoSimples {
                text: "Abrir painel"
                font.pixelSize: 22
                font.weight: Font.Bold
            }
            TextoSimples {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Aponte a câmera do celular para o código:"
            }
            QrNoCartao {
                anchors.horizontalCenter: parent.horizontalCenter
                lado: 230
                margem: 12
                conteudo: dialogo.url
            }
            TextoSimples {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Abre direto na sua conta. Vale por 10 minutos."
                color: Tema.dica
                font.pixelSize: 12
            }
            BotaoPreenchido {
                objectName: "fechar"
                anchors.right: parent.right
                text: "FECHAR"
                focus: true
                onClicked: dialogo.responder(undefined)
            }
        }
    }
}
