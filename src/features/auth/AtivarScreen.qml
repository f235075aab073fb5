import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Auth

// Device activation. The gate shows it as its own content and hands it its
// page's way to the stack (`rota`), so the home screen takes the gate's place.
Pagina {
    id: tela
    objectName: "AtivarScreen"

    property Navegacao rota: tela.navegacao
    readonly property alias estado: estado
    readonly property bool layoutTv: Globais.ehTv && estado.temCodigo && !estado.temErro

    AtivarScreenState {
        id: estado
        navegacao: tela.rota
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    RolagemEntrada {
        id: comum
        objectName: "layoutComum"
        visible: !tela.layoutTv
        anchors.fill: parent
        anchors.margins: 24
        contentWidth: width
        contentHeight: Math.max(height, coluna.implicitHeight)

        Column {
            id: coluna
            width: Math.min(560, comum.width)
            anchors.horizontalCenter: parent.horizontalCenter
            y: Math.max(0, (comum.height - implicitHeight) / 2)
            spacing: 16

            Image {
                objectName: "logoAtivar"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Globais.ehTv ? 120 : 96
                height: width
                source: "qrc:/Telvio/assets/logo.png"
                sourceSize: Qt.size(240, 240)
            }
            TextoSimples {
                objectName: "titulo"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Globais.ehTv ? "Pra entrar, use seu celular ou computador:" : "Entre com a sua conta do Telvio+"
                font.pixelSize: Globais.ehTv ? 28 : 22
                font.weight: Font.DemiBold
            }

            // Error.
            BlocoFalha {
                visible: estado.temErro
                width: parent.width
                focus: visible
                mensagem: estado.erro
                rotulo.objectName: "erro"
                onTentarDeNovo: estado.novoCodigo()
            }

            // Waiting for a code.
            BusyIndicator {
                objectName: "aguardandoCodigo"
                visible: !estado.temErro && !estado.temCodigo
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
            }

            // The code (on the desktop; the TV has its own layout for it).
            Column {
                objectName: "corpoCodigo"
                visible: !estado.temErro && estado.temCodigo && !Globais.ehTv
                width: parent.width
                spacing: 10
                BotaoPreenchido {
                    id: ativarAqui
                    objectName: "ativarAqui"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "ATIVAR NESTE APARELHO"
                    focus: visible
                    contentItem: ConteudoBotao { botao: ativarAqui; icone: "open_in_browser" }
                    onClicked: estado.abrirAqui()
                }
                TextoSimples {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: "Abre o site já com o código: toque em Ativar e volte para cá."
                    color: Tema.dica
                }
                TextoSimples {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Ou, de outro aparelho, abra:"
                    color: Tema.dica
                }
                TextoSimples {
                    objectName: "endereco"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: estado.endereco
                    color: Tema.primaria
                    font.pixelSize: 18
                    font.weight: Font.ExtraBold
                }
                TextoSimples {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "e digite o código:"
                    color: Tema.dica
                }
                CaixaCodigo {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    texto: estado.codigoTexto
                }
                QrNoCartao {
                    anchors.horizontalCenter: parent.horizontalCenter
                    conteudo: visible ? estado.link : ""
                }
                TextoSimples {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Ou aponte a câmera do celular para o QR code."
                    color: Tema.dica
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 8
                    BusyIndicator { width: 18; height: 18; running: parent.visible }
                    TextoSimples {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Aguardando ativação… o app entra sozinho."
                        color: Tema.dica
                    }
                }
            }

            BotaoTexto {
                id: usarEmail
                objectName: "usarEmail"
                visible: !Globais.ehTv
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Prefiro receber um código por e-mail"
                contentItem: ConteudoBotao { botao: usarEmail; icone: "mail" }
                onClicked: estado.usarEmail()
            }
        }
    }

    // The TV once the code is in: nothing to focus, everything happens on another device.
    Row {
        objectName: "layoutTv"
        visible: tela.layoutTv
        anchors.centerIn: parent
        spacing: 56

        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            Image {
                width: 72
                height: 72
                source: "qrc:/Telvio/assets/logo.png"
                sourceSize: Qt.size(144, 144)
            }
            TextoSimples {
                text: "Entre com a sua conta"
                font.pixelSize: 26
                font.weight: Font.ExtraBold
            }
            TextoSimples {
                text: "No celular ou computador, abra"
                color: Tema.dica
            }
            TextoSimples {
                text: estado.endereco
                color: Tema.primaria
                font.pixelSize: 22
                font.weight: Font.ExtraBold
            }
            TextoSimples {
                text: "e digite o código:"
                color: Tema.dica
            }
            CaixaCodigo {
                grande: true
                texto: estado.codigoTexto
            }
            Row {
                spacing: 8
                BusyIndicator { width: 14; height: 14; running: tela.layoutTv }
                TextoSimples {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Aguardando ativação… a TV entra sozinha."
                    color: Tema.dica
                }
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
            QrNoCartao {
                anchors.horizontalCenter: parent.horizontalCenter
                lado: 190
                conteudo: tela.layoutTv ? estado.link : ""
            }
            TextoSimples {
                width: 210
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Ou aponte a câmera do celular para o QR code."
                color: Tema.dica
            }
        }
    }
}
