import QtQuick
import Telvio

// A one-line hint above its parent while `mostrar`.
Rectangle {
    property string texto: ""
    property bool mostrar: false

    visible: mostrar && texto !== ""
    anchors { bottom: parent.top; bottomMargin: 6; horizontalCenter: parent.horizontalCenter }
    width: dica.implicitWidth + 16
    height: dica.implicitHeight + 8
    radius: 4
    color: Tema.comAlfa(Tema.fundoDicaPlayer, 0.95)
    TextoSimples {
        id: dica
        anchors.centerIn: parent
        text: parent.texto
        font.pixelSize: 12
    }
}
