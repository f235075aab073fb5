import QtQuick
import Qt5Compat.GraphicalEffects
import Telvio
import Telvio.Catalog

// The portrait tile of one catalogue title: the poster with its badges, an
// optional name and second line, and the ways into the title: a click, Enter
// or (on TV) a short select opens its details; a long press, the secondary
// button or a held select asks for its menu.
BotaoBase {
    id: card
    objectName: "PosterCard"

    // std::shared_ptr<JellyfinClient> and JfItem, as the item models hand them.
    property var client
    property var item
    property bool showTitle: true
    // Logical pixels; the poster is 2:3.
    property real largura: 150
    property bool autofocus: false
    // Handed to the context menu.
    property bool naFileiraContinuar: false

    readonly property bool focado: activeFocus
    // The poster is on screen, or there is none to wait for (a failed or absent picture).
    readonly property bool imagemPronta: !!card.item && imagem.resolvida
    // Not named `estado`: a card declared inside a page's delegate would then
    // hide the page's own `estado` from the bindings written on it
    // (`client: estado.cliente` would read the card's state, not the page's).
    readonly property alias estadoCartao: estado
    readonly property alias detector: detector

    // After every focus change, with the new state.
    signal focoMudou(bool focado)

    width: largura
    padding: 0
    background: null
    hoverEnabled: !Globais.ehTv
    scale: detector.longo ? 0.92 : 1.0
    Behavior on scale { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

    onClicked: estado.abrirDetalhes()
    onPressAndHold: estado.abrirMenu()
    onActiveFocusChanged: card.focoMudou(activeFocus)
    Component.onCompleted: {
        if (card.autofocus)
            card.forceActiveFocus()
    }

    // Off unless a logging rule turns it on: an outside driver of the program
    // (the end-to-end walk) reads from it whether the posters arrived. Ids only.
    LoggingCategory {
        id: registroCartazes
        name: "telvio.cartazes"
        defaultLogLevel: LoggingCategory.Warning
    }

    PosterCardState {
        id: estado
        client: card.client
        item: card.item
        navegacao: Pagina.navegacao
        onMenuPedido: MenuItem.abrir(estado.navegacao, card.client, card.item, card.naFileiraContinuar)
    }

    // Ahead of the button's own keys: on TV select and Enter are taken here.
    DetectorSegurar {
        id: detector
        alvo: card
        ativo: Globais.ehTv
        onAcionado: estado.abrirDetalhes()
        onSegurado: estado.abrirMenu()
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: estado.abrirMenu()
    }

    contentItem: Column {
        spacing: 0

        Item {
            id: poster
            width: card.largura
            height: Math.round(card.largura * 1.5)

            // The parts most cards never show are made only on the cards
            // that show them: a home holds a hundred cards and more.
            Loader {
                anchors.fill: moldura
                active: card.focado && !Globais.ehTv
                sourceComponent: RectangularGlow {
                    glowRadius: 12
                    spread: 0.15
                    cornerRadius: moldura.radius + glowRadius
                    color: Tema.comAlfa(Tema.primaria, 0.45)
                }
            }

            Item {
                id: quadro
                anchors.fill: parent
                anchors.margins: 3
                // The frame's rounded corners, each layer cut to them as it
                // is drawn.
                readonly property real raio: 7

                Rectangle {
                    objectName: "reserva"
                    anchors.fill: parent
                    radius: quadro.raio
                    color: Tema.superficieElevada
                    visible: imagem.status !== Image.Ready || imagem.opacity < 1

                    Icone {
                        anchors.centerIn: parent
                        nome: "movie"
                        tamanho: 36
                        color: Tema.dica
                    }
                }

                ImagemArredondada {
                    id: imagem
                    anchors.fill: parent
                    raio: quadro.raio
                    endereco: estado.enderecoImagem
                    opacity: status === Image.Ready ? 1 : 0
                    onStatusChanged: {
                        if (status === Image.Ready)
                            console.info(registroCartazes, "poster loaded", estado.idAlvo)
                        else if (status === Image.Error)
                            console.info(registroCartazes, "poster failed", estado.idAlvo)
                    }
                    Behavior on opacity { NumberAnimation { duration: 150 } }
                }

                Rectangle {
                    anchors.fill: parent
                    radius: quadro.raio
                    color: Tema.sobreFundo
                    opacity: card.hovered && !card.focado ? 0.08 : 0
                }

                Loader {
                    x: 6
                    y: 6
                    active: estado.tem4k
                    sourceComponent: Rectangle {
                        objectName: "selo4k"
                        width: rotulo4k.implicitWidth + 10
                        height: rotulo4k.implicitHeight + 4
                        radius: 4
                        color: Tema.sombra
                        border.width: 1
                        border.color: Tema.primaria

                        Text {
                            id: rotulo4k
                            anchors.centerIn: parent
                            text: "4K"
                            color: Tema.primaria
                            font.pixelSize: 10
                            font.weight: Font.ExtraBold
                        }
                    }
                }

                Loader {
                    anchors.top: parent.top
                    anchors.right: parent.right
                    anchors.margins: 6
                    width: 22
                    height: 22
                    active: estado.assistido
                    sourceComponent: Rectangle {
                        objectName: "seloAssistido"
                        radius: 11
                        color: Tema.primaria

                        Icone {
                            anchors.centerIn: parent
                            nome: "check"
                            tamanho: 14
                            color: Tema.fundoPagina
                        }
                    }
                }

                // The bar and its filled part are the bottom of a frame-sized
                // rounded rectangle each, so the frame's corners cut them.
                Loader {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: 4
                    active: estado.progresso >= 0
                    sourceComponent: Item {
                        objectName: "barraProgresso"
                        clip: true

                        Rectangle {
                            anchors.bottom: parent.bottom
                            width: quadro.width
                            height: quadro.height
                            radius: quadro.raio
                            color: Tema.barreira
                        }
                        Item {
                            objectName: "progresso"
                            width: parent.width * Math.max(0, estado.progresso)
                            height: parent.height
                            clip: true

                            Rectangle {
                                anchors.bottom: parent.bottom
                                width: quadro.width
                                height: quadro.height
                                radius: quadro.raio
                                color: Tema.primaria
                            }
                        }
                    }
                }
            }

            Rectangle {
                id: moldura
                objectName: "moldura"
                anchors.fill: parent
                radius: 10
                color: "transparent"
                border.width: 3
                border.color: !card.focado ? "transparent" : (Globais.ehTv ? Tema.marcaFoco : Tema.secundaria)
            }
        }

        Item {
            visible: card.showTitle
            width: 1
            height: 6
        }
        TextoSimples {
            objectName: "titulo"
            visible: card.showTitle
            width: card.largura
            text: estado.titulo
            font.pixelSize: 13
            font.weight: Font.DemiBold
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        TextoSimples {
            objectName: "segundaLinha"
            visible: card.showTitle && text !== ""
            width: card.largura
            text: estado.segundaLinha
            color: Tema.dica
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }
}
