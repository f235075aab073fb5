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
        color: botao.hover ? Tema.sobreSuperficie : (botao.sobreImagem ? Qt.rgba(0, 0, 0, 0.45) : Tema.overlayEscolha)
        Behavior on color { ColorAnimation { duration: 200 } }
    }
    Icone {
        objectName: "icone"
        anchors.centerIn: parent
        nome: botao.icone
        tamanho: 22
        color: !botao.ativo ? Tema.dica : (botao.hover ? Tema.sobreClaro : Tema.sobreSuperficie)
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
