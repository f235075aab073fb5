import QtQuick
import Telvio

// Draws the current transient notice at the bottom of the window, over every
// page. It never takes the focus or the pointer.
Item {
    id: camada
    enabled: false

    Rectangle {
        id: barra
        objectName: "avisoAtual"
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(camada.width - 48, Math.max(320, texto.implicitWidth + 32))
        height: texto.implicitHeight + 28
        radius: 4
        color: Tema.sobreSuperficie
        visible: Avisos.visivel
        opacity: Avisos.visivel ? 1 : 0

        TextoSimples {
            id: texto
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            text: Avisos.texto
            color: Tema.superficie
            font.pixelSize: 14
        }
    }
}
