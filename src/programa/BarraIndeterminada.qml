import QtQuick
import Telvio

// A thin progress bar that runs without a known fraction: a segment sweeps
// across the track again and again.
Rectangle {
    id: barra
    property color corFrente: Tema.primaria
    property color corTrilho: Tema.comAlfa(Tema.trilhoClaro, 0x22 / 255)
    property real raio: 2
    property real fase: 0

    color: corTrilho
    radius: raio
    clip: true

    Rectangle {
        x: (barra.fase * 1.4 - 0.4) * barra.width
        width: barra.width * 0.4
        height: barra.height
        radius: barra.raio
        color: barra.corFrente
    }

    NumberAnimation on fase {
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        easing.type: Easing.InOutQuad
    }
}
