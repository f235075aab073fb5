import QtQuick
import Telvio

// A section title of the TV side menu: small grey text and a thin line over
// the rest of the width.
Item {
    id: secao
    property string titulo

    implicitHeight: 28
    TextoSimples {
        id: texto
        x: 10
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        text: secao.titulo
        color: Tema.dica
        font.pixelSize: 10
    }
    Rectangle {
        anchors.left: texto.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: texto.verticalCenter
        height: 1
        color: Tema.trilho
    }
}
