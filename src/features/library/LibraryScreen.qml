import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Catalog
import Telvio.Library
import Telvio.Tv

// One library or collection as a grid of posters, with its filters. One
// layout for both presentations; the TV's spacing and focus differ.
Pagina {
    id: pagina
    objectName: "LibraryScreen"

    readonly property alias estado: estado
    readonly property bool tv: Globais.ehTv
    readonly property bool estreito: !tv && width < 700
    readonly property real celula: tv ? 125 : (estreito ? 120 : 160)
    // On TV the first card, or the empty state, places the focus once. A
    // filter change rebuilds both, and the focus must stay on the pill the
    // user just pressed.
    property bool focoInicialPosto: false

    LibraryScreenState {
        id: estado
        navegacao: pagina.navegacao
        onVoltarAoTopo: grade.contentY = grade.originY
    }

    Keys.onEscapePressed: pagina.fechar()

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    // Asks for the next page near the end of the grid, and again after each
    // load while the grid does not fill the view: a short first page would
    // otherwise never scroll and never load the rest.
    function talvezCarregar() {
        if (!estado.carregando && estado.maisPorLer && grade.visible
                && grade.contentHeight - (grade.contentY - grade.originY) < grade.height + 600)
            estado.carregarMais()
    }
    Connections {
        target: estado
        function onMudou() { Qt.callLater(pagina.talvezCarregar) }
    }

    Column {
        id: coluna
        anchors.fill: parent
        anchors.leftMargin: pagina.tv ? 44 : (pagina.estreito ? 8 : 28)
        anchors.rightMargin: pagina.tv ? 32 : (pagina.estreito ? 12 : 32)
        anchors.topMargin: pagina.tv ? 28 : 8
        spacing: 14

        Row {
            id: cabecalho
            width: parent.width
            spacing: 8
            BotaoVoltar {
                visible: !pagina.tv
                alvo: pagina
                anchors.verticalCenter: parent.verticalCenter
            }
            TextoSimples {
                objectName: "tituloBiblioteca"
                width: parent.width - (pagina.tv ? 0 : 44 + contagemTopo.width + 16)
                anchors.verticalCenter: parent.verticalCenter
                text: estado.titulo
                font.pixelSize: pagina.estreito ? 22 : 26
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TextoSimples {
                id: contagemTopo
                objectName: "contagem"
                visible: !pagina.tv
                anchors.verticalCenter: parent.verticalCenter
                text: estado.contagem
                color: Tema.dica
                font.pixelSize: 12
            }
        }

        Item {
            width: parent.width
            height: filtros.height
            Flickable {
                id: rolagemFiltros
                width: pagina.tv ? parent.width - contagemTv.width - 16 : parent.width
                height: filtros.height
                contentWidth: filtros.width + (pagina.estreito ? 8 : 0)
                clip: !pagina.tv
                interactive: !pagina.tv
                flickableDirection: Flickable.HorizontalFlick
                Row {
                    id: filtros
                    x: pagina.estreito ? 8 : 0
                    spacing: 8
                    TvPilula { objectName: "pilulaTodos"; text: "Todos"; selected: !estado.filtrando; onClicked: estado.limparFiltros() }
                    TvPilula { objectName: "pilulaGenero"; text: estado.rotuloGenero; selected: estado.temGenero; onClicked: estado.escolherGenero() }
                    TvPilula { objectName: "pilulaAno"; text: estado.rotuloAno; selected: estado.temAno; onClicked: estado.escolherAno() }
                    TvPilula { objectName: "pilulaOrdem"; text: "Ordenar: " + estado.rotuloOrdem + " ▾"; onClicked: estado.escolherOrdem() }
                    TvPilula { objectName: "pilula4k"; text: "4K"; selected: estado.so4k; onClicked: estado.alternar4k() }
                    TvRedondo { objectName: "botaoBusca"; icone: "search"; tamanho: 32; anchors.verticalCenter: parent.verticalCenter; onClicked: estado.abrirBusca() }
                    TvRedondo { objectName: "botaoIdioma"; icone: "translate"; tamanho: 32; anchors.verticalCenter: parent.verticalCenter; onClicked: estado.idioma() }
                }
            }
            TextoSimples {
                id: contagemTv
                visible: pagina.tv
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: estado.contagem
                color: Tema.dica
                font.pixelSize: 12
            }
        }

        Item {
            id: corpo
            width: parent.width
            height: coluna.height - cabecalho.height - filtros.height - 28

            BlocoFalha {
                objectName: "vazioBiblioteca"
                visible: estado.vazio
                anchors.centerIn: parent
                espaco: 12
                mensagem: estado.filtrando ? "Nenhum título com esses filtros" : "Nada por aqui ainda"
                corMensagem: Tema.dica
                rotulo.objectName: "textoVazio"
                botao: TvPilula {}
                textoBotao: estado.filtrando ? "Limpar filtros" : "Tentar de novo"
                nomeBotao: "pilulaVazio"
                onTentarDeNovo: {
                    // The button goes away with the empty state: the first
                    // card of what comes takes the focus.
                    pagina.focoInicialPosto = false
                    estado.filtrando ? estado.limparFiltros() : estado.recarregar()
                }
                onActiveFocusChanged: if (activeFocus) pagina.focoInicialPosto = true
                // Not before the first load: the page counts as empty until
                // its state has started.
                readonly property bool ficaComFoco: visible && pagina.tv && !pagina.focoInicialPosto && estado.geracao > 0
                onFicaComFocoChanged: if (ficaComFoco) forceActiveFocus()
            }

            GridView {
                id: grade
                objectName: "gradeBiblioteca"
                visible: !estado.vazio
                anchors.fill: parent
                anchors.leftMargin: pagina.estreito ? 8 : 4
                anchors.rightMargin: 4
                anchors.topMargin: 4
                bottomMargin: 24
                clip: true
                readonly property int colunas: Grades.colunasBiblioteca(width, pagina.celula)
                cellWidth: width / colunas
                cellHeight: (cellWidth - 14) / 0.5556 + 14
                model: estado.modelo
                // The cards hold the focus, never a cell, and the traversal
                // moves it: a current cell would take it from the card.
                currentIndex: -1
                keyNavigationEnabled: false
                // The spinner cells while a page loads.
                footer: Row {
                    visible: estado.carregando
                    height: visible ? grade.cellHeight : 0
                    Repeater {
                        model: 3
                        Item {
                            width: grade.cellWidth
                            height: grade.cellHeight
                            BusyIndicator { anchors.centerIn: parent; width: 22; height: 22; running: parent.visible }
                        }
                    }
                }
                delegate: Item {
                    width: grade.cellWidth
                    height: grade.cellHeight
                    // The card's own `estado` hides the page's here.
                    PosterCard {
                        objectName: "bib-" + pagina.estado.geracao + "-" + model.itemId
                        client: pagina.estado.cliente
                        item: model.item
                        largura: grade.cellWidth - 14
                        showTitle: true
                        naFileiraContinuar: false
                        autofocus: pagina.tv && index === 0 && !pagina.focoInicialPosto
                        onFocadoChanged: if (focado) pagina.focoInicialPosto = true
                    }
                }
                onContentYChanged: pagina.talvezCarregar()
                onHeightChanged: pagina.talvezCarregar()
            }
        }
    }
}
