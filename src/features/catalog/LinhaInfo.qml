import QtQuick
import Telvio
import Telvio.Catalog

// One line of the media information: a gold label, the value at the right,
// wrapping; light while it has the focus, so Up and Down can read long lists.
FocusScope {
    id: linha
    property string rotulo
    property string valor
    readonly property bool focado: activeFocus

    activeFocusOnTab: true
    implicitHeight: Math.max(textoRotulo.implicitHeight, textoValor.implicitHeight) + 16

    Rectangle {
        objectName: "fundoLinha"
        anchors.fill: parent
        radius: 18
        color: linha.focado ? Tema.sobreSuperficie : "transparent"
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    TextoSimples {
        id: textoRotulo
        objectName: "rotulo"
        x: 12
        y: 8
        width: 110
        text: linha.rotulo
        color: linha.focado ? Tema.sobreClaro : Tema.primaria
        font.pixelSize: 13
        font.weight: Font.Bold
        wrapMode: Text.Wrap
        Behavior on color { ColorAnimation { duration: 120 } }
    }
    TextoSimples {
        id: textoValor
        objectName: "valor"
        x: textoRotulo.x + textoRotulo.width + 10
        y: 8
        width: linha.width - x - 12
        text: linha.valor
        horizontalAlignment: Text.AlignRight
        color: linha.focado ? Tema.sobreClaro : Tema.sobreSuperficie
        font.pixelSize: 13
        lineHeight: 1.45
        wrapMode: Text.Wrap
        Behavior on color { ColorAnimation { duration: 120 } }
    }
}
