import QtQuick
import Telvio

// Where a person has no photo, or it has not loaded.
Rectangle {
    color: "#1C1C28"
    Icone {
        anchors.centerIn: parent
        nome: "person"
        tamanho: 32
        color: "#8A8A99"
    }
}
