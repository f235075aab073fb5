import QtQuick
import Telvio

// The tile that ends a TV home row with "Ver todos": the poster's size, a
// white border while focused. Select, Enter or a click runs `tap`.
BotaoBase {
    id: cartao
    objectName: "cartaoVerTodos"
    property real largura: 105
    readonly property bool focado: activeFocus
    signal tap()

    width: largura
    height: largura * 1.5
    padding: 0
    onClicked: cartao.tap()

    background: Rectangle {
        radius: 8
        color: Tema.superficieElevada
        border.width: cartao.focado ? 3 : 1
        border.color: cartao.focado ? Tema.sobreSuperficie : Tema.comAlfa(Tema.sobreSuperficie, 0.24)
    }
    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: 8
            Icone {
                anchors.horizontalCenter: parent.horizontalCenter
                nome: "arrow_forward"
                tamanho: 26
                color: Tema.primaria
            }
            TextoSimples {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Ver todos"
                font.pixelSize: 13
                font.weight: Font.Bold
            }
        }
    }
}
