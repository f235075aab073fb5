import QtQuick
import Telvio

// An episode's 16:9 picture with its watched mark or progress bar.
Item {
    id: mini
    property string imagem: ""
    property bool assistido: false
    property real progresso: 0

    height: width * 9 / 16

    Rectangle {
        anchors.fill: parent
        radius: 8
        color: Tema.superficieElevada
        clip: true
        ImagemRede {
            id: foto
            anchors.fill: parent
            endereco: mini.imagem
        }
        Icone {
            anchors.centerIn: parent
            visible: foto.status === Image.Error
            nome: "play_circle_outline"
            tamanho: 32
            color: Tema.dica
        }
    }
    Rectangle {
        objectName: "marcaAssistido"
        visible: mini.assistido
        width: 20; height: 20; radius: 10
        color: Tema.primaria
        anchors { top: parent.top; right: parent.right; topMargin: 6; rightMargin: 6 }
        Icone { anchors.centerIn: parent; nome: "check"; tamanho: 14; color: Tema.fundoPagina }
    }
    Rectangle {
        objectName: "barraProgresso"
        visible: !mini.assistido && mini.progresso > 0
        height: 4; radius: 2
        color: Tema.trilhoClaro
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                  leftMargin: 8; rightMargin: 8; bottomMargin: 7 }
        Rectangle {
            width: parent.width * Math.min(1, Math.max(0, mini.progresso))
            height: parent.height; radius: 2
            color: Tema.primaria
        }
    }
}
