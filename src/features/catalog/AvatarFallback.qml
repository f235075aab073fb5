import QtQuick
import Telvio

// Where a person has no photo, or it has not loaded.
Rectangle {
    color: Tema.superficieElevada
    Icone {
        anchors.centerIn: parent
        nome: "person"
        tamanho: 32
        color: Tema.dica
    }
}
