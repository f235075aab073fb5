import QtQuick
import QtQuick.Shapes
import Telvio

// A 28 × 28 circular countdown with the seconds left in its centre. At each
// new count the ring runs down over one second to the next count's share.
Item {
    id: anel
    property int restante: 0
    property int total: 1
    property real fracao: 0

    implicitWidth: 28
    implicitHeight: 28

    onRestanteChanged: reiniciar()
    Component.onCompleted: reiniciar()
    function reiniciar() {
        descida.stop()
        descida.from = anel.total > 0 ? anel.restante / anel.total : 0
        descida.to = anel.total > 0 ? Math.max(0, (anel.restante - 1) / anel.total) : 0
        descida.start()
    }
    NumberAnimation { id: descida; target: anel; property: "fracao"; duration: 1000 }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Tema.comAlfa(Tema.trilhoClaro, 0.25)
            strokeWidth: 3
            fillColor: "transparent"
            PathAngleArc { centerX: 14; centerY: 14; radiusX: 12; radiusY: 12; startAngle: 0; sweepAngle: 360 }
        }
        ShapePath {
            strokeColor: Tema.primaria
            strokeWidth: 3
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap
            PathAngleArc { centerX: 14; centerY: 14; radiusX: 12; radiusY: 12; startAngle: -90; sweepAngle: 360 * anel.fracao }
        }
    }
    TextoSimples {
        anchors.centerIn: parent
        text: anel.restante
        font.pixelSize: 12
        font.weight: Font.Bold
    }
}
