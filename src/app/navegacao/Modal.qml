import QtQuick
import Telvio

// A dialog over the current page, which stays drawn and alive behind a dim
// barrier. Its push completes with the value given to `fechar`, or with none
// when it is dismissed (a tap on the barrier, Escape, back).
Pagina {
    id: modal
    opaca: false
    property bool dispensavel: true
    property color corBarreira: Qt.rgba(0, 0, 0, 0.54)
    default property alias conteudo: caixa.data

    Rectangle {
        anchors.fill: parent
        color: modal.corBarreira
        MouseArea {
            anchors.fill: parent
            onClicked: if (modal.dispensavel) modal.fechar()
        }
    }

    Item {
        id: caixa
        anchors.centerIn: parent
        width: childrenRect.width
        height: childrenRect.height
        // Presses on the dialog's own surface are not taps on the barrier.
        MouseArea {
            anchors.fill: parent
            z: -1
        }
    }

    Keys.onEscapePressed: (evento) => {
        evento.accepted = true
        if (modal.dispensavel)
            modal.fechar()
    }
    podeVoltar: dispensavel
}
