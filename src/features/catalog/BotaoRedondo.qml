import QtQuick
import QtQuick.Controls
import Telvio

// A 46 round action button with a tooltip after 400 ms of rest, or as soon as
// the keyboard's focus is on it. Disabled it keeps its hover fill but greys
// its icon, ignores clicks and is no stop of Tab.
BotaoBase {
    id: botao
    property string icone: ""
    property string dica: ""
    property bool ativo: true
    property bool sobreImagem: false
    readonly property bool hover: hovered

    signal acionado()

    width: 46
    height: 46
    padding: 0
    focusPolicy: ativo ? Qt.StrongFocus : Qt.NoFocus
    onClicked: if (botao.ativo) botao.acionado()

    background: Rectangle {
        radius: width / 2
        color: botao.hover ? Tema.sobreSuperficie : (botao.sobreImagem ? Tema.comAlfa(Tema.sombra, 0.45) : Tema.overlayEscolha)
        Behavior on color { ColorAnimation { duration: 200 } }
        // The focus mark and the tooltip are made on the first hover or
        // focus only, and go with them: a page opens with many of these
        // buttons, none of them hovered or focused.
        Loader {
            anchors.fill: parent
            active: botao.hover || botao.activeFocus
            sourceComponent: Component {
                Item {
                    MarcaFoco {
                        ativo: botao.activeFocus
                        raio: width / 2
                    }
                    ToolTip {
                        objectName: "dica"
                        visible: botao.dica !== ""
                        delay: botao.activeFocus ? 0 : 400
                        text: botao.dica
                        // Above the button when there is room, else below:
                        // never over the button it names.
                        readonly property real acima: botao.mapToItem(null, 0, 0).y
                        y: acima >= implicitHeight + 8 ? -implicitHeight - 6 : botao.height + 6
                    }
                }
            }
        }
    }
    contentItem: Item {
        Icone {
            objectName: "icone"
            anchors.centerIn: parent
            nome: botao.icone
            tamanho: 22
            color: !botao.ativo ? Tema.dica : (botao.hover ? Tema.sobreClaro : Tema.sobreSuperficie)
        }
    }
    HoverHandler {
        cursorShape: botao.ativo ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
