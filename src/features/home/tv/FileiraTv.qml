import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Home

// One row of the TV home: its title (and subtitle) over a strip of poster
// cards, ending in "Ver todos" when the row has it. Left on the first card
// opens the home's menu; Right at the strip's end goes nowhere. The card `focarId` takes the focus when it is built,
// while `podeAutofocar` holds.
Item {
    id: fileira
    objectName: "fileira_" + fileiraId
    property var client
    property string fileiraId
    property string titulo
    property string subtitulo
    property bool temVerTodos: false
    property bool continuar: false
    property var itens
    property string focarId
    property bool podeAutofocar: false
    readonly property alias faixa: faixa
    // The cards the strip shows within its width at the start, and how many
    // of all its cards have their picture drawn (or none to wait for).
    readonly property int cartoesNaLargura: Math.min(faixa.count, Math.ceil(faixa.width / (105 + 13)))
    property int imagensProntas: 0

    // Gives the focus to the card of `itemId`; false when it is not built.
    function focarCartao(itemId) {
        for (let i = 0; i < faixa.count; ++i) {
            const entrada = faixa.itemAtIndex(i)
            if (entrada && entrada.itemId === itemId) {
                entrada.cartao.forceActiveFocus()
                return true
            }
        }
        return false
    }

    // A card of this row took the focus, at `posicao` among its cards.
    signal cartaoFocado(string itemId, int posicao)
    signal verTodos()

    height: cabecalho.height + 8 + entrada.height + 18

    Row {
        id: cabecalho
        width: parent.width - 40
        height: titulo.implicitHeight
        TextoSimples {
            id: titulo
            width: Math.min(implicitWidth, cabecalho.width)
            text: fileira.titulo
            font.pixelSize: 16
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
        }
        TextoSimples {
            objectName: "subtituloFileira"
            anchors.baseline: titulo.baseline
            width: Math.max(0, cabecalho.width - titulo.width)
            visible: fileira.subtitulo !== ""
            text: "  " + fileira.subtitulo
            color: Tema.dica
            font.pixelSize: 12
            elide: Text.ElideRight
        }
    }

    EntraPeloInicio {
        id: entrada
        y: cabecalho.height + 8
        width: parent.width
        height: 161.5

        ListView {
            id: faixa
            objectName: "faixa"
            anchors.fill: parent
            orientation: ListView.Horizontal
            clip: false
            keyNavigationEnabled: false
            // The traversal moves the focus and the cards hold it: a current
            // item would take it.
            currentIndex: -1
            cacheBuffer: 600
            model: fileira.itens
            delegate: TravaPontas {
                required property int index
                required property string itemId
                required property var item
                width: cartao.width + 13
                height: cartao.height
                travaEsquerda: index === 0
                travaDireita: index === faixa.count - 1 && !fileira.temVerTodos
                readonly property Item cartao: cartao
                readonly property bool imagemPronta: cartao.imagemPronta
                onImagemProntaChanged: fileira.imagensProntas += imagemPronta ? 1 : -1
                Component.onDestruction: if (imagemPronta) fileira.imagensProntas -= 1
                PosterCard {
                    id: cartao
                    focus: true
                    client: fileira.client
                    item: parent.item
                    largura: 105
                    showTitle: false
                    naFileiraContinuar: fileira.continuar
                    autofocus: fileira.podeAutofocar && parent.itemId === fileira.focarId
                    onFocoMudou: (focado) => { if (focado) fileira.cartaoFocado(parent.itemId, parent.index) }
                }
            }
            footer: Item {
                width: (fileira.temVerTodos ? 105 : 0) + 40
                height: 157.5
                TravaPontas {
                    visible: fileira.temVerTodos
                    width: 105
                    height: 157.5
                    travaDireita: true
                    CartaoVerTodos {
                        focus: true
                        largura: 105
                        onTap: fileira.verTodos()
                    }
                }
            }
        }
    }
}
