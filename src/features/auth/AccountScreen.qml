import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Auth
import Telvio.Tv

// The signed-in account. The desktop page (also the TV's while loading or
// failed): a top bar and a narrow column of cards. The TV page: two columns
// with pills and a QR code of the account's page that renews itself.
Pagina {
    id: tela
    objectName: "AccountScreen"

    readonly property alias estado: estado
    readonly property bool paginaTv: Globais.ehTv && !estado.carregando && estado.erro === "" && estado.temConta

    AccountScreenState {
        id: estado
        navegacao: tela.navegacao
    }

    Keys.onEscapePressed: tela.fechar()

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    // Desktop page.
    Item {
        objectName: "paginaDesktop"
        anchors.fill: parent
        visible: !tela.paginaTv

        Row {
            id: barra
            x: 8
            height: 56
            spacing: 8
            BotaoIcone {
                objectName: "voltar"
                anchors.verticalCenter: parent.verticalCenter
                text: "←"
                onClicked: tela.fechar()
            }
            TextoSimples {
                anchors.verticalCenter: parent.verticalCenter
                text: "Minha conta"
                font.pixelSize: 20
                font.weight: Font.ExtraBold
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            visible: estado.carregando
            running: visible
        }

        BlocoFalha {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 560)
            visible: !estado.carregando && estado.erro !== ""
            focus: Globais.ehTv && visible
            mensagem: estado.erro
            rotulo.objectName: "erro"
            onTentarDeNovo: estado.carregar()
        }

        Flickable {
            id: lista
            objectName: "conteudo"
            visible: !estado.carregando && estado.erro === "" && estado.temConta
            anchors.fill: parent
            anchors.topMargin: barra.height + 16
            anchors.bottomMargin: 32
            contentHeight: cartoes.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: cartoes
                width: Math.min(lista.width - 48, 560)
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 24

                Row {
                    spacing: 16
                    Rectangle {
                        width: 56
                        height: 56
                        radius: 28
                        color: Tema.primaria
                        TextoSimples {
                            objectName: "inicial"
                            anchors.centerIn: parent
                            text: estado.inicial
                            color: Tema.sobrePrimaria
                            font.pixelSize: 24
                            font.weight: Font.ExtraBold
                        }
                    }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        TextoSimples {
                            objectName: "usuario"
                            text: estado.usuario
                            font.pixelSize: 20
                            font.weight: Font.ExtraBold
                        }
                        TextoSimples {
                            objectName: "email"
                            text: estado.email
                            color: Tema.dica
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: detalhes.implicitHeight + 36
                    radius: 14
                    color: Tema.superficieElevada
                    Column {
                        id: detalhes
                        x: 18
                        y: 18
                        width: parent.width - 36
                        spacing: 0
                        TextoSimples {
                            text: "DETALHES"
                            color: Tema.primaria
                            font.pixelSize: 12
                            font.weight: Font.ExtraBold
                            font.letterSpacing: 1.5
                        }
                        Item { width: 1; height: 12 }
                        LinhaConta { visible: estado.membroDesde !== ""; rotulo: "Cliente desde"; valor: estado.membroDesde }
                        LinhaConta { visible: estado.versao !== ""; rotulo: "Versão do app"; valor: estado.versao }
                    }
                }

                Flow {
                    width: parent.width
                    spacing: 12
                    BotaoContorno {
                        id: abrirPainel
                        objectName: "abrirPainel"
                        text: "ABRIR PAINEL"
                        focus: true
                        contentItem: ConteudoBotao { botao: abrirPainel; icone: "open_in_new" }
                        onClicked: estado.abrirPainel()
                    }
                    BotaoContorno {
                        id: atualizar
                        objectName: "atualizar"
                        text: "ATUALIZAR"
                        contentItem: ConteudoBotao { botao: atualizar; icone: "refresh" }
                        onClicked: estado.carregar()
                    }
                    BotaoTexto {
                        id: sair
                        objectName: "sair"
                        text: "Sair da conta"
                        corTexto: Tema.dica
                        contentItem: ConteudoBotao { botao: sair; icone: "logout" }
                        onClicked: estado.sair()
                    }
                }
            }
        }
    }

    // TV page.
    Flickable {
        objectName: "paginaTv"
        visible: tela.paginaTv
        anchors.fill: parent
        anchors.leftMargin: 44
        anchors.topMargin: 28
        anchors.rightMargin: 32
        anchors.bottomMargin: 24
        contentHeight: colunaTv.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: colunaTv
            width: parent.width
            TextoSimples {
                text: "Minha conta"
                font.pixelSize: 26
                font.weight: Font.ExtraBold
            }
            Item { width: 1; height: 4 }
            TextoSimples {
                objectName: "linhaUsuario"
                text: estado.email === "" ? estado.usuario : estado.usuario + " · " + estado.email
                color: Tema.dica
                font.pixelSize: 12
            }
            Item { width: 1; height: 20 }
            Row {
                spacing: 20
                Column {
                    width: 380
                    Row {
                        visible: estado.membroDesde !== ""
                        bottomPadding: 7
                        TextoSimples { width: 120; text: "Cliente desde"; color: Tema.dica; font.pixelSize: 12 }
                        TextoSimples { text: estado.membroDesde; font.pixelSize: 12; font.weight: Font.DemiBold }
                    }
                    Item { width: 1; height: 12 }
                    Flow {
                        width: parent.width
                        spacing: 8
                        TvPilula {
                            objectName: "atualizarTv"
                            text: "Atualizar"
                            icone: "refresh"
                            onClicked: estado.carregar()
                            // The page appears only once the account has loaded
                            // (again after every refresh), long after it was made.
                            onVisibleChanged: if (visible) forceActiveFocus()
                        }
                        TvPilula {
                            objectName: "sairTv"
                            text: "Sair da conta"
                            icone: "logout"
                            onClicked: estado.sair()
                        }
                    }
                }
                Rectangle {
                    width: colunaTv.width - 380 - 20
                    height: cartaoTv.implicitHeight + 36
                    radius: 12
                    color: Tema.preenchimentoCampo
                    Column {
                        id: cartaoTv
                        x: 20
                        y: 18
                        width: parent.width - 40
                        TextoSimples {
                            text: "ABRIR NO CELULAR"
                            color: Tema.dica
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            font.letterSpacing: 1
                        }
                        Item { width: 1; height: 8 }
                        Rectangle {
                            width: 140
                            height: 140
                            radius: 8
                            color: Tema.fundoQr
                            CodigoQr {
                                objectName: "qrConta"
                                anchors.fill: parent
                                anchors.margins: 9
                                visible: estado.linkQr !== ""
                                conteudo: estado.linkQr
                            }
                            TextoSimples {
                                objectName: "semConexao"
                                anchors.centerIn: parent
                                visible: estado.linkQr === "" && estado.qrFalhou
                                text: "Sem conexão"
                                color: Tema.dicaSobreClaro
                                font.pixelSize: 12
                            }
                            BusyIndicator {
                                anchors.centerIn: parent
                                width: 20
                                height: 20
                                visible: estado.linkQr === "" && !estado.qrFalhou
                                running: visible
                            }
                        }
                        Item { width: 1; height: 8 }
                        TvPilula {
                            objectName: "gerarDeNovo"
                            visible: estado.qrFalhou
                            text: "Gerar código de novo"
                            icone: "refresh"
                            onClicked: estado.gerarQr()
                        }
                        TextoSimples {
                            visible: !estado.qrFalhou
                            width: parent.width
                            wrapMode: Text.Wrap
                            text: "O código vale por 10 minutos e se renova sozinho."
                            color: Tema.dica
                            font.pixelSize: 12
                        }
                        Item { width: 1; height: 18 }
                        TextoSimples {
                            visible: estado.versao !== ""
                            text: "Versão do app " + estado.versao
                            color: Tema.dica
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
    }
}
