import QtQuick

// The blinking bar after the typed text: every 500 ms it shows or hides.
Rectangle {
    id: cursor
    property bool visivel: true
    width: 1.5
    height: 20
    color: visivel ? "#E5A00D" : "transparent"
    Timer {
        interval: 500
        repeat: true
        running: true
        onTriggered: cursor.visivel = !cursor.visivel
    }
}
