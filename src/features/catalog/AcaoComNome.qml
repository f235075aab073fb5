import QtQuick
import Telvio

// An action of the narrow layout: its icon above its short label.
Item {
    id: acao
    property string icone: ""
    property string rotulo: ""
    property bool ativo: true
    signal acionado()

    implicitHeight: coluna.implicitHeight + 12

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: area.containsMouse ? Tema.overlayPassagem : "transparent"
    }
    Column {
        id: coluna
        anchors.centerIn: parent
        width: parent.width
        spacing: 5
        Icone {
            anchors.horizontalCenter: parent.horizontalCenter
            nome: acao.icone
            tamanho: 25
            color: acao.ativo ? Tema.sobreSuperficie : Tema.dica
        }
        TextoSimples {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: acao.rotulo
            font.pixelSize: 12
            color: acao.ativo ? Tema.sobreSuperficie : Tema.dica
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: if (acao.ativo) acao.acionado()
    }
}
