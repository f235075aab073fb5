import QtQuick
import Telvio

// The seek bar: the played part in gold; a press or a drag seeks there.
Item {
    id: barra
    property real posicao: 0
    property real duracao: 0
    signal buscar(real segundos)

    implicitHeight: 16
    readonly property real fracao: duracao > 0 ? Math.min(1, Math.max(0, posicao / duracao)) : 0

    Rectangle {
        anchors { left: parent.left; right: parent.right; verticalCenter: parent.verticalCenter }
        height: 4
        radius: 2
        color: Tema.trilhoClaro
        Rectangle {
            objectName: "parteTocada"
            width: parent.width * barra.fracao
            height: parent.height
            radius: 2
            color: Tema.primaria
        }
    }
    Rectangle {
        x: barra.width * barra.fracao - width / 2
        anchors.verticalCenter: parent.verticalCenter
        width: 12
        height: 12
        radius: 6
        color: Tema.primaria
    }
    MouseArea {
        anchors.fill: parent
        function ir(x) {
            if (barra.duracao > 0)
                barra.buscar(Math.min(1, Math.max(0, x / width)) * barra.duracao)
        }
        onPressed: (m) => ir(m.x)
        onPositionChanged: (m) => { if (pressed) ir(m.x) }
    }
}
