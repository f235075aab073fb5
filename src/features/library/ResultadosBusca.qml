import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Library
import Telvio.Tv

// What the search shows under the text: the recent searches and "Em alta"
// while nothing is typed, then the results, or what to try when none.
Item {
    id: area
    property var estado
    readonly property bool tv: Globais.ehTv
    // Where a recent-search pill sends the focus back on TV.
    signal focarTeclado()

    BusyIndicator {
        objectName: "primeiraBusca"
        visible: !area.estado.termoVazio && !area.estado.temResultado
        running: visible
        width: 24
        height: 24
    }

    Flickable {
        id: rolagem
        objectName: "rolagemBusca"
        anchors.fill: parent
        contentHeight: conteudo.implicitHeight + 24
        clip: !area.tv
        visible: area.estado.termoVazio || area.estado.temResultado

        Column {
            id: conteudo
            width: rolagem.width
            spacing: 12

            // The initial view.
            Column {
                objectName: "inicial"
                visible: area.estado.termoVazio
                width: parent.width
                spacing: 12
                TextoSimples {
                    visible: area.estado.recentes.length > 0
                    text: "Buscas recentes"
                    color: Tema.dica
                }
                Flow {
                    visible: area.estado.recentes.length > 0
                    width: parent.width
                    spacing: 8
                    Repeater {
                        model: area.estado.recentes
                        TvPilula {
                            objectName: "recente_" + modelData
                            text: modelData
                            icone: "history"
                            onClicked: { area.estado.definir(modelData); area.focarTeclado() }
                        }
                    }
                    TvPilula {
                        objectName: "limparHistorico"
                        text: "Limpar histórico"
                        icone: "delete"
                        onClicked: { area.estado.limparRecentes(); area.focarTeclado() }
                    }
                }
                TextoSimples { text: "Em alta"; color: Tema.dica }
                BusyIndicator { visible: !area.estado.emAltaCarregado; running: visible; width: 24; height: 24 }
                TextoSimples {
                    objectName: "dicaEmAlta"
                    visible: area.estado.emAltaCarregado && area.estado.emAlta.count === 0
                    text: "Digite o nome de um filme, série ou ator."
                    color: Tema.dica
                }
                GradeBusca { width: parent.width; modelo: area.estado.emAlta; cliente: area.estado.cliente; prefixo: "alta-" }
            }

            // Nothing found.
            Column {
                objectName: "semResultado"
                visible: !area.estado.termoVazio && area.estado.temResultado && area.estado.nada
                width: parent.width
                spacing: 6
                TextoSimples {
                    objectName: "tituloSemResultado"
                    width: parent.width
                    elide: Text.ElideRight
                    text: area.estado.falhou ? "Não foi possível buscar agora"
                                             : "Nada encontrado para “" + area.estado.termoBuscado + "”"
                    font.weight: Font.Bold
                }
                TextoSimples {
                    objectName: "dicaSemResultado"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: area.estado.falhou ? (area.tv ? "Confira a internet da TV e tente de novo." : "Confira a internet e tente de novo.")
                                             : "Confira a escrita ou busque pelo nome de um ator."
                    color: Tema.dica
                }
                Item { width: 1; height: 12; visible: area.estado.sugeridos.count > 0 }
                TextoSimples { visible: area.estado.sugeridos.count > 0; text: "Talvez você queira"; color: Tema.dica }
                GradeBusca { width: parent.width; modelo: area.estado.sugeridos; cliente: area.estado.cliente; prefixo: "sugestao-" }
            }

            // The results.
            Column {
                objectName: "resultados"
                visible: !area.estado.termoVazio && area.estado.temResultado && !area.estado.nada
                width: parent.width
                spacing: 12
                readonly property bool comTitulos: area.estado.secoes >= 2
                Row {
                    spacing: 8
                    width: parent.width
                    TextoSimples {
                        objectName: "cabecalhoResultados"
                        width: Math.min(implicitWidth, parent.width - 32)
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        text: "Resultados para “" + area.estado.termoBuscado + "”"
                        color: Tema.dica
                    }
                    BusyIndicator { visible: area.estado.carregando; running: visible; width: 18; height: 18 }
                }
                TextoSimples { visible: parent.comTitulos && area.estado.filmes.count > 0; text: "Filmes"; font.weight: Font.Bold }
                GradeBusca { width: parent.width; modelo: area.estado.filmes; cliente: area.estado.cliente }
                TextoSimples { visible: parent.comTitulos && area.estado.series.count > 0; text: "Séries"; font.weight: Font.Bold }
                GradeBusca { width: parent.width; modelo: area.estado.series; cliente: area.estado.cliente }
                TextoSimples { visible: parent.comTitulos && area.estado.pessoas.count > 0; text: "Pessoas"; font.weight: Font.Bold }
                Flow {
                    width: parent.width
                    spacing: 14
                    Repeater {
                        model: area.estado.pessoas
                        CartaoPessoa {
                            pessoa: model.item
                            nome: model.name
                            endereco: area.estado.imagemPessoa(model.item)
                            onClicked: area.estado.abrirPessoa(model.item)
                        }
                    }
                }
                TextoSimples {
                    visible: parent.comTitulos && area.estado.titulosPessoa.count > 0
                    text: "Com " + area.estado.nomePessoa
                    font.weight: Font.Bold
                }
                GradeBusca { width: parent.width; modelo: area.estado.titulosPessoa; cliente: area.estado.cliente; prefixo: "pessoa-" }
            }
        }
    }
}
