import QtQuick
import QtQuick.Shapes
import Telvio

// The seconds left of a skip countdown in a ring 26 across. The ring stands
// at the share left and runs down to the next second's share in one second,
// starting over at each new count, so it moves smoothly between the counts.
Item {
    id: anel
    property int restante: 0
    property int total: 1
    property real fracao: 0

    implicitWidth: 26
    implicitHeight: 26
    width: 26
    height: 26

    function reiniciar() {
        descida.stop()
        const t = anel.total > 0 ? anel.total : 1
        descida.from = Math.max(0, anel.restante) / t
        descida.to = Math.max(0, anel.restante - 1) / t
        descida.start()
    }
    onRestanteChanged: reiniciar()
    onTotalChanged: reiniciar()
    Component.onCompleted: reiniciar()

    NumberAnimation {
        id: descida
        target: anel
        property: "fracao"
        duration: 1000
    }

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeColor: Tema.trilhoClaro
            strokeWidth: 2.5
            fillColor: Tema.comAlfa(Tema.sombra, 0)
            PathAngleArc { centerX: 13; centerY: 13; radiusX: 11.5; radiusY: 11.5; startAngle: 0; sweepAngle: 360 }
        }
        ShapePath {
            strokeColor: Tema.primaria
            strokeWidth: 2.5
            fillColor: Tema.comAlfa(Tema.sombra, 0)
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: 13; centerY: 13; radiusX: 11.5; radiusY: 11.5
                startAngle: -90
                sweepAngle: 360 * anel.fracao
            }
        }
    }
    TextoSimples {
        objectName: "segundosAnelTv"
        anchors.centerIn: parent
        text: Math.max(0, anel.restante)
        font.pixelSize: 11
        font.weight: Font.Bold
    }
}
