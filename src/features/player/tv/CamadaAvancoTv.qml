import QtQuick
import Telvio
import Telvio.Player

// The pending seek target, large, while it is not yet sent to the player:
// how far it is from the position, where it lands, and how to go faster or
// confirm. Without the overlay the picture darkens and a bar of its own shows
// where the target lies.
Item {
    id: camada
    objectName: "camadaAvancoTv"
    required property TvPlayerScreenState estado
    readonly property bool paraTras: estado.busca.alvoSeekMs < estado.posicaoMs
    readonly property bool semOverlay: !estado.overlayVisivel

    Rectangle {
        objectName: "sombraAvancoTv"
        anchors.fill: parent
        visible: camada.semOverlay
        gradient: Gradient {
            GradientStop { position: 0; color: Tema.comAlfa(Tema.sombra, 0.1) }
            GradientStop { position: 0.55; color: Tema.comAlfa(Tema.sombra, 0.1) }
            GradientStop { position: 1; color: Tema.comAlfa(Tema.sombra, 0.85) }
        }
    }

    Column {
        id: centro
        anchors.horizontalCenter: parent.horizontalCenter
        // A quarter of the way from the middle to the top.
        y: (camada.height - height) / 2 * 0.75
        spacing: 4

        TextoSimples {
            objectName: "deltaAvancoTv"
            anchors.horizontalCenter: parent.horizontalCenter
            text: camada.estado.busca.rotuloDelta
            font.pixelSize: 24
            font.weight: Font.Bold
            color: Tema.primaria
            style: Text.Raised
            styleColor: Tema.sombra
        }
        TextoSimples {
            objectName: "alvoAvancoTv"
            anchors.horizontalCenter: parent.horizontalCenter
            text: camada.estado.tempo(camada.estado.busca.alvoSeekMs)
            font.pixelSize: 72
            font.weight: Font.ExtraBold
            color: Tema.sobreFundo
            style: Text.Raised
            styleColor: Tema.sombra
        }
        TextoSimples {
            objectName: "dicaAvancoTv"
            anchors.horizontalCenter: parent.horizontalCenter
            text: camada.paraTras ? "Segure ← para acelerar · OK confirma" : "Segure → para acelerar · OK confirma"
            font.pixelSize: 14
            color: Tema.sobreSuperficieSuave
            style: Text.Raised
            styleColor: Tema.sombra
        }
    }

    Column {
        objectName: "barraAvancoTv"
        visible: camada.semOverlay
        x: 40
        width: camada.width - 2 * x
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 40
        spacing: 10
        LinhaTempoTv {
            width: parent.width
            estado: camada.estado
        }
        TvBarraProgresso {
            width: parent.width
            posicao: camada.estado.posicaoMs
            duracao: camada.estado.duracaoMs
            alvo: camada.estado.busca.alvoSeekMs
        }
    }
}
