import QtQuick
import Telvio
import Telvio.Home

// The home as a page of its own, when a sign-in screen puts it in its place.
Pagina {
    id: tela
    objectName: "HomeScreen"
    readonly property alias estado: corpo.estado

    CorpoHome {
        id: corpo
        objectName: "corpoHome"
        anchors.fill: parent
        focus: true
        navegacao: tela.navegacao
        pagina: tela
    }
}
