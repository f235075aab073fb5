import QtQuick
import Telvio
import Telvio.Player

// The desktop player page: the picture with our subtitles, and in place of it
// a message with a way back when the stream cannot play. The controls and
// overlays are drawn over it.
Pagina {
    id: pagina
    objectName: "PlayerScreen"

    readonly property alias estado: estado
    readonly property alias superficie: superficie

    PlayerScreenState {
        id: estado
        navegacao: pagina.navegacao
    }

    SuperficieVideo {
        id: superficie
        objectName: "superficie"
        anchors.fill: parent
        motor: estado.motor
        corLegenda: estado.corLegenda
        escalaLegenda: estado.escalaLegenda
        visible: estado.erro === ""
    }

    Rectangle {
        objectName: "estadoErro"
        anchors.fill: parent
        color: "black"
        visible: estado.erro !== ""

        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 64, 560)
            spacing: 24

            TextoSimples {
                objectName: "mensagemErro"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: estado.erro
                font.pixelSize: 20
            }
            BotaoPreenchido {
                objectName: "botaoVoltar"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Voltar"
                focus: visible
                onClicked: pagina.fechar()
            }
        }
    }
}
