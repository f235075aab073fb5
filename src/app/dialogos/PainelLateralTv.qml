import QtQuick
import Telvio

// The side panel: a dialog page at the right edge, dark and rounded, with a
// title over its content. Its content fills the width and is given
// its implicit height, cut to the room left below the title, where a taller
// content scrolls.
Modal {
    id: painel
    posicao: "direita"
    corBarreira: Tema.barreira
    rotuloBarreira: titulo
    property string titulo
    property real largura: 360
    default property alias corpo: corpo.data
    readonly property real alturaMaxima: height - 36
    readonly property real alturaCorpo: Math.max(0, alturaMaxima - corpo.y - 14)

    Rectangle {
        objectName: "superficiePainel"
        width: painel.largura
        height: Math.min(painel.alturaMaxima, corpo.y + corpo.height + 14)
        radius: 18
        color: Tema.comAlfa(Tema.fundoPainel, 0.95)
        clip: true

        TextoSimples {
            id: tituloPainel
            x: 14 + 10
            y: 22
            width: parent.width - 2 * (14 + 10)
            text: painel.titulo
            color: Tema.sobreSuperficie
            font.pixelSize: 17
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item {
            id: corpo
            x: 14
            y: tituloPainel.y + tituloPainel.height + 14
            width: parent.width - 28
            height: Math.min(painel.alturaCorpo, implicitCorpo)
            readonly property real implicitCorpo: {
                var h = 0
                for (var i = 0; i < children.length; ++i)
                    h = Math.max(h, children[i].implicitHeight)
                return h
            }
        }
    }
}
