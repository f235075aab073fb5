import QtQuick
import Telvio

// One row of the picker, light while it has the focus or the pointer (both
// at once when they are on different rows). Select, Enter or a click choose it.
Item {
    id: linha
    property string icone
    property string principal
    property string secundario
    readonly property bool focado: activeFocus
    readonly property bool sobMouse: mouse.containsMouse
    readonly property bool destacada: focado || sobMouse
    signal escolhida()

    activeFocusOnTab: true
    implicitHeight: 48

    Keys.onPressed: (evento) => {
        if (evento.key === Qt.Key_Return || evento.key === Qt.Key_Enter || evento.key === Qt.Key_Select) {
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
            elide: Text.ElideRight
            maximumLineCount: 1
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
        onClicked: linha.escolhida()
    }
}
