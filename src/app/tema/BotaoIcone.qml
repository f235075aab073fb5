import QtQuick
import Telvio

// Icon button: a round 40 × 40 target around an icon (an image address) or,
// without one, a single glyph of text.
BotaoBase {
    id: botao
    property url fonteIcone: ""
    property real ladoIcone: 24

    corTexto: Tema.sobreSuperficie
    padding: 8
    raio: Math.min(width, height) / 2

    contentItem: Item {
        implicitWidth: botao.ladoIcone
        implicitHeight: botao.ladoIcone
        Image {
            anchors.centerIn: parent
            width: botao.ladoIcone
            height: botao.ladoIcone
            source: botao.fonteIcone
            sourceSize: Qt.size(width, height)
            visible: botao.fonteIcone.toString() !== ""
        }
        TextoSimples {
            anchors.centerIn: parent
            visible: botao.fonteIcone.toString() === ""
            text: botao.text
            font.pixelSize: botao.ladoIcone * 0.8
            color: botao.corTexto
        }
    }

    background: Rectangle {
        implicitWidth: 40
        implicitHeight: 40
        radius: botao.raio
        color: botao.down ? Tema.overlayPressao : (botao.hovered ? Tema.overlayPassagem : "transparent")
        MarcaFoco {
            ativo: botao.visualFocus || botao.activeFocus
            raio: botao.raio
        }
    }
}
