import QtQuick
import Telvio
import Telvio.Home
import Telvio.Tv

// The TV settings: five categories at the left, the selected one's rows at
// the right; select changes a row at once. The two columns have one key of
// their own each (Right to the first row, Left back to the selected
// category); every other move is the TV traversal's.
Pagina {
    id: pagina
    objectName: "TvSettingsScreen"
    readonly property alias estado: estado

    TvSettingsScreenState {
        id: estado
        navegacao: pagina.navegacao
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }
    Keys.onEscapePressed: pagina.fechar()

    TextoSimples {
        id: titulo
        x: 48
        y: 36
        text: "Configurações"
        font.pixelSize: 26
        font.weight: 800
    }

    FocusScope {
        id: categorias
        x: 48
        anchors.top: titulo.bottom
        anchors.topMargin: 20
        width: 210
        height: colunaCategorias.height
        focus: true
        Keys.onRightPressed: (evento) => { evento.accepted = true; opcoes.focarPrimeira() }

        Column {
            id: colunaCategorias
            width: parent.width
            spacing: 4
            Repeater {
                id: repetidorCategorias
                model: [
                    { rotulo: "Reprodução", icone: "play_circle" },
                    { rotulo: "Imagem e som", icone: "tune" },
                    { rotulo: "Legendas", icone: "subtitles" },
                    { rotulo: "Tela inicial", icone: "home" },
                    { rotulo: "Sobre", icone: "info" }
                ]
                TvFocavel {
                    id: categoria
                    objectName: "categoria" + index
                    required property int index
                    required property var modelData
                    readonly property bool selecionada: estado.categoria === index
                    width: colunaCategorias.width
                    height: 36
                    raio: 99
                    autofocus: index === 0
                    focus: index === 0
                    corFundo: focado ? Tema.sobreSuperficie : (selecionada ? Tema.comAlfa(Tema.primaria, 0.10) : "transparent")
                    onFocoMudou: (f) => { if (f) estado.categoria = index }
                    onClicked: opcoes.focarPrimeira()
                    contentItem: Row {
                        leftPadding: 13
                        spacing: 9
                        readonly property color cor: categoria.focado ? Tema.fundoPagina : (categoria.selecionada ? Tema.primaria : Tema.sobreSuperficie)
                        Icone { anchors.verticalCenter: parent.verticalCenter; nome: categoria.modelData.icone; tamanho: 15; color: parent.cor }
                        TextoSimples {
                            anchors.verticalCenter: parent.verticalCenter
                            text: categoria.modelData.rotulo
                            color: parent.cor
                            font.pixelSize: 13
                            font.weight: 600
                        }
                    }
                }
            }
        }
    }

    FocusScope {
        id: opcoes
        anchors.left: categorias.right
        anchors.leftMargin: 30
        anchors.right: parent.right
        anchors.rightMargin: 40
        anchors.top: categorias.top
        anchors.bottom: parent.bottom
        function focarPrimeira() {
            if (repetidorLinhas.count > 0)
                repetidorLinhas.itemAt(0).forceActiveFocus()
        }
        Keys.onLeftPressed: (evento) => {
            evento.accepted = true
            repetidorCategorias.itemAt(estado.categoria).forceActiveFocus()
        }

        Flickable {
            anchors.fill: parent
            contentHeight: colunaLinhas.height + 30
            clip: true
            Column {
                id: colunaLinhas
                width: parent.width
                spacing: 5
                Repeater {
                    id: repetidorLinhas
                    model: estado.linhas
                    TvFocavel {
                        id: linhaOpcao
                        objectName: "opcao_" + chave
                        required property string chave
                        required property string titulo
                        required property var descricao
                        required property var ligado
                        required property var detalhe
                        required property bool seta
                        width: colunaLinhas.width
                        height: Math.max(44, textos.implicitHeight + 22)
                        raio: 9
                        corFundo: focado ? Tema.sobreSuperficie : Tema.preenchimentoCampo
                        onClicked: estado.acionar(chave)
                        contentItem: Item {
                            Column {
                                id: textos
                                x: 15
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 30 - direita.width - 15
                                spacing: 2
                                TextoSimples {
                                    width: parent.width
                                    text: linhaOpcao.titulo
                                    color: linhaOpcao.focado ? Tema.fundoPagina : Tema.sobreSuperficie
                                    font.pixelSize: 13
                                    wrapMode: Text.Wrap
                                }
                                TextoSimples {
                                    visible: !!linhaOpcao.descricao
                                    width: parent.width
                                    text: linhaOpcao.descricao || ""
                                    color: linhaOpcao.focado ? Tema.comAlfa(Tema.fundoPagina, 0.7) : Tema.dica
                                    font.pixelSize: 10
                                    wrapMode: Text.Wrap
                                }
                            }
                            Item {
                                id: direita
                                anchors.right: parent.right
                                anchors.rightMargin: 15
                                anchors.verticalCenter: parent.verticalCenter
                                width: linhaOpcao.ligado !== undefined ? 32 : textoDetalhe.implicitWidth
                                height: 18
                                Rectangle {
                                    objectName: "chave"
                                    visible: linhaOpcao.ligado !== undefined
                                    width: 32
                                    height: 18
                                    radius: 9
                                    color: linhaOpcao.ligado ? Tema.primaria : Tema.trilhoDesligado
                                    Behavior on color { ColorAnimation { duration: 150 } }
                                    Rectangle {
                                        width: 14
                                        height: 14
                                        radius: 7
                                        y: 2
                                        x: linhaOpcao.ligado ? 16 : 2
                                        color: Tema.sobreFundo
                                        Behavior on x { NumberAnimation { duration: 150 } }
                                    }
                                }
                                TextoSimples {
                                    id: textoDetalhe
                                    objectName: "detalhe"
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    visible: linhaOpcao.ligado === undefined
                                    text: (linhaOpcao.detalhe || "") + (linhaOpcao.seta ? "  ›" : "")
                                    color: linhaOpcao.focado ? Tema.fundoPagina : Tema.primaria
                                    font.pixelSize: 13
                                    font.weight: 700
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
