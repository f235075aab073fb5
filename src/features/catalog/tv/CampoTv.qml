import QtQuick
import Telvio
import Telvio.Catalog

// Wraps a text field so that the remote's Down leaves it for the control
// below. A focus scope, so traversal passes it by and the focus goes
// straight to the field inside.
FocusScope {
    id: campoTv
    default property alias campo: vaga.data
    implicitWidth: vaga.childrenRect.width
    implicitHeight: vaga.childrenRect.height

    Item {
        id: vaga
        anchors.fill: parent
    }
    DescidaTv {}
}
