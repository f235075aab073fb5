import QtQuick
import Telvio

// The activation code in gold on a dark box, scaled down to fit its width.
Rectangle {
    id: caixa
    property string texto
    property bool grande: false
    implicitWidth: rotulo.implicitWidth + 48
    implicitHeight: rotulo.implicitHeight + 28
    color: Tema.superficieElevada
    radius: grande ? 14 : 16
    border.width: 2
    border.color: Tema.comAlfa(Tema.primaria, 0.6)

    TextoSimples {
        id: rotulo
        objectName: "textoCodigo"
        anchors.centerIn: parent
        text: caixa.texto
        color: Tema.primaria
        font.pixelSize: caixa.grande ? 44 : 40
        font.weight: Font.ExtraBold
        font.letterSpacing: caixa.grande ? 6 : 4
        scale: Math.min(1, (caixa.width - 24) / Math.max(1, implicitWidth))
    }
}
