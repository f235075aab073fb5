import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Catalog

// The desktop layout of the details page, rebuilt at every width: below 700
// the narrow one (header picture, full-width button, labelled actions,
// episode lines), from 700 the wide one (backdrop, round buttons, episode grid).
Item {
    id: layout
    objectName: "DetalhesNovo"

    property DetailsScreenState pai
    readonly property alias logica: logica
    readonly property ModeloEpisodios episodios: pai ? pai.episodios : null
    readonly property bool semEpisodios: !episodios || episodios.count === 0
    readonly property bool estreito: width < 700
    readonly property real margem: estreito ? 18 : 48
    // Survives reloads of the title; a switch of copy makes a new layout.
    property bool sinopseAberta: false
    readonly property string enderecoFundo: estreito ? logica.fundoEstreito : logica.fundoLargo
    readonly property string enderecoLogo: logica.logo

    DetalhesLogica {
        id: logica
        pai: layout.pai
    }

    // True once the window has taken in a frame holding this layout: the
    // sections below the top block (posters with masks, portraits) are built
    // after that, so the first frame that shows the title does not wait on them.
    // afterAnimating comes on this thread, with the frame's items laid out,
    // just before the window takes them in; the flag turns one turn of the
    // event loop later, once that frame's synchronisation is over. Were it to
    // turn inside afterAnimating, an engine without the window's incubation
    // controller would build every section before the frame is taken in.
    // Not a signal of the render thread: once QML handles one, Qt carries
    // every later emission of the window's render-thread signals over to this
    // thread in an object of its own, and one still on its way when the
    // window goes is never freed.
    property bool topoMostrado: false
    function mostrarSecoes() { topoMostrado = true }
    Connections {
        target: layout.Window.window
        enabled: !layout.topoMostrado
        function onAfterAnimating() { Qt.callLater(layout.mostrarSecoes) }
    }

    function acionarAcao(chave) {
        logica.acionar(chave)
    }

    // Focuses the action `chave` of a row of actions (`acoes`, a Repeater),
    // else `principal` when it is enabled, else the row's first action that
    // takes the focus. False when none could.
    function focarEm(principal, acoes, chave) {
        const podeFocar = (c) => c && c.visible && c.enabled && c.activeFocusOnTab
        let alvo = null
        for (let i = 0; i < acoes.count && !alvo; ++i) {
            const acao = acoes.itemAt(i)
            if (acao && acao.chave === chave && podeFocar(acao))
                alvo = acao
        }
        if (!alvo && podeFocar(principal))
            alvo = principal
        for (let i = 0; i < acoes.count && !alvo; ++i) {
            if (podeFocar(acoes.itemAt(i)))
                alvo = acoes.itemAt(i)
        }
        if (alvo)
            alvo.forceActiveFocus(Qt.TabFocusReason)
        return alvo !== null
    }

    Fundo {
        objectName: "fundo"
        visible: !layout.estreito
        x: layout.width * 0.18
        width: layout.width - x
        height: layout.height * 0.9
        endereco: layout.estreito ? "" : layout.enderecoFundo
    }

    // Drawn over the page and first in the order of Tab, as it reads.
    BotaoRedondo {
        objectName: "voltar"
        x: 10
        y: 8
        z: 1
        icone: "arrow_back"
        dica: "Voltar"
        sobreImagem: true
        onAcionado: layout.pai.fechar()
    }

    Flickable {
        id: rolagem
        objectName: "rolagem"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(conteudo.height, alturaRetida)
        boundsBehavior: Flickable.StopAtBounds
        // While another season's episodes load (and the sections below them
        // come back), the page keeps the height it had, so it stays where the
        // user scrolled it instead of shrinking under the chips and jumping
        // up; it lets go when the user scrolls.
        property real alturaRetida: 0
        function reterAltura() { alturaRetida = contentHeight }
        onMovementStarted: alturaRetida = 0
        ScrollBar.vertical: barra.item

        Column {
            id: conteudo
            width: rolagem.width

            Loader {
                width: parent.width
                // The remote has no pointer: on the TV the page opens on its
                // main button, which holds the focus inside this block.
                focus: Globais.ehTv
                sourceComponent: layout.estreito ? topoEstreito : topoLargo
            }

            // The sections below the top block, their titles with them: none
            // is in the first frame that shows the title.
            Loader {
                width: parent.width
                active: layout.topoMostrado
                sourceComponent: Component {
                    Column {
                        Secao {
                            visible: logica.ehSerie && logica.temporadas.length > 0
                            titulo: "Episódios"
                            conteudo: Component {
                                Column {
                                    width: layout.width - 2 * layout.margem
                                    ListView {
                                        objectName: "chipsTemporadas"
                                        visible: logica.temporadas.length > 1
                                        width: parent.width
                                        height: visible ? 38 : 0
                                        orientation: ListView.Horizontal
                                        spacing: 8
                                        model: logica.temporadas
                                        delegate: ChipTemporada {
                                            texto: modelData.nome
                                            selecionada: modelData.selecionada
                                            onAcionado: {
                                                rolagem.reterAltura()
                                                layout.pai.selecionarTemporadaId(modelData.id)
                                            }
                                        }
                                    }
                                    Item { width: 1; height: logica.temporadas.length > 1 ? 14 : 0 }
                                    Episodios { width: parent.width }
                                }
                            }
                        }
                        Secao {
                            visible: logica.elenco.count > 0
                            titulo: "Elenco"
                            conteudo: Component {
                                ListView {
                                    objectName: "elenco"
                                    readonly property real raio: layout.estreito ? 32 : 44
                                    width: layout.width - 2 * layout.margem
                                    height: 2 * raio + 50
                                    orientation: ListView.Horizontal
                                    spacing: 12
                                    model: logica.elenco
                                    delegate: PessoaNova {
                                        nome: model.nome
                                        papel: model.papel
                                        imagem: model.imagem
                                        raio: ListView.view.raio
                                        onAcionado: logica.abrirPessoa(index)
                                    }
                                }
                            }
                        }
                        Secao {
                            visible: logica.recs.count > 0
                            titulo: logica.recsTitle
                            conteudo: Component { FileiraCapas { modelo: logica.recs } }
                        }
                        Secao {
                            visible: logica.personTitles.count > 0
                            titulo: logica.tituloPessoa
                            conteudo: Component { FileiraCapas { modelo: logica.personTitles } }
                        }
                        Secao {
                            visible: logica.genreTitles.count > 0
                            titulo: logica.tituloGenero
                            conteudo: Component { FileiraCapas { modelo: logica.genreTitles } }
                        }
                        Item { width: 1; height: 40 }
                    }
                }
            }
        }
    }

    // The scroll bar shows only while the page scrolls or under the pointer,
    // never in the first frame: it is made after that.
    Loader {
        id: barra
        active: layout.topoMostrado
        sourceComponent: Component { ScrollBar { parent: rolagem } }
    }


    component Secao: Column {
        id: secao
        property string titulo: ""
        property Component conteudo
        x: layout.margem
        width: layout.width - 2 * layout.margem
        Item { width: 1; height: 26 }
        TextoSimples {
            width: parent.width
            text: secao.titulo
            font.pixelSize: layout.estreito ? 17 : 19
            font.weight: Font.ExtraBold
        }
        Item { width: 1; height: 12 }
        Loader {
            asynchronous: true
            sourceComponent: secao.visible ? secao.conteudo : null
        }
    }

    component ChipTemporada: BotaoBase {
        id: chip
        property string texto: ""
        property bool selecionada: false
        signal acionado()
        objectName: "chip"
        height: 38
        width: rotulo.implicitWidth + 32
        padding: 0
        onClicked: if (!chip.selecionada) chip.acionado()
        background: Rectangle {
            radius: height / 2
            color: chip.selecionada ? Tema.sobreSuperficie : Tema.comAlfa(Tema.sobreSuperficie, chip.hovered ? 0.16 : 0.08)
            MarcaFoco {
                ativo: chip.activeFocus
                raio: height / 2
            }
        }
        contentItem: Item {
            TextoSimples {
                id: rotulo
                anchors.centerIn: parent
                text: chip.texto
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: chip.selecionada ? Tema.fundoPagina : Tema.sobreSuperficie
            }
        }
    }

    component Episodios: Item {
        id: area
        readonly property int colunas: Math.max(2, Math.min(6, Math.floor((width + 18) / 318)))
        readonly property real larguraCartao: (width - (colunas - 1) * 18) / colunas
        height: layout.semEpisodios ? 120 : (layout.estreito ? lista.height : grade.height)

        BusyIndicator {
            objectName: "esperaEpisodios"
            anchors.centerIn: parent
            visible: layout.semEpisodios && !logica.falhaEpisodios && !logica.episodiosVazios
            running: visible
        }
        // The server answered with none: no answer is still to come.
        TextoSimples {
            objectName: "semEpisodios"
            anchors.centerIn: parent
            visible: layout.semEpisodios && !logica.falhaEpisodios && logica.episodiosVazios
            text: "Nenhum episódio nesta temporada."
            font.pixelSize: 14
            color: Tema.dica
        }
        BlocoFalha {
            objectName: "falhaEpisodios"
            anchors.centerIn: parent
            visible: layout.semEpisodios && logica.falhaEpisodios
            espaco: 10
            mensagem: "Não foi possível carregar os episódios."
            corMensagem: Tema.dica
            nomeBotao: "tentarEpisodios"
            onTentarDeNovo: layout.pai.tentarEpisodiosDeNovo()
        }
        Flow {
            id: grade
            objectName: "gradeEpisodios"
            visible: !layout.estreito
            width: parent.width
            spacing: 18
            Repeater {
                model: layout.estreito ? null : layout.episodios
                delegate: EpisodioCartao {
                    width: area.larguraCartao
                    rotulo: model.rotulo
                    minutos: model.minutos
                    sinopse: model.sinopse
                    imagem: model.imagem
                    assistido: model.assistido
                    progresso: model.progresso
                    onAcionado: logica.tocarEpisodio(model.itemId)
                    onMenuPedido: logica.menuEpisodio(model.itemId)
                }
            }
        }
        Column {
            id: lista
            objectName: "listaEpisodios"
            visible: layout.estreito
            width: parent.width
            Repeater {
                model: layout.estreito ? layout.episodios : null
                delegate: EpisodioLinha {
                    width: lista.width
                    rotulo: model.rotulo
                    minutos: model.minutos
                    sinopse: model.sinopse
                    imagem: model.imagem
                    assistido: model.assistido
                    progresso: model.progresso
                    onAcionado: logica.tocarEpisodio(model.itemId)
                    onMenuPedido: logica.menuEpisodio(model.itemId)
                }
            }
        }
    }

    component FileiraCapas: ListView {
        property var modelo
        readonly property real largura: layout.estreito ? 110 : 150
        width: layout.width - 2 * layout.margem
        height: 1.5 * largura + 56
        orientation: ListView.Horizontal
        spacing: 12
        model: modelo
        delegate: PosterCard {
            client: logica.client
            item: model.item
            largura: ListView.view.largura
            showTitle: true
            autofocus: false
            naFileiraContinuar: false
        }
    }

    component Titulo: Item {
        id: titulo
        property real larguraLogo: 380
        property real alturaLogo: 120
        // The name stands in for a title without a logo and for a logo that
        // failed; while the logo loads its box stays empty.
        readonly property bool porExtenso: layout.enderecoLogo === "" || logo.status === Image.Error
        width: larguraLogo
        height: porExtenso ? texto.implicitHeight : alturaLogo
        TextoSimples {
            id: texto
            objectName: "tituloTexto"
            anchors.bottom: parent.bottom
            width: parent.width
            visible: titulo.porExtenso
            text: logica.nome
            font.pixelSize: layout.estreito ? 30 : 44
            font.weight: Font.ExtraBold
            lineHeight: 1.05
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
        ImagemRede {
            id: logo
            objectName: "tituloLogo"
            // A box of its own size, not the title's: were it to follow the
            // title, a failed logo would shrink its box, be asked for again
            // at the new size and hide the name while it reloads.
            anchors.bottom: parent.bottom
            width: titulo.larguraLogo
            height: titulo.alturaLogo
            visible: !titulo.porExtenso
            endereco: layout.enderecoLogo
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            verticalAlignment: Image.AlignBottom
            opacity: status === Image.Ready ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }

    component CorpoTopo: Column {
        id: corpo
        Flow {
            objectName: "meta"
            width: parent.width
            spacing: 10
            Repeater {
                model: logica.meta
                // Two items a piece and no loader: a badge's outline (none
                // for plain text) around its text; the rating's star is a
                // piece of that same text, in the gold of the theme.
                delegate: Rectangle {
                    id: peca
                    readonly property string tipo: modelData.tipo
                    readonly property bool selo: tipo !== "texto" && tipo !== "nota"
                    implicitWidth: textoPeca.implicitWidth + (selo ? 10 : 0)
                    implicitHeight: textoPeca.implicitHeight + (selo ? 2 : 0)
                    radius: 4
                    color: "transparent"
                    border.width: selo ? 1.2 : 0
                    border.color: tipo === "dourado" ? Tema.primaria : Tema.sobreSuperficieSuave
                    Text {
                        id: textoPeca
                        x: peca.selo ? 5 : 0
                        y: peca.selo ? 1 : 0
                        // Only the star is markup; the rating is a number of ours.
                        textFormat: peca.tipo === "nota" ? Text.StyledText : Text.PlainText
                        text: peca.tipo === "nota"
                              ? "<font color=\"" + Tema.primaria + "\">★ </font>" + modelData.texto
                              : modelData.texto
                        font.pixelSize: peca.selo ? 11 : 14
                        font.weight: peca.selo ? Font.Bold : Font.Normal
                        color: peca.tipo === "dourado" ? Tema.primaria : Tema.sobreSuperficieSuave
                    }
                }
            }
        }
        Item { width: 1; height: 16 }
        Loader {
            id: botoes
            width: parent.width
            focus: true
            sourceComponent: layout.estreito ? botoesEstreitos : botoesLargos

            // The actions are made anew whenever their marks change (the
            // server's copy, a toggle), and the main button is disabled while
            // a series has no episode to play: the control the keyboard was on
            // goes and the focus stays on this loader, which draws none and
            // takes no key. It goes back to the same action once the row is
            // made again, else to the main button, else to the first action.
            function devolverFoco() {
                if (layout.Window.activeFocusItem === botoes && botoes.item)
                    botoes.item.focarDeNovo()
            }
            Connections {
                target: layout.Window.window
                function onActiveFocusItemChanged() {
                    if (layout.Window.activeFocusItem === botoes)
                        Qt.callLater(botoes.devolverFoco)
                }
            }
            Connections {
                target: logica
                function onMudou() { Qt.callLater(botoes.devolverFoco) }
            }
        }
        Item { width: 1; height: 16; visible: logica.sinopse !== "" }
        TextoSimples {
            id: sinopse
            objectName: "sinopse"
            visible: logica.sinopse !== ""
            width: parent.width
            text: logica.sinopse
            font.pixelSize: 14
            wrapMode: Text.Wrap
            elide: layout.sinopseAberta ? Text.ElideNone : Text.ElideRight
            maximumLineCount: layout.sinopseAberta ? 1000 : (layout.estreito ? 3 : 4)
            MouseArea {
                anchors.fill: parent
                onClicked: layout.sinopseAberta = !layout.sinopseAberta
            }
        }
        // Made only for an overview long enough to be cut, and kept while
        // it is open, so the click that opens it does not destroy it.
        Loader {
            visible: !layout.sinopseAberta
            active: logica.sinopseLonga
            sourceComponent: Component {
                BotaoBase {
                    id: mais
                    objectName: "mais"
                    text: "mais"
                    padding: 2
                    raio: 4
                    pesoTexto: Font.Bold
                    onClicked: layout.sinopseAberta = true
                    // Its mark is made only while it has the focus, not with the page.
                    background: Loader {
                        active: mais.activeFocus
                        sourceComponent: Component {
                            MarcaFoco {
                                ativo: mais.activeFocus
                                raio: 4
                            }
                        }
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
            }
        }
        Item { width: 1; height: 8; visible: logica.comElenco !== "" }
        TextoSimples {
            objectName: "comElenco"
            visible: logica.comElenco !== ""
            width: parent.width
            text: logica.comElenco
            color: Tema.dica
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Component {
        id: botoesLargos
        Column {
            id: botoesDoLargo
            // The action the keyboard was on last; empty for the main button.
            property string chaveFocada: ""
            function focarDeNovo() { return layout.focarEm(principalLargo, acoesLargas, chaveFocada) }
            Flow {
                width: parent.width
                spacing: 10
                BotaoPrincipal {
                    id: principalLargo
                    height: 46
                    focus: true
                    texto: logica.textoPrincipal
                    enabled: logica.principalAtivo
                    onClicked: logica.principal()
                    onActiveFocusChanged: if (activeFocus) botoesDoLargo.chaveFocada = ""
                }
                Repeater {
                    id: acoesLargas
                    model: logica.acoes
                    delegate: BotaoRedondo {
                        readonly property string chave: modelData.chave
                        objectName: "acao_" + modelData.chave
                        icone: modelData.icone
                        dica: modelData.dica
                        ativo: modelData.ativo
                        onAcionado: layout.acionarAcao(modelData.chave)
                        onActiveFocusChanged: if (activeFocus) botoesDoLargo.chaveFocada = chave
                    }
                }
            }
            Item { width: 1; height: 8; visible: logica.linhaPrincipal !== "" }
            TextoSimples {
                objectName: "linhaPrincipal"
                visible: logica.linhaPrincipal !== ""
                width: parent.width
                text: logica.linhaPrincipal
                color: Tema.dica
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
    Component {
        id: botoesEstreitos
        Column {
            id: botoesDoEstreito
            property string chaveFocada: ""
            function focarDeNovo() { return layout.focarEm(principalEstreito, acoesEstreitas, chaveFocada) }
            BotaoPrincipal {
                id: principalEstreito
                width: parent.width
                height: 48
                focus: true
                texto: logica.textoPrincipal
                enabled: logica.principalAtivo
                onClicked: logica.principal()
                onActiveFocusChanged: if (activeFocus) botoesDoEstreito.chaveFocada = ""
            }
            Item { width: 1; height: 6; visible: logica.linhaPrincipal !== "" }
            TextoSimples {
                objectName: "linhaPrincipal"
                visible: logica.linhaPrincipal !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: logica.linhaPrincipal
                color: Tema.dica
            }
            Item { width: 1; height: 14 }
            Row {
                id: fila
                width: parent.width
                Repeater {
                    id: acoesEstreitas
                    model: logica.acoes
                    delegate: AcaoComNome {
                        readonly property string chave: modelData.chave
                        objectName: "acao_" + modelData.chave
                        width: fila.width / Math.max(1, logica.acoes.length)
                        icone: modelData.icone
                        rotulo: modelData.rotulo
                        ativo: modelData.ativo
                        onAcionado: layout.acionarAcao(modelData.chave)
                        onActiveFocusChanged: if (activeFocus) botoesDoEstreito.chaveFocada = chave
                    }
                }
            }
        }
    }

    Component {
        id: topoLargo
        Item {
            width: layout.width
            height: Math.max(layout.height * 0.62, blocoLargo.implicitHeight + 80)
            Column {
                id: blocoLargo
                x: layout.margem
                anchors.bottom: parent.bottom
                width: Math.min(560, layout.width - 2 * layout.margem)
                Titulo { larguraLogo: parent.width; alturaLogo: 120 }
                Item { width: 1; height: 16 }
                CorpoTopo { width: parent.width }
            }
        }
    }
    Component {
        id: topoEstreito
        Column {
            width: layout.width
            Item {
                width: layout.width
                height: Math.max(240, Math.min(380, 0.75 * layout.width))
                Rectangle { anchors.fill: parent; color: Tema.superficieElevada }
                ImagemRede {
                    anchors.fill: parent
                    endereco: layout.enderecoFundo
                    verticalAlignment: Image.AlignTop
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.0; color: Tema.comAlfa(Tema.fundoPagina, 0.6) }
                        GradientStop { position: 0.45; color: Tema.comAlfa(Tema.fundoPagina, 0.2) }
                        GradientStop { position: 0.98; color: Tema.fundoPagina }
                    }
                }
                Titulo {
                    x: layout.margem
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 6
                    larguraLogo: Math.min(0.7 * layout.width, layout.width - 2 * layout.margem)
                    alturaLogo: 84
                }
            }
            Item { width: 1; height: 10 }
            CorpoTopo {
                x: layout.margem
                width: layout.width - 2 * layout.margem
            }
        }
    }
}
