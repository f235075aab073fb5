import QtQuick
import Telvio

// The player's own transient notice ("Velocidade 1,5x", "Abertura pulada").
Rectangle {
    id: aviso
    property string texto: ""

    implicitWidth: linha.implicitWidth + 24
    implicitHeight: linha.implicitHeight + 16
    radius: 8
    color: Tema.comAlfa(Tema.fundoPlayer, 0.9)
    Row {
        id: linha
        anchors.centerIn: parent
        spacing: 8
        Icone {
            anchors.verticalCenter: parent.verticalCenter
            nome: "fast_forward"
            tamanho: 20
            color: Tema.primaria
        }
        TextoSimples {
            objectName: "textoAviso"
            anchors.verticalCenter: parent.verticalCenter
            text: aviso.texto
            font.pixelSize: 15
        }
    }
}
