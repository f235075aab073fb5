import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Catalog
import Telvio.Library
import Telvio.Tv

// The titles of one person, opened from the search.
Pagina {
    id: pagina
    objectName: "TvPessoaScreen"

    readonly property alias estado: estado
    readonly property bool tv: Globais.ehTv

    TitulosDaPessoaState {
        id: estado
        navegacao: pagina.navegacao
    }

    Keys.onEscapePressed: pagina.fechar()

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    BotaoVoltar {
        id: voltar
        visible: !pagina.tv
        alvo: pagina
        x: 8
        y: 8
    }

    Column {
        id: coluna
        anchors.fill: parent
        anchors.leftMargin: pagina.tv ? 40 : 16
        anchors.rightMargin: pagina.tv ? 32 : 16
        anchors.topMargin: pagina.tv ? 28 : voltar.height + 16

        TextoSimples {
            id: nome
            objectName: "nomePessoa"
            text: estado.nome
            font.pixelSize: 30
            font.weight: Font.ExtraBold
        }
        Item { width: 1; height: 4 }
        TextoSimples {
            id: linha
            objectName: "linhaPessoa"
            text: estado.linha
            color: Tema.dica
        }
        Item { width: 1; height: 16 }
        Item {
            width: parent.width
            height: coluna.height - nome.height - linha.height - 20
            BusyIndicator { anchors.centerIn: parent; visible: !estado.carregado; running: visible }
            TvPilula {
                objectName: "nadaNoCatalogo"
                anchors.centerIn: parent
                visible: estado.carregado && grade.count === 0
                text: "Nada no catálogo — voltar"
                onVisibleChanged: if (visible) forceActiveFocus()
                onClicked: pagina.fechar()
            }
            GridView {
                id: grade
                objectName: "gradePessoa"
                anchors.fill: parent
                visible: count > 0
                clip: !pagina.tv
                readonly property int colunas: Grades.colunasBiblioteca(width, 110)
                // The card fills its cell, which is at most 110 wide.
                readonly property real largura: width / colunas - 14
                cellWidth: width / colunas
                cellHeight: largura / 0.5556 + 14
                model: estado.itens
                // The cards hold the focus and the traversal moves it.
                currentIndex: -1
                keyNavigationEnabled: false
                // The card's own `estado` hides the page's here.
                delegate: PosterCard {
                    objectName: "titulo-" + model.itemId
                    client: pagina.estado.cliente
                    item: model.item
                    largura: grade.largura
                    showTitle: true
                    naFileiraContinuar: false
                    autofocus: index === 0
                }
            }
        }
    }
}
