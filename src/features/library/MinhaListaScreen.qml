import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Catalog
import Telvio.Library
import Telvio.Tv

// The user's list: three filter pills, the count and the grid of posters.
Pagina {
    id: pagina
    objectName: "MinhaListaScreen"

    readonly property alias estado: estado
    readonly property bool tv: Globais.ehTv
    readonly property bool largo: width >= 700

    MinhaListaScreenState {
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
        anchors.leftMargin: pagina.tv ? 85 : (pagina.largo ? 40 : 16)
        anchors.rightMargin: pagina.tv ? 35 : 16
        anchors.topMargin: pagina.tv ? 45 : voltar.height + 16

        TextoSimples {
            id: titulo
            text: "Minha lista"
            font.pixelSize: 26
            font.weight: Font.ExtraBold
        }
        Item { width: 1; height: 15 }
        Item {
            id: linhaPilulas
            width: parent.width
            height: pilulas.height
            Row {
                id: pilulas
                spacing: 8
                Repeater {
                    model: ["Tudo", "Filmes", "Séries"]
                    TvPilula {
                        objectName: "pilula" + modelData
                        text: modelData
                        selected: estado.filtro === index
                        autofocus: index === 0
                        onClicked: estado.filtro = index
                        onFocoMudou: (focado) => { if (focado) estado.focadoId = "" }
                    }
                }
            }
            TextoSimples {
                objectName: "contagem"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: estado.carregado
                text: estado.contagem
                color: Tema.dica
                font.pixelSize: 11
            }
        }
        Item { width: 1; height: 17 }

        Item {
            width: parent.width
            height: coluna.height - titulo.height - linhaPilulas.height - 32

            BusyIndicator {
                objectName: "carregandoLista"
                anchors.centerIn: parent
                visible: !estado.carregado && !estado.falhou
                running: visible
            }
            BlocoFalha {
                objectName: "falhaLista"
                anchors.centerIn: parent
                visible: estado.falhou
                espaco: 12
                mensagem: "Falha de conexão. Verifique sua internet."
                corMensagem: Tema.dica
                botao: TvPilula {}
                onTentarDeNovo: estado.carregar()
                onVisibleChanged: if (visible) forceActiveFocus()
            }
            TextoSimples {
                objectName: "listaVazia"
                anchors.centerIn: parent
                width: Math.min(parent.width, 520)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: estado.carregado && grade.count === 0
                text: pagina.tv ? "Nada por aqui ainda. Segure OK numa capa para adicionar à sua lista."
                                : "Nada por aqui ainda. Use o + nos detalhes de um título para adicionar à sua lista."
                color: Tema.dica
            }
            GridView {
                id: grade
                objectName: "gradeMinhaLista"
                anchors.fill: parent
                // Each cell carries the 15 between columns at its right: the
                // last one's lies past the edge, so all the columns fit.
                anchors.rightMargin: -15
                visible: estado.carregado && count > 0
                clip: true
                bottomMargin: 40
                readonly property int colunas: Grades.colunasMinhaLista(pagina.width, pagina.tv)
                readonly property real larguraCelula: Math.floor((width - colunas * 15) / colunas)
                cellWidth: larguraCelula + 15
                cellHeight: larguraCelula * 1.72 + 8
                model: estado.modelo
                // The cards hold the focus, never a cell, and the traversal
                // moves it: a current cell would take it from the card.
                currentIndex: -1
                keyNavigationEnabled: false
                delegate: Column {
                    width: grade.larguraCelula
                    spacing: 3
                    // The card's own `estado` hides the page's here.
                    PosterCard {
                        objectName: "card-" + model.itemId
                        client: pagina.estado.cliente
                        item: model.item
                        largura: grade.larguraCelula
                        showTitle: false
                        naFileiraContinuar: false
                        onFocoMudou: (focado) => { if (focado) pagina.estado.focadoId = model.itemId }
                    }
                    TextoSimples {
                        objectName: "nome-" + model.itemId
                        width: parent.width
                        visible: !pagina.tv || estado.focadoId === model.itemId
                        text: model.name
                        font.pixelSize: 11
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }
        }
    }
}
