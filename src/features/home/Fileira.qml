import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Home

// One home row: its header with "Ver todos", and a strip of cards that
// the arrows over it scroll while the mouse is on the row.
Item {
    id: fileira
    objectName: "fileira_" + fileiraId
    property HomeScreenState home
    property var client
    property string fileiraId
    property string titulo
    property string subtitulo
    property bool temVerTodos: false
    property bool continuar: false
    property var itens
    // The first card takes the focus as soon as it exists.
    property bool focarPrimeiro: false
    // Its page is on top: the hover arrows answer the pointer.
    property bool ativa: true
    readonly property real larguraCartao: continuar ? 300 : 158
    readonly property real alturaFaixa: continuar ? 300 * 9 / 16 + 50 : 158 * 1.5 + 58
    readonly property alias lista: faixa
    // The cards the strip shows within its width at the start, and how many
    // of all its cards have their picture drawn (or none to wait for).
    readonly property int cartoesNaLargura: Math.min(faixa.count,
                                                     Math.ceil((faixa.width - 48) / (larguraCartao + faixa.spacing)))
    property int imagensProntas: 0

    // A card of this row took the focus.
    signal cartaoFocado()

    implicitHeight: cabecalho.height + 12 + alturaFaixa + 20

    // Clamped to the strip's ends; the animation eases out over 400 ms.
    function rolar(direcao) {
        const maximo = Math.max(0, faixa.contentWidth - faixa.width) + faixa.originX
        const alvo = Math.max(faixa.originX, Math.min(faixa.contentX + direcao * faixa.width * 0.8, maximo))
        animacao.to = alvo
        animacao.restart()
    }
    NumberAnimation {
        id: animacao
        target: faixa
        property: "contentX"
        duration: 400
        easing.type: Easing.OutCubic
    }

    HoverHandler { id: sobre }

    Row {
        id: cabecalho
        x: 48
        width: parent.width - 96
        height: 32
        spacing: 12
        // The title and its subtitle on one line, "Ver todos" after both;
        // the title gives way first when the line is too long.
        Item {
            id: linhaTitulo
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(titulo.implicitWidth + (subtitulo.visible ? subtitulo.implicitWidth : 0),
                            cabecalho.width - (verTodos.visible ? verTodos.width + 12 : 0))
            height: titulo.implicitHeight
            TextoSimples {
                id: titulo
                width: Math.min(implicitWidth, linhaTitulo.width - (subtitulo.visible ? Math.min(subtitulo.implicitWidth, linhaTitulo.width / 2) : 0))
                text: fileira.titulo
                font.pixelSize: 20
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
            TextoSimples {
                id: subtitulo
                objectName: "subtitulo"
                anchors.left: titulo.right
                anchors.baseline: titulo.baseline
                width: Math.max(0, linhaTitulo.width - titulo.width)
                visible: fileira.subtitulo !== ""
                text: "  " + fileira.subtitulo
                color: Tema.dica
                font.pixelSize: 14
                elide: Text.ElideRight
            }
        }
        BotaoTexto {
            id: verTodos
            objectName: "verTodos"
            visible: fileira.temVerTodos
            anchors.verticalCenter: parent.verticalCenter
            text: "Ver todos ›"
            onClicked: fileira.home.verTodos(fileira.fileiraId)
        }
    }

    // The TV arrows enter the strip at its first card; the wrappers keep
    // Right on the last card from leaving the row.
    EntraPeloInicio {
        id: entrada
        anchors.top: cabecalho.bottom
        anchors.topMargin: 12
        width: parent.width
        height: fileira.alturaFaixa
        onDentroChanged: if (dentro) fileira.cartaoFocado()

        ListView {
            id: faixa
            objectName: "faixa"
            anchors.fill: parent
            orientation: ListView.Horizontal
            spacing: 16
            header: Item { width: 48; height: 1 }
            footer: Item { width: 48; height: 1 }
            clip: false
            // The traversal moves between cards, and needs the card past
            // the edge to exist.
            keyNavigationEnabled: false
            cacheBuffer: 2 * fileira.larguraCartao
            model: fileira.itens
            delegate: TravaPontas {
                // Known before its card is built: a row built over several
                // frames would take a card still being built for no width.
                width: fileira.larguraCartao
                height: carregador.height
                travaDireita: index === faixa.count - 1
                readonly property bool imagemPronta: !!carregador.item && carregador.item.imagemPronta
                onImagemProntaChanged: fileira.imagensProntas += imagemPronta ? 1 : -1
                Component.onDestruction: if (imagemPronta) fileira.imagensProntas -= 1
                Loader {
                    id: carregador
                    focus: true
                    sourceComponent: fileira.continuar ? continuarCard : posterCard
                    property var itemDoCard: model.item
                    onLoaded: if (fileira.focarPrimeiro && index === 0) item.forceActiveFocus()
                }
            }
        }
    }
    Component {
        id: posterCard
        PosterCard {
            client: fileira.client
            item: parent ? parent.itemDoCard : undefined
            largura: 158
            showTitle: true
        }
    }
    Component {
        id: continuarCard
        CartaoContinuar {
            client: fileira.client
            item: parent ? parent.itemDoCard : undefined
            largura: 300
        }
    }

    SetaRedonda {
        objectName: "setaEsquerda"
        visible: sobre.hovered && fileira.ativa && !Globais.ehTv
        icone: "chevron_left"
        x: 4
        y: faixa.y + (faixa.height - 40 - height) / 2
        onClicked: fileira.rolar(-1)
    }
    SetaRedonda {
        objectName: "setaDireita"
        visible: sobre.hovered && fileira.ativa && !Globais.ehTv
        icone: "chevron_right"
        x: fileira.width - width - 4
        y: faixa.y + (faixa.height - 40 - height) / 2
        onClicked: fileira.rolar(1)
    }
}
