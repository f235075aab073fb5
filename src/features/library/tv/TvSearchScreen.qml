import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Library
import Telvio.Tv

// The search: a text field on the desktop, the on-screen keyboard on TV;
// the same results area in both.
Pagina {
    id: pagina
    objectName: "TvSearchScreen"

    readonly property alias estado: estado
    readonly property bool tv: Globais.ehTv
    readonly property bool largo: width >= 700
    readonly property Item teclado: tv ? carregador.item.teclado : null

    TvSearchScreenState {
        id: estado
        navegacao: pagina.navegacao
    }

    Keys.onEscapePressed: pagina.fechar()

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Loader {
        id: carregador
        anchors.fill: parent
        sourceComponent: pagina.tv ? layoutTv : layoutDesktop
    }

    Component {
        id: layoutDesktop
        Item {
            Row {
                id: topo
                x: pagina.largo ? 24 : 4
                y: 10
                width: parent.width - x - (pagina.largo ? 40 : 16)
                spacing: 6
                BotaoVoltar { alvo: pagina; anchors.verticalCenter: parent.verticalCenter }
                CampoTexto {
                    id: campo
                    objectName: "campoBusca"
                    width: Math.min(640, topo.width - 48)
                    placeholderText: "Filme, série ou ator"
                    leftPadding: 36
                    rightPadding: 36
                    topPadding: 12
                    bottomPadding: 12
                    focus: true
                    EnterKey.type: Qt.EnterKeySearch
                    background: Rectangle {
                        // Its line is the field's focus mark.
                        objectName: "moldura"
                        radius: 8
                        color: Tema.preenchimentoCampo
                        border.width: campo.activeFocus ? 1.5 : 0
                        border.color: Tema.primaria
                    }
                    Icone { x: 8; anchors.verticalCenter: parent.verticalCenter; nome: "search"; tamanho: 20; color: Tema.dica }
                    TvRedondo {
                        objectName: "limparCampo"
                        visible: estado.texto.length > 0
                        anchors.right: parent.right
                        anchors.rightMargin: 4
                        anchors.verticalCenter: parent.verticalCenter
                        icone: "close"
                        tamanho: 28
                        focusPolicy: Qt.NoFocus
                        ToolTip.visible: hovered
                        ToolTip.text: "Limpar"
                        onClicked: estado.limpar()
                    }
                    onTextEdited: estado.definir(text)
                    onAccepted: estado.salvarRecente(text)
                    Component.onCompleted: forceActiveFocus()
                    Connections {
                        target: estado
                        function onTextoMudou() {
                            if (campo.text !== estado.texto)
                                campo.text = estado.texto
                        }
                    }
                }
            }
            ResultadosBusca {
                id: resultados
                estado: pagina.estado
                x: pagina.largo ? 34 : 10
                y: topo.y + topo.height + 10
                width: parent.width - 2 * x
                height: parent.height - y
            }
            // A press anywhere on the results keeps the term among the recent ones.
            PointHandler {
                target: null
                parent: resultados
                onActiveChanged: if (active) estado.salvarTermoMostrado()
            }
        }
    }

    Component {
        id: layoutTv
        Item {
            readonly property alias teclado: teclado
            TextoSimples {
                id: titulo
                x: 40
                y: 28
                text: "Buscar"
                font.pixelSize: 30
                font.weight: Font.ExtraBold
            }
            Column {
                id: colunaTeclado
                x: 40
                y: titulo.y + titulo.height + 18
                width: 365
                spacing: 15
                Rectangle {
                    width: 365
                    height: 43
                    radius: height / 2
                    color: Tema.preenchimentoCampo
                    Row {
                        x: 17
                        width: parent.width - 34
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 9
                        Icone { nome: "search"; tamanho: 18; color: Tema.dica; anchors.verticalCenter: parent.verticalCenter }
                        TextoSimples {
                            id: digitado
                            objectName: "textoDigitado"
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, parent.width - 40)
                            text: estado.texto.length > 0 ? estado.texto : "Título ou ator"
                            color: estado.texto.length > 0 ? Tema.sobreSuperficie : Tema.dica
                            font.pixelSize: 16
                            elide: Text.ElideRight
                            maximumLineCount: 1
                        }
                        Loader {
                            objectName: "cursor"
                            active: estado.texto.length > 0
                            anchors.verticalCenter: parent.verticalCenter
                            sourceComponent: Cursor { x: 2 }
                        }
                    }
                }
                Teclado {
                    id: teclado
                    onLetra: (c) => estado.tecla(c)
                    onEspaco: estado.espaco()
                    onApagar: estado.apagar()
                    onLimpar: estado.limpar()
                }
                TvPilula {
                    objectName: "tecladoSistema"
                    text: "Voz ou teclado da TV"
                    icone: "mic"
                    onClicked: estado.abrirTecladoSistema()
                }
            }
            // Never takes the focus itself; the focus entering it keeps the term.
            FocusScope {
                id: observador
                x: colunaTeclado.x + colunaTeclado.width + 28
                y: colunaTeclado.y
                width: parent.width - x - 24
                height: parent.height - y
                onActiveFocusChanged: if (activeFocus) estado.salvarTermoMostrado()
                ResultadosBusca {
                    anchors.fill: parent
                    estado: pagina.estado
                    onFocarTeclado: teclado.focarPrimeira()
                }
            }
        }
    }
}
