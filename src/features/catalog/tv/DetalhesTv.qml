import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Catalog
import Telvio.Tv

// The TV layout of the details page, driven by the remote alone: sections
// one under the other (the top block with the buttons, then seasons,
// episodes, cast and the extra rows) over the backdrop. Up and Down jump to
// the next row by geometry and bring its section near the top; Left and
// Right move within a row through the ordinary traversal. The body scrolls
// only by code.
Item {
    id: layout
    objectName: "DetalhesTv"

    property DetailsScreenState pai
    // The page the layout lies on: keys are left alone while another route covers it.
    property Pagina paginaDetalhes
    readonly property alias logica: logica
    readonly property alias rolagem: rolagem
    readonly property alias menu: menu
    readonly property ModeloEpisodios episodios: pai ? pai.episodios : null
    readonly property bool semEpisodios: !episodios || episodios.count === 0
    // The button whose hint the hint line shows; null: the main button's.
    property Item botaoDaDica: null

    DetalhesLogica {
        id: logica
        pai: layout.pai
    }

    function pecas(texto) {
        return [{ texto: texto, destaque: false }]
    }

    function _aoFocarBotao(botao, focado) {
        if (focado)
            layout.botaoDaDica = botao
        else if (layout.botaoDaDica === botao)
            layout.botaoDaDica = null
    }

    // A control that hides or is disabled under the focus (the episodes'
    // retry once pressed, a button a reload takes away) hands the focus to
    // the nearest shown one, and the hint line follows it. Looked at once
    // the change has settled: what takes its place is laid out by then.
    readonly property Item controleFocado: Window.activeFocusItem
    readonly property bool focoMostrado: !controleFocado || (controleFocado.visible && controleFocado.enabled)
    onFocoMostradoChanged: if (!focoMostrado) Qt.callLater(layout._entregarSeSumiu)
    function _entregarSeSumiu() {
        const f = layout.controleFocado
        if (!f || (f.visible && f.enabled))
            return
        for (let p = f.parent; p; p = p.parent) {
            if (p === teclas) {
                Foco.entregarFoco(f, teclas)
                return
            }
        }
    }

    // The section's top 150 below the top of the screen, or the page's top.
    function _rolarPara(secao, topo) {
        if (!rolagem)
            return
        let alvo = 0
        if (!topo) {
            if (!secao || !secao.visible || secao.height <= 0 || !secao.Window.window)
                return
            alvo = secao.mapToItem(conteudo, 0, 0).y - 150
        }
        Foco.rolarVerticalPara(rolagem, alvo, 250)
    }

    function _onKey(evento) {
        evento.accepted = false
        if (layout.paginaDetalhes && !layout.paginaDetalhes.noTopo)
            return
        if (evento.key !== Qt.Key_Up && evento.key !== Qt.Key_Down)
            return
        evento.accepted = true
        const baixo = evento.key === Qt.Key_Down
        if (Foco.irParaFileira(teclas, baixo))
            return
        if (!baixo)
            Foco.rolarVerticalPara(rolagem, 0, 250)
    }

    // The home's side menu: Left on a row's first item opens it, Back closes it.
    TvComMenu {
        id: menu
        anchors.fill: parent
        focus: true
        pagina: layout.paginaDetalhes

        Item {
            id: teclas
            objectName: "teclasDetalhes"
            anchors.fill: parent
            focus: true
            Keys.onPressed: (evento) => layout._onKey(evento)

            Fundo {
                objectName: "fundo"
                x: layout.width * 0.12
                width: layout.width - x
                height: layout.height * 0.92
                endereco: logica.fundoEstreito
            }

            Flickable {
                id: rolagem
                objectName: "rolagem"
                anchors.fill: parent
                interactive: false
                contentWidth: width
                contentHeight: conteudo.height

                Column {
                    id: conteudo
                    objectName: "conteudo"
                    width: rolagem.width

                    Item { width: 1; height: 40 }

                    SecaoTv {
                        objectName: "topo"
                        width: conteudo.width
                        focus: true
                        onFocado: (secao) => layout._rolarPara(secao, true)
                        Topo { x: 56; width: 500 }
                    }
                    SecaoTv {
                        objectName: "temporadas"
                        width: conteudo.width
                        visible: logica.ehSerie && layout.pai.temporadas.count > 1
                        onFocado: (secao) => layout._rolarPara(secao, false)
                        Temporadas { width: conteudo.width }
                    }
                    SecaoTv {
                        objectName: "episodios"
                        width: conteudo.width
                        visible: logica.ehSerie && layout.pai.temporadas.count > 0
                        titulo: logica.nomeTemporadaAtual
                        onFocado: (secao) => layout._rolarPara(secao, false)
                        Episodios { width: conteudo.width }
                    }
                    SecaoTv {
                        objectName: "elenco"
                        width: conteudo.width
                        visible: logica.elenco.count > 0
                        titulo: "Elenco"
                        onFocado: (secao) => layout._rolarPara(secao, false)
                        Elenco { width: conteudo.width }
                    }
                    SecaoTv {
                        objectName: "semelhantes"
                        width: conteudo.width
                        visible: logica.recs.count > 0
                        titulo: logica.recsTitle
                        onFocado: (secao) => layout._rolarPara(secao, false)
                        FileiraCapas { width: conteudo.width; client: logica.client; modelo: logica.recs }
                    }
                    SecaoTv {
                        objectName: "ator"
                        width: conteudo.width
                        visible: logica.personTitles.count > 0
                        titulo: logica.tituloPessoa
                        onFocado: (secao) => layout._rolarPara(secao, false)
                        FileiraCapas { width: conteudo.width; client: logica.client; modelo: logica.personTitles }
                    }
                    SecaoTv {
                        objectName: "genero"
                        width: conteudo.width
                        visible: logica.genreTitles.count > 0
                        titulo: logica.tituloGenero
                        onFocado: (secao) => layout._rolarPara(secao, false)
                        FileiraCapas { width: conteudo.width; client: logica.client; modelo: logica.genreTitles }
                    }
                    // Even the last section can come up to its place near the top.
                    Item { width: 1; height: layout.height * 0.6 }
                }
            }
        }
    }

    component Titulo: Item {
        id: titulo
        // The name stands in for a title without a logo and for a logo that
        // failed; while the logo loads the box stays empty.
        readonly property bool porExtenso: logica.logo === "" || logo.status === Image.Error
        width: 500
        height: porExtenso ? texto.implicitHeight : 95
        TextoSimples {
            id: texto
            objectName: "tituloTexto"
            anchors.bottom: parent.bottom
            width: parent.width
            visible: titulo.porExtenso
            text: logica.nome
            font.pixelSize: 38
            font.weight: Font.ExtraBold
            lineHeight: 1.05
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
        ImagemRede {
            id: logo
            objectName: "tituloLogo"
            anchors.bottom: parent.bottom
            width: 280
            height: 95
            visible: !titulo.porExtenso
            endereco: logica.logo
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignBottom
            opacity: status === Image.Ready ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }

    component Topo: Column {
        Titulo {}
        Item { width: 1; height: 13 }
        Flow {
            objectName: "meta"
            width: parent.width
            spacing: 11
            Repeater {
                model: logica.meta
                delegate: Item {
                    width: peca.item ? peca.item.implicitWidth : 0
                    height: 18
                    Loader {
                        id: peca
                        anchors.verticalCenter: parent.verticalCenter
                        property var dado: modelData
                        sourceComponent: modelData.tipo === "texto" ? metaTexto
                                       : modelData.tipo === "nota" ? metaNota : metaSelo
                    }
                }
            }
        }
        Item { width: 1; height: 11; visible: logica.sinopse !== "" }
        TextoSimples {
            objectName: "sinopse"
            visible: logica.sinopse !== ""
            width: parent.width
            text: logica.sinopse
            font.pixelSize: 12
            lineHeight: 1.5
            color: Tema.sobreSuperficieSuave
            style: Text.Raised
            styleColor: Tema.sombra
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 3
        }
        Item { width: 1; height: 17 }
        Flow {
            objectName: "botoes"
            width: parent.width
            spacing: 9
            BotaoTv {
                id: botaoPlay
                objectName: "botaoPrincipal"
                icone: "play_arrow"
                texto: logica.textoPrincipalTv
                primario: true
                autofocus: true
                focus: true
                dica: logica.dicaPrincipal
                onClicked: logica.principal()
                onFocoMudou: (focado) => layout._aoFocarBotao(botaoPlay, focado)
            }
            BotaoTv {
                id: botaoInicio
                objectName: "botao_inicio"
                visible: logica.ehSerie || logica.retomarFilme
                icone: "replay"
                dica: layout.pecas(logica.dicas.inicio)
                onClicked: logica.acionar("inicio")
                onFocoMudou: (focado) => layout._aoFocarBotao(botaoInicio, focado)
            }
            BotaoTv {
                id: botaoLista
                objectName: "botao_lista"
                icone: logica.naLista ? "check" : "add"
                dica: layout.pecas(logica.dicas.lista)
                onClicked: logica.acionar("lista")
                onFocoMudou: (focado) => layout._aoFocarBotao(botaoLista, focado)
            }
            BotaoTv {
                id: botaoMarcar
                objectName: logica.ehSerie ? "botao_temporada" : "botao_visto"
                icone: logica.ehSerie ? "done_all" : (logica.visto ? "check_circle" : "check_circle_outline")
                dica: layout.pecas(logica.ehSerie ? logica.dicas.temporada : logica.dicas.visto)
                onClicked: logica.acionar(logica.ehSerie ? "temporada" : "visto")
                onFocoMudou: (focado) => layout._aoFocarBotao(botaoMarcar, focado)
            }
            BotaoTv {
                id: botaoMais
                objectName: "botao_mais"
                icone: "more_vert"
                dica: layout.pecas(logica.dicas.mais)
                // The last button ends its line: the traversal would go on
                // down and to the right, into a row below.
                Keys.onRightPressed: (evento) => { evento.accepted = true }
                onClicked: logica.acionar("mais")
                onFocoMudou: (focado) => layout._aoFocarBotao(botaoMais, focado)
            }
        }
        Item { width: 1; height: 9 }
        // Each piece is plain text of its own: what a name holds never
        // changes which part is highlighted, nor is it read as markup.
        Row {
            id: linhaDica
            objectName: "linhaDica"
            width: parent.width
            height: 16
            clip: true
            Repeater {
                model: layout.botaoDaDica ? layout.botaoDaDica.dica : botaoPlay.dica
                delegate: TextoSimples {
                    objectName: "pecaDica"
                    readonly property bool destaque: modelData.destaque
                    text: modelData.texto
                    width: Math.min(implicitWidth, Math.max(0, linhaDica.width - x))
                    font.pixelSize: 10
                    font.weight: destaque ? Font.DemiBold : Font.Normal
                    color: destaque ? Tema.sobreSuperficie : Tema.dica
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
        }
    }

    Component {
        id: metaTexto
        TextoSimples { text: dado.texto; font.pixelSize: 13; color: Tema.sobreSuperficieSuave }
    }
    Component {
        id: metaNota
        Row {
            TextoSimples { text: "★ "; color: Tema.primaria; font.pixelSize: 13 }
            TextoSimples { text: dado.texto; font.pixelSize: 13; color: Tema.sobreSuperficieSuave }
        }
    }
    Component {
        id: metaSelo
        Selo { texto: dado.texto; dourado: dado.tipo === "dourado" }
    }

    component Temporadas: ListView {
        id: chips
        objectName: "chipsTemporadas"
        height: 34
        orientation: ListView.Horizontal
        leftMargin: 56
        rightMargin: 56
        spacing: 9
        clip: false
        interactive: false
        keyNavigationEnabled: false
        cacheBuffer: 600
        model: layout.pai ? layout.pai.temporadas : null
        delegate: Component {
            TravaPontas {
                travaEsquerda: index === 0
                travaDireita: index === ListView.view.count - 1
                alinharEm: 56
                width: chip.width
                height: chip.height
                BotaoBase {
                    id: chip
                    objectName: "chip"
                    readonly property bool selecionada: model.itemId === layout.pai.temporadaId
                    focus: true
                    height: 34
                    width: rotuloChip.implicitWidth + 32
                    padding: 0
                    hoverEnabled: false
                    onClicked: if (!chip.selecionada) layout.pai.selecionarTemporadaId(model.itemId)
                    background: Rectangle {
                        radius: height / 2
                        color: chip.selecionada ? Tema.primaria : Tema.comAlfa(Tema.sobreSuperficie, 0.08)
                        MarcaFoco { ativo: chip.activeFocus; raio: parent.radius }
                    }
                    contentItem: Item {
                        TextoSimples {
                            id: rotuloChip
                            anchors.centerIn: parent
                            text: logica.nomeDaTemporada(model.itemId)
                            font.pixelSize: 11
                            font.weight: Font.Bold
                            color: chip.selecionada ? Tema.sobreClaro : Tema.sobreSuperficie
                        }
                    }
                }
            }
        }
    }

    component Episodios: Item {
        height: layout.semEpisodios ? 112 : 206

        BusyIndicator {
            objectName: "esperaEpisodios"
            anchors.centerIn: parent
            visible: layout.semEpisodios && !logica.falhaEpisodios && !logica.episodiosVazios
            running: visible
        }
        TextoSimples {
            objectName: "semEpisodios"
            anchors.centerIn: parent
            visible: layout.semEpisodios && !logica.falhaEpisodios && logica.episodiosVazios
            text: "Nenhum episódio nesta temporada."
            font.pixelSize: 13
            color: Tema.dica
        }
        BlocoFalha {
            objectName: "falhaEpisodios"
            anchors.centerIn: parent
            width: Math.min(parent.width - 112, 420)
            visible: layout.semEpisodios && logica.falhaEpisodios
            espaco: 10
            mensagem: "Não foi possível carregar os episódios."
            corMensagem: Tema.dica
            nomeBotao: "tentarEpisodios"
            onTentarDeNovo: layout.pai.tentarEpisodiosDeNovo()
        }
        EntraPeloInicio {
            anchors.fill: parent
            visible: !layout.semEpisodios
            ListView {
                objectName: "fileiraEpisodios"
                anchors.fill: parent
                orientation: ListView.Horizontal
                leftMargin: 56
                rightMargin: 56
                spacing: 12
                clip: false
                interactive: false
                keyNavigationEnabled: false
                cacheBuffer: 800
                model: layout.episodios
                delegate: Component {
                    TravaPontas {
                        travaEsquerda: index === 0
                        travaDireita: index === ListView.view.count - 1
                        alinharEm: 56
                        width: cartao.width
                        height: cartao.height
                        EpisodioCardTv {
                            id: cartao
                            focus: true
                            nome: model.nome
                            numero: model.numero
                            minutos: model.minutos
                            sinopse: model.sinopse
                            imagem: model.imagem
                            assistido: model.assistido
                            progresso: model.progresso
                            onTocar: logica.tocarEpisodio(model.itemId)
                            onMenu: logica.menuEpisodio(model.itemId)
                        }
                    }
                }
            }
        }
    }

    component Elenco: EntraPeloInicio {
        height: 120
        ListView {
            objectName: "fileiraElenco"
            anchors.fill: parent
            orientation: ListView.Horizontal
            leftMargin: 56
            rightMargin: 56
            spacing: 12
            clip: false
            interactive: false
            keyNavigationEnabled: false
            cacheBuffer: 600
            model: logica.elenco
            delegate: Component {
                TravaPontas {
                    travaEsquerda: index === 0
                    travaDireita: index === ListView.view.count - 1
                    alinharEm: 56
                    width: pessoa.width
                    height: pessoa.height
                    PessoaTv {
                        id: pessoa
                        focus: true
                        nome: model.nome
                        papel: model.papel
                        imagem: model.imagem
                        onClicked: logica.abrirPessoa(index)
                    }
                }
            }
        }
    }
}
