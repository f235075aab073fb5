import QtQuick
import QtQuick.Window

Window {
    width: 1280
    height: 720
    visible: true
    color: "#0B0B12"
    title: "Telvio+"

    Text {
        anchors.centerIn: parent
        text: "Telvio+"
        textFormat: Text.PlainText
        color: "#E5A00D"
        font.pixelSize: 48
        font.bold: true
    }
}
