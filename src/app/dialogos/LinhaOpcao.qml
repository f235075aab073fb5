import QtQuick
import Telvio

// One row of the picker, light while it has the focus. On the desktop the
// pointer brings the focus with it, so one row at a time is light, as in a
// menu. Select, Enter or a click choose it.
Item {
    id: linha
    property string icone
    property string principal
    property string secundario
    readonly property bool focado: activeFocus
    readonly property bool sobMouse: mouse.containsMouse
    readonly property bool destacada: focado
    signal escolhida()

    activeFocusOnTab: true
    // A label too long for one line takes a second one; the pill grows.
    implicitHeight: Math.max(48, rotulo.implicitHeight + 20)

    Keys.onPressed: (evento) => {
        if (Foco.ehOk(evento.key)) {
            evento.accepted = true
            if (!evento.isAutoRepeat)
                linha.escolhida()
        }
    }

    Rectangle {
        objectName: "fundoLinha"
        anchors.fill: parent
        radius: 30
        color: linha.destacada ? Tema.sobreSuperficie : Tema.comAlfa(Tema.sobreSuperficie, 0)
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Icone {
            id: glifo
            anchors.verticalCenter: parent.verticalCenter
            nome: linha.icone
            tamanho: 20
            color: linha.destacada ? Tema.sobreClaro : Tema.sobreSuperficie
        }
        Item { width: 14; height: 1 }
        TextoSimples {
            id: rotulo
            objectName: "rotuloPrincipal"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - glifo.width - 14 - (extra.visible ? extra.width + 10 : 0)
            text: linha.principal
            color: linha.destacada ? Tema.sobreClaro : Tema.sobreSuperficie
            font.pixelSize: 15
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 3
        }
        Item { width: extra.visible ? 10 : 0; height: 1 }
        TextoSimples {
            id: extra
            objectName: "rotuloSecundario"
            anchors.verticalCenter: parent.verticalCenter
            visible: linha.secundario.length > 0
            width: Math.min(140, implicitWidth)
            text: linha.secundario
            color: linha.destacada ? Tema.dicaSobreClaro : Tema.dica
            font.pixelSize: 12
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        hoverEnabled: true
        // Only a real move counts: a row that comes up or scrolls under a
        // pointer at rest is told of it too, and the focus stays where the
        // panel put it.
        property point entrada
        onEntered: entrada = mapToItem(null, mouseX, mouseY)
        onPositionChanged: {
            const p = mapToItem(null, mouseX, mouseY)
            if (!Globais.ehTv && !linha.activeFocus && (p.x !== entrada.x || p.y !== entrada.y))
                linha.forceActiveFocus(Qt.MouseFocusReason)
        }
        onClicked: linha.escolhida()
    }
}
