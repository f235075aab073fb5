import QtQuick
import Telvio

// A cast tile: the round photo, the name and the role.
BotaoBase {
    id: tile
    objectName: "PessoaNova"
    property string nome: ""
    property string papel: ""
    property string imagem: ""
    property real raio: 44
    signal acionado()

    width: raio * 2 + 14
    height: coluna.implicitHeight + 4
    padding: 0
    onClicked: tile.acionado()

    background: Rectangle {
        radius: 12
        color: tile.hovered ? Tema.overlayPassagem : "transparent"
        MarcaFoco {
            ativo: tile.activeFocus
            raio: 12
        }
    }
    contentItem: Item {
        Column {
            id: coluna
            y: 2
            width: parent.width
            spacing: 0
            Retrato {
                anchors.horizontalCenter: parent.horizontalCenter
                width: tile.raio * 2
                height: tile.raio * 2
                endereco: tile.imagem
            }
            Item { width: 1; height: 6 }
            TextoSimples {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.nome
                font.pixelSize: 12
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TextoSimples {
                width: parent.width
                visible: tile.papel !== ""
                horizontalAlignment: Text.AlignHCenter
                text: tile.papel
                font.pixelSize: 11
                color: Tema.dica
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
