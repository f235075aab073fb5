import QtQuick
import Telvio

// An outlined badge of the meta line; gold for 4K.
Rectangle {
    id: selo
    property string texto: ""
    property bool dourado: false

    implicitWidth: rotulo.implicitWidth + 10
    implicitHeight: rotulo.implicitHeight + 2
    radius: 4
    color: "transparent"
    border.width: 1.2
    border.color: dourado ? Tema.primaria : Tema.sobreSuperficieSuave
    TextoSimples {
        id: rotulo
        anchors.centerIn: parent
        text: selo.texto
        font.pixelSize: 11
        font.weight: Font.Bold
        color: selo.dourado ? Tema.primaria : Tema.sobreSuperficieSuave
    }
}
