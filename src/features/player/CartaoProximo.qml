import QtQuick
import Telvio
import Telvio.Player

// The next-episode card of the countdown after the end of the video.
Rectangle {
    id: cartao
    required property PlayerScreenState estado

    width: 320
    implicitHeight: coluna.implicitHeight + 32
    radius: 12
    color: Tema.comAlfa(Tema.fundoPlayer, 0.95)
    border.color: Tema.bordaPlayer

    Column {
        id: coluna
        anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
        spacing: 8
        TextoSimples {
            objectName: "textoContagem"
            text: "Próximo episódio em " + cartao.estado.contagem + "…"
            font.pixelSize: 13
            color: Tema.primaria
        }
        TextoSimples {
            width: parent.width
            text: cartao.estado.proximoRotulo
            font.pixelSize: 16
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Row {
            spacing: 8
            BotaoPreenchido {
                objectName: "assistirAgora"
                focusPolicy: Qt.NoFocus
                leftPadding: 16
                rightPadding: 16
                text: "▶  ASSISTIR AGORA"
                onClicked: cartao.estado.tocarProximo()
            }
            BotaoTexto {
                objectName: "cancelarContagem"
                focusPolicy: Qt.NoFocus
                text: "CANCELAR"
                onClicked: cartao.estado.cancelarContagem()
            }
        }
    }
}
