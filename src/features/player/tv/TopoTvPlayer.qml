import QtQuick
import Telvio
import Telvio.Player

// The overlay's top bar: the title and, for an episode, which one it is, over
// a shade that keeps them legible on a bright picture. It takes no pointer.
Item {
    id: topo
    objectName: "topoTvPlayer"
    required property TvPlayerScreenState estado

    implicitHeight: coluna.implicitHeight + 2 * coluna.y + 40
    height: implicitHeight
    // Where the texts end; the shade runs on below them.
    readonly property real fimDoTexto: coluna.y + coluna.implicitHeight

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Tema.comAlfa(Tema.sombra, 0.8) }
            GradientStop { position: 1; color: Tema.comAlfa(Tema.sombra, 0) }
        }
    }

    Column {
        id: coluna
        x: 40
        y: 30
        width: topo.width - 2 * x
        spacing: 6
        TituloTvPlayer {
            width: parent.width
            estado: topo.estado
        }
        TextoSimples {
            objectName: "linhaTopoTv"
            width: parent.width
            visible: text !== ""
            text: topo.estado.linhaTopo
            font.pixelSize: 15
            color: Tema.sobreSuperficieSuave
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
}
