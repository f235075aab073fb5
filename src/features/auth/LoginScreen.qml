import QtQuick
import Telvio
import Telvio.Auth
import Telvio.Catalog

// Sign-in by e-mail code, one layout for mouse, keyboard and remote. Below
// 760 px the two blocks stack; from 760 they sit side by side and, while the
// window is narrower than both, the page scrolls sideways.
Pagina {
    id: tela
    objectName: "LoginScreen"

    readonly property alias estado: estado
    readonly property bool naEtapaCodigo: estado.etapa === LoginScreenState.Codigo
    readonly property bool estreita: width < 760
    readonly property real larguraConteudo: estreita ? 380 : 300 + 56 + 380
    readonly property real margemLateral: estreita ? 24 : 48

    LoginScreenState {
        id: estado
        navegacao: tela.navegacao
    }

    // In the code step back goes to the address step (not while a request runs).
    podeVoltar: !naEtapaCodigo
    onVoltaRecusada: estado.voltar()

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    RolagemEntrada {
        id: rolagem
        objectName: "rolagem"
        anchors.fill: parent
        contentWidth: Math.max(width, tela.larguraConteudo + 2 * tela.margemLateral)
        contentHeight: Math.max(height, blocos.height + 48)
        flickableDirection: Flickable.AutoFlickIfNeeded

        Item {
            id: blocos
            objectName: "blocos"
            width: tela.larguraConteudo
            height: tela.estreita ? bloco1.height + 28 + bloco2.height : Math.max(bloco1.height, bloco2.height)
            x: Math.max(tela.margemLateral, (rolagem.width - width) / 2)
            y: Math.max(24, (rolagem.height - height) / 2)

            Column {
                id: bloco1
                objectName: "bloco1"
                width: tela.estreita ? 380 : 300
                spacing: 12
                Image {
                    width: 72
                    height: 72
                    source: "qrc:/Telvio/assets/logo.png"
                    sourceSize: Qt.size(144, 144)
                }
                TextoSimples {
                    text: "Entrar com e-mail"
                    font.pixelSize: 26
                    font.weight: Font.ExtraBold
                }
                TextoSimples {
                    objectName: "explicacao"
                    width: parent.width
                    wrapMode: Text.Wrap
                    color: Tema.dica
                    text: tela.naEtapaCodigo ? "Enviamos um código de 6 dígitos para\n" + estado.emailLimpo
                                             : "Digite o e-mail da sua conta. Vamos enviar um código de 6 dígitos."
                }
            }

            Column {
                id: bloco2
                objectName: "bloco2"
                x: tela.estreita ? 0 : 300 + 56
                y: tela.estreita ? bloco1.height + 28 : 0
                width: 380

                Loader {
                    id: vagaCampo
                    width: parent.width
                    focus: true
                    sourceComponent: tela.naEtapaCodigo ? campoCodigo : campoEmail
                }
                Item {
                    width: parent.width
                    height: 34
                    TextoSimples {
                        objectName: "erro"
                        anchors.fill: parent
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        text: estado.erro
                        color: Tema.erro
                    }
                }
                BotaoDialogoTv {
                    objectName: "principal"
                    width: parent.width
                    primario: true
                    text: estado.ocupado ? "Aguarde…" : (tela.naEtapaCodigo ? "Entrar" : "Receber código")
                    onClicked: {
                        if (estado.ocupado)
                            return
                        if (tela.naEtapaCodigo)
                            estado.confirmarCodigo()
                        else
                            estado.pedirCodigo()
                    }
                }
                Item { width: 1; height: 12 }
                BotaoDialogoTv {
                    objectName: "secundario"
                    width: parent.width
                    icone: tela.naEtapaCodigo ? "mail" : "qr_code"
                    text: tela.naEtapaCodigo ? "Usar outro e-mail" : "Entrar com código de ativação"
                    onClicked: tela.naEtapaCodigo ? estado.voltarAoEmail() : estado.usarAtivacao()
                }
            }
        }
    }

    Component {
        id: campoEmail
        CampoTv {
            focus: true
            CampoPilula {
                objectName: "campoEmail"
                width: 380
                focus: true
                placeholderText: "E-mail da sua conta"
                font.pixelSize: 18
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                EnterKey.type: Qt.EnterKeyNext
                text: estado.email
                onTextEdited: estado.email = text
                onAccepted: estado.pedirCodigo()
            }
        }
    }
    Component {
        id: campoCodigo
        CampoTv {
            focus: true
            CampoPilula {
                objectName: "campoCodigo"
                width: 380
                focus: true
                placeholderText: "······"
                maximumLength: 6
                font.pixelSize: 26
                font.weight: Font.Bold
                font.letterSpacing: 12
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhDigitsOnly
                EnterKey.type: Qt.EnterKeyDone
                text: estado.codigo
                onTextEdited: estado.codigo = text
                onAccepted: estado.confirmarCodigo()
            }
        }
    }
}
