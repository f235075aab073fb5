import QtQuick
import Telvio

// A small outlined badge of the TV meta line; gold for 4K.
Rectangle {
    id: selo
    property string texto: ""
    property bool dourado: false

    implicitWidth: rotulo.implicitWidth + 9
    implicitHeight: rotulo.implicitHeight + 1
    radius: 3
    color: "transparent"
    border.width: 1
    border.color: rotulo.color
    TextoSimples {
        id: rotulo
        anchors.centerIn: parent
        text: selo.texto
        font.pixelSize: 10
        font.weight: Font.Bold
        color: selo.dourado ? Tema.primaria : Tema.sobreSuperficieSuave
    }
}
