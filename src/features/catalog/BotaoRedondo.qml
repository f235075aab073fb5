import QtQuick
import QtQuick.Controls
import Telvio

// A 46 round action button with a tooltip after 400 ms of rest. Disabled it
// keeps its hover fill but greys its icon and ignores clicks.
Item {
    id: botao
    property string icone: ""
    property string dica: ""
    property bool ativo: true
    property bool sobreImagem: false
    readonly property bool hover: area.containsMouse

    signal acionado()

    width: 46
    height: 46

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: botao.hover ? "#F2F2F5" : (botao.sobreImagem ? Qt.rgba(0, 0, 0, 0.45) : Qt.rgba(1, 1, 1, 0.12))
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    Icone {
        objectName: "icone"
        anchors.centerIn: parent
        nome: botao.icone
        tamanho: 22
        color: !botao.ativo ? "#8A8A99" : (botao.hover ? "#111118" : "#F2F2F5")
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: botao.ativo ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: if (botao.ativo) botao.acionado()
    }
    // Made on the first hover only: a page has many of these buttons.
    Loader {
        active: botao.hover && botao.dica !== ""
        sourceComponent: Component {
            ToolTip {
                visible: true
                delay: 400
                text: botao.dica
            }
        }
    }
}
