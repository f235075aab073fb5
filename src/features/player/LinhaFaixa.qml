import QtQuick
import Telvio

// One row of a track panel: a check in a filled circle and the label in gold
// when selected, an empty circle otherwise. The whole row is clickable; Tab
// reaches it and Return chooses it, its other keys going first to `teclas`
// (the player's own keys).
Item {
    id: linha
    property string rotulo: ""
    property bool selecionada: false
    property Item teclas: null
    signal tocada()

    implicitHeight: 44
    activeFocusOnTab: true
    Keys.forwardTo: teclas ? [teclas] : []
    Keys.onPressed: (evento) => {
        if (evento.key === Qt.Key_Return || evento.key === Qt.Key_Enter) {
            evento.accepted = true
            if (!evento.isAutoRepeat)
                linha.tocada()
        }
    }
    MarcaFoco {
        ativo: linha.activeFocus
        raio: 6
    }

    Rectangle {
        anchors.fill: parent
        color: toque.containsMouse ? Tema.comAlfa(Tema.overlayPassagem, 0.06) : "transparent"
    }
    Rectangle {
        id: circulo
        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
        width: 20
        height: 20
        radius: 10
        color: linha.selecionada ? Tema.primaria : "transparent"
        border.color: linha.selecionada ? Tema.primaria : Tema.comAlfa(Tema.sobreFundo, 0.6)
        border.width: 2
        Icone {
            anchors.centerIn: parent
            visible: linha.selecionada
            nome: "check"
            tamanho: 14
            color: Tema.sobrePrimaria
        }
    }
    TextoSimples {
        objectName: "rotuloFaixa"
        anchors { left: circulo.right; leftMargin: 12; right: parent.right; rightMargin: 16; verticalCenter: parent.verticalCenter }
        text: linha.rotulo
        color: linha.selecionada ? Tema.primaria : Tema.sobreFundo
        font.pixelSize: 14
        font.weight: linha.selecionada ? Font.Bold : Font.Normal
        elide: Text.ElideRight
    }
    MouseArea {
        id: toque
        anchors.fill: parent
        hoverEnabled: true
        onClicked: linha.tocada()
    }
}
