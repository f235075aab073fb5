import QtQuick
import Telvio

// One line of an account card: the label in grey, the value at the end.
Item {
    property string rotulo
    property string valor
    width: parent ? parent.width : 0
    height: linha.implicitHeight + 10
    TextoSimples {
        id: linha
        y: 5
        text: parent.rotulo
        color: Tema.dica
    }
    TextoSimples {
        objectName: "valor"
        y: 5
        anchors.right: parent.right
        text: parent.valor
        font.weight: Font.DemiBold
    }
}
