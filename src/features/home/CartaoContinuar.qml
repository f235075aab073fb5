import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Home

// A landscape card of the continue-watching row: the picture with the
// played part, the title and the episode and time left.
BotaoBase {
    id: card
    objectName: "CartaoContinuar"
    property var client
    property var item
    property real largura: 300
    // The picture is on screen, or there is none to wait for (a failed or absent picture).
    readonly property bool imagemPronta: !!card.item && imagem.resolvida

    width: largura
    padding: 0
    hoverEnabled: true
    background: null

    onClicked: estado.abrir()
    onPressAndHold: MenuItem.abrir(estado.navegacao, card.client, card.item, true)

    CartaoContinuarState {
        id: estado
        client: card.client
        item: card.item
        navegacao: Pagina.navegacao
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: MenuItem.abrir(estado.navegacao, card.client, card.item, true)
    }

    contentItem: Column {
        spacing: 0
        Rectangle {
            objectName: "moldura"
            width: card.largura
            height: card.largura * 9 / 16
            radius: 10
            color: "transparent"
            border.width: 2.5
            // The focus is drawn however it came: a card the pointer left
            // still takes Return.
            border.color: card.hovered || card.activeFocus ? Tema.sobreSuperficie : "transparent"
            Behavior on border.color { ColorAnimation { duration: 120 } }

            Item {
                id: quadro
                anchors.fill: parent
                anchors.margins: 2.5
                Rectangle {
                    anchors.fill: parent
                    radius: 8
                    color: Tema.superficieElevada
                }
                ImagemArredondada {
                    id: imagem
                    anchors.fill: parent
                    raio: 8
                    cortar: true
                    endereco: estado.enderecoImagem
                }
                Icone {
                    anchors.centerIn: parent
                    visible: card.hovered
                    nome: "play_circle"
                    tamanho: 44
                    color: Tema.sobreImagem
                }
                Rectangle {
                    objectName: "barraContinuar"
                    visible: estado.fracao > 0
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 8
                    height: 4
                    radius: 2
                    color: Tema.trilhoClaro
                    Rectangle {
                        width: parent.width * estado.fracao
                        height: parent.height
                        radius: 2
                        color: Tema.primaria
                    }
                }
            }
        }
        Item { width: 1; height: 6 }
        TextoSimples {
            width: card.largura
            text: estado.titulo
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        TextoSimples {
            objectName: "linhaContinuar"
            visible: text !== ""
            width: card.largura
            text: estado.detalhe
            color: Tema.dica
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
}
