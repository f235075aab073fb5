import QtQuick
import Telvio

// The blinking bar after the typed text: every 500 ms it shows or hides.
Rectangle {
    id: cursor
    property bool visivel: true
    width: 1.5
    height: 20
    color: visivel ? Tema.primaria : "transparent"
    Timer {
        interval: 500
        repeat: true
        running: true
        onTriggered: cursor.visivel = !cursor.visivel
    }
}
