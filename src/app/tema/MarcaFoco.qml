import QtQuick
import Telvio

// The focus mark of buttons and chips: an overlay over the control and a
// line drawn inside its outline. Fills its parent; draws nothing unfocused.
Item {
    id: marca
    objectName: "marcaFoco"
    property bool ativo: false
    property real raio: 0
    property color overlay: Tema.overlayFoco
    property bool comBorda: true

    anchors.fill: parent

    Rectangle {
        anchors.fill: parent
        radius: marca.raio
        color: marca.ativo ? marca.overlay : "transparent"
    }
    Rectangle {
        anchors.fill: parent
        radius: marca.raio
        color: "transparent"
        visible: marca.ativo && marca.comBorda
        border.color: Tema.bordaFoco
        border.width: Tema.larguraBordaFoco
    }
}
