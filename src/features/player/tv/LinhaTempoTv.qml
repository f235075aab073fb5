import QtQuick
import Telvio
import Telvio.Player

// The position at the left and what is left of the video at the right.
Item {
    id: linha
    required property TvPlayerScreenState estado

    implicitHeight: decorrido.implicitHeight
    height: implicitHeight

    TextoSimples {
        id: decorrido
        objectName: "decorridoTv"
        anchors.left: parent.left
        text: linha.estado.tempo(linha.estado.posicaoMs)
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Tema.sobreFundo
    }
    TextoSimples {
        objectName: "restanteTv"
        anchors.right: parent.right
        text: "−" + linha.estado.tempo(Math.max(0, linha.estado.duracaoMs - linha.estado.posicaoMs))
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Tema.sobreFundo
    }
}
