import QtQuick
import Telvio
import Qt5Compat.GraphicalEffects

// The current subtitle as libmpv reports it, drawn by us. The text comes from
// the file, so it is shown as plain text: markup in it stays visible as written.
Item {
    id: raiz

    property string texto: ""
    property color cor: Tema.sobreFundo
    property real escala: 1.0

    implicitHeight: rotulo.implicitHeight
    visible: texto.length > 0

    Item {
        id: sombreado
        anchors.fill: parent
        layer.enabled: true
        layer.effect: DropShadow {
            horizontalOffset: 0
            verticalOffset: 0
            radius: 8
            samples: 17
            color: Tema.barreira
            transparentBorder: true
        }

        Text {
            id: rotulo
            objectName: "textoLegenda"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: raiz.texto
            textFormat: Text.PlainText
            color: raiz.cor
            font.pixelSize: 40 * raiz.escala
            font.weight: 600
            lineHeight: 1.4
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            layer.enabled: true
            layer.effect: DropShadow {
                horizontalOffset: 1
                verticalOffset: 1
                radius: 4
                samples: 9
                color: Tema.sombraTexto
                transparentBorder: true
            }
        }
    }
}
