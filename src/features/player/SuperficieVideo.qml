import QtQuick
import Telvio
import Telvio.Motor
import Telvio.Player

// The player's picture on black with our own subtitles over it.
Rectangle {
    id: raiz

    property MotorMpv motor: null
    property color corLegenda: Tema.sobreFundo
    property real escalaLegenda: 1.0
    // The subtitle's distance from the bottom; the page raises it above its
    // bottom bar while the bar shows.
    property real margemLegenda: 24
    readonly property alias video: video

    // Not drawn while the picture goes straight into the window and fills
    // it: a full window's fill a frame for nothing, on a software renderer a
    // tenth of playback's CPU.
    color: video.naJanela ? "transparent" : Tema.fundoVideo

    VideoMpv {
        id: video
        anchors.fill: parent
        motor: raiz.motor
    }

    LegendaMpv {
        objectName: "legenda"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.bottomMargin: raiz.margemLegenda
        Behavior on anchors.bottomMargin { NumberAnimation { duration: 150 } }
        texto: raiz.motor ? raiz.motor.textoLegenda : ""
        cor: raiz.corLegenda
        escala: raiz.escalaLegenda
    }
}
