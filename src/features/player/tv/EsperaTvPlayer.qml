import QtQuick
import QtQuick.Shapes
import Telvio

// The player's gold spinner: three quarters of a ring turning, the same in
// every style the controls may be drawn with.
Item {
    id: espera
    property real diametro: 20
    property bool running: visible

    implicitWidth: diametro
    implicitHeight: diametro
    width: diametro
    height: diametro

    Shape {
        id: arco
        anchors.fill: parent
        ShapePath {
            strokeColor: Tema.primaria
            strokeWidth: Math.max(2, espera.diametro / 9)
            fillColor: Tema.comAlfa(Tema.sombra, 0)
            capStyle: ShapePath.RoundCap
            PathAngleArc {
                centerX: espera.diametro / 2
                centerY: espera.diametro / 2
                radiusX: espera.diametro / 2 - 2
                radiusY: espera.diametro / 2 - 2
                startAngle: 0
                sweepAngle: 270
            }
        }
        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: espera.running
        }
    }
}
