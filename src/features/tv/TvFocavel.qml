import QtQuick
import Telvio
import Telvio.Tv

// A TV control that draws its own focused look: the content reads `focado`.
// Select, Enter, a click or a tap runs `clicked`. On gaining the focus every
// list around it scrolls it to the middle of what the list shows, and that
// scroll wins over the traversal's own. The pointer shows a faint white
// highlight in the control's shape.
BotaoBase {
    id: controle
    readonly property bool focado: activeFocus
    // Takes the focus when first shown.
    property bool autofocus: false
    property color corFundo: "transparent"
    // After `focado` has its new value, before the scroll.
    signal focoMudou(bool focado)

    raio: 0
    padding: 0
    hoverEnabled: true

    background: Rectangle {
        radius: controle.raio
        color: controle.corFundo
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Tema.overlayPressao
            visible: controle.hovered
        }
    }

    onActiveFocusChanged: {
        controle.focoMudou(activeFocus)
        if (activeFocus)
            Foco.centrar(controle)
    }
    Component.onCompleted: if (autofocus) forceActiveFocus()
}
