import QtQuick
import QtQuick.Window
import Qt5Compat.GraphicalEffects
import Telvio
import Telvio.App

// The loading logo: the application logo pulsing on a gold glow over a thin
// running bar, on the page background.
Rectangle {
    id: logo
    objectName: "LogoCarregando"
    color: Tema.fundoPagina

    // 220 physical pixels at any display scale.
    readonly property real lado: 220 / Screen.devicePixelRatio
    // The pulse, eased in and out on each leg: 0 → 1 in 1.4 s and back.
    property real t: 0

    SequentialAnimation on t {
        id: anim
        loops: Animation.Infinite
        running: true
        NumberAnimation { from: 0; to: 1; duration: 1400; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
        NumberAnimation { from: 1; to: 0; duration: 1400; easing.type: Easing.Bezier; easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1] }
    }

    Column {
        anchors.centerIn: parent
        spacing: 0

        Item {
            width: logo.lado
            height: logo.lado
            scale: 0.96 + 0.06 * logo.t

            RectangularGlow {
                anchors.fill: parent
                glowRadius: 30 + 30 * logo.t
                spread: 0
                cornerRadius: logo.lado / 2 + glowRadius
                color: Tema.comAlfa(Tema.primaria, 0.15 + 0.25 * logo.t)
            }
            Image {
                anchors.fill: parent
                source: "qrc:/Telvio/assets/logo.png"
                sourceSize: Qt.size(220, 220)
                smooth: true
                mipmap: true
            }
        }

        Item {
            width: 1
            height: logo.lado * 0.35
        }

        BarraIndeterminada {
            anchors.horizontalCenter: parent.horizontalCenter
            width: logo.lado * 0.9
            height: 3
            raio: 2
        }
    }
}
