import QtQuick
import Telvio

// The volume from 0 to 100; a press or a drag sets it.
Item {
    id: barra
    property real volume: 0
    signal mudar(real volume)

    implicitWidth: 96
    implicitHeight: 24

    Rectangle {
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        height: 4
        radius: 2
        color: Tema.trilhoClaro
        Rectangle {
            width: parent.width * Math.min(1, barra.volume / 100)
            height: parent.height
            radius: 2
            color: Tema.sobreSuperficie
        }
    }
    MouseArea {
        anchors.fill: parent
        function ir(x) { barra.mudar(Math.round(Math.min(1, Math.max(0, x / width)) * 100)) }
        onPressed: (m) => ir(m.x)
        onPositionChanged: (m) => { if (pressed) ir(m.x) }
    }
}
