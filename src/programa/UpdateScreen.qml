import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.App

// Downloads and installs the offer the start gate accepted, with its
// progress; a failed attempt says why and offers a retry and, when allowed,
// a skip. Shown as the gate's own content, which the navigator never pops:
// on TV the screen takes the back key itself.
Pagina {
    id: tela
    objectName: "UpdateScreen"
    signal pular()

    readonly property alias estado: estado
    readonly property bool falhou: estado.erro.length > 0

    UpdateScreenState {
        id: estado
        navegacao: tela.navegacao
        onPulou: tela.pular()
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Loader {
        id: corpo
        anchors.fill: parent
        focus: true
        sourceComponent: Globais.ehTv ? corpoTv : corpoDesktop
    }

    // A fraction when one is known, else a sweep.
    component BarraProgresso: Item {
        id: barra
        property color trilho
        implicitHeight: 6
        Rectangle {
            anchors.fill: parent
            visible: estado.progresso > 0
            radius: 3
            color: barra.trilho
            Rectangle {
                objectName: "progressoDeterminado"
                width: parent.width * Math.min(1, estado.progresso)
                height: parent.height
                radius: 3
                color: Tema.primaria
            }
        }
        BarraIndeterminada {
            objectName: "progressoIndeterminado"
            anchors.fill: parent
            visible: estado.progresso <= 0
            raio: 3
            corTrilho: barra.trilho
        }
    }

    Component {
        id: corpoDesktop
        FocusScope {
            Column {
                anchors.centerIn: parent
                width: Math.min(420, tela.width - 48)

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 140
                    height: 140
                    source: "qrc:/Telvio/assets/logo.png"
                    sourceSize: Qt.size(280, 280)
                    fillMode: Image.PreserveAspectFit
                }
                Item { width: 1; height: 32 }

                Column {
                    width: parent.width
                    visible: !tela.falhou
                    TextoSimples {
                        objectName: "textoAtualizando"
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 16
                        text: "Atualizando para a versão " + estado.versao + "…"
                    }
                    Item { width: 1; height: 16 }
                    BarraProgresso {
                        width: parent.width
                        trilho: Tema.superficieElevada
                    }
                    Item { width: 1; height: 12 }
                    TextoSimples {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        text: "O app reabre sozinho em instantes."
                        color: Tema.dica
                        font.pixelSize: 13
                    }
                }

                BlocoFalha {
                    id: falha
                    width: parent.width
                    visible: tela.falhou
                    mensagem: estado.erro
                    rotulo.objectName: "textoErro"
                    rotulo.font.pixelSize: 15
                    nomeBotao: "botaoTentarDeNovo"
                    onTentarDeNovo: estado.atualizar()
                    BotaoTexto {
                        objectName: "botaoPular"
                        anchors.horizontalCenter: parent.horizontalCenter
                        visible: estado.podePular
                        text: estado.obrigatoria ? "CONTINUAR ASSIM MESMO" : "AGORA NÃO"
                        corTexto: Tema.dica
                        onClicked: estado.pular()
                    }
                    onVisibleChanged: if (visible) falha.forceActiveFocus()
                }
            }
        }
    }

    Component {
        id: corpoTv
        FocusScope {
            // The gate is the first page: no one else answers the back key.
            Keys.onPressed: (evento) => {
                const volta = evento.key === Qt.Key_Back || evento.key === Qt.Key_Escape
                              || evento.key === Qt.Key_Backspace
                if (!volta)
                    return
                evento.accepted = true
                if (!evento.isAutoRepeat)
                    estado.pular()
            }

            // Two dialogs, so the failed one has no content slot at all.
            DialogoTv {
                anchors.centerIn: parent
                visible: !tela.falhou
                titulo: "Atualizando para a versão " + estado.versao
                descricao: "Baixando… o instalador abre em seguida."

                BarraProgresso {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 360
                    height: 6
                    trilho: Tema.fundoControleTv
                }
            }
            DialogoTv {
                anchors.centerIn: parent
                visible: tela.falhou
                titulo: "Não foi possível atualizar"
                descricao: estado.erro

                botoes: [
                    BlocoFalha {
                        id: tentarTv
                        botao: BotaoDialogoTv { primario: true; largura: 180 }
                        textoBotao: "Tentar de novo"
                        nomeBotao: "botaoTentarDeNovo"
                        onTentarDeNovo: estado.atualizar()
                    },
                    BotaoDialogoTv {
                        objectName: "botaoPular"
                        visible: estado.podePular
                        largura: 150
                        text: estado.obrigatoria ? "Continuar assim mesmo" : "Depois"
                        onClicked: estado.pular()
                    }
                ]
                onVisibleChanged: if (visible) tentarTv.forceActiveFocus()
            }
        }
    }
}
