import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Library
import Telvio.Tv

// What is downloaded and downloading: cancel, play offline, delete.
Pagina {
    id: pagina
    objectName: "DownloadsScreen"

    readonly property alias estado: estado
    readonly property bool tv: Globais.ehTv

    DownloadsScreenState {
        id: estado
        navegacao: pagina.navegacao
    }

    Keys.onEscapePressed: pagina.fechar()

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    // Desktop.
    Item {
        anchors.fill: parent
        visible: !pagina.tv
        Row {
            id: barra
            x: 8
            y: 8
            spacing: 8
            BotaoVoltar { alvo: pagina; anchors.verticalCenter: parent.verticalCenter }
            TextoSimples { text: "Downloads"; font.pixelSize: 22; font.weight: Font.ExtraBold; anchors.verticalCenter: parent.verticalCenter }
        }
        Column {
            objectName: "vazioDesktop"
            anchors.centerIn: parent
            visible: estado.vazio
            spacing: 8
            Icone { anchors.horizontalCenter: parent.horizontalCenter; nome: "download"; tamanho: 48; color: Tema.dica }
            TextoSimples { anchors.horizontalCenter: parent.horizontalCenter; text: "Nada baixado ainda"; color: Tema.dica }
            TextoSimples {
                objectName: "dicaDesktop"
                anchors.horizontalCenter: parent.horizontalCenter
                horizontalAlignment: Text.AlignHCenter
                text: "Clique com o botão direito num filme ou episódio\ne escolha \"Baixar\" pra assistir offline."
                color: Tema.dica
                font.pixelSize: 12
            }
        }
        ListView {
            id: listaDesktop
            objectName: "listaDesktop"
            visible: !pagina.tv && !estado.vazio
            anchors.fill: parent
            anchors.topMargin: barra.y + barra.height + 20
            anchors.margins: 20
            spacing: 12
            clip: true
            model: pagina.tv ? null : estado.modelo
            delegate: Item {
                id: linhaDesktop
                objectName: "linha-" + model.itemId
                width: listaDesktop.width
                height: 66
                TapHandler { enabled: !model.baixando; onTapped: estado.tocar(model.itemId) }
                Row {
                    anchors.fill: parent
                    spacing: 12
                    Item {
                        width: model.baixando ? 40 : 44
                        height: 66
                        Icone { visible: model.baixando; anchors.centerIn: parent; nome: "downloading"; tamanho: 24; color: Tema.primaria }
                        Rectangle {
                            visible: !model.baixando
                            anchors.fill: parent
                            radius: 6
                            color: Tema.superficieElevada
                            clip: true
                            Icone { anchors.centerIn: parent; visible: model.poster === ""; nome: "movie"; tamanho: 20; color: Tema.dica }
                            Image { anchors.fill: parent; visible: model.poster !== ""; source: model.poster; fillMode: Image.PreserveAspectCrop; asynchronous: true }
                        }
                    }
                    Column {
                        width: parent.width - 44 - botoes.width - 24
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        TextoSimples {
                            objectName: "tituloDesktop"
                            width: parent.width
                            text: model.titulo
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        TextoSimples {
                            objectName: "subtituloDesktop"
                            visible: !model.baixando
                            text: model.subtituloDesktop
                            color: Tema.dica
                            font.pixelSize: 12
                        }
                        ProgressBar {
                            visible: model.baixando
                            width: parent.width
                            value: model.progresso
                            background: Rectangle { implicitHeight: 6; radius: 3; color: Tema.superficieElevada }
                            contentItem: Item {
                                Rectangle { width: parent.width * model.progresso; height: 6; radius: 3; color: Tema.primaria }
                            }
                        }
                    }
                    Row {
                        id: botoes
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        TvRedondo {
                            objectName: "cancelar"
                            visible: model.baixando
                            icone: "close"
                            tamanho: 36
                            ToolTip.visible: hovered
                            ToolTip.text: "Cancelar"
                            onClicked: estado.cancelar(model.itemId)
                        }
                        TvRedondo {
                            objectName: "assistir"
                            visible: !model.baixando
                            icone: "play_arrow"
                            tamanho: 36
                            ToolTip.visible: hovered
                            ToolTip.text: "Assistir"
                            onClicked: estado.tocar(model.itemId)
                        }
                        TvRedondo {
                            objectName: "excluir"
                            visible: !model.baixando
                            icone: "delete"
                            tamanho: 36
                            ToolTip.visible: hovered
                            ToolTip.text: "Excluir download"
                            onClicked: estado.excluir(model.itemId)
                        }
                    }
                }
            }
        }
    }

    // TV.
    Column {
        visible: pagina.tv
        anchors.fill: parent
        anchors.leftMargin: 44
        anchors.topMargin: 28
        anchors.rightMargin: 32
        TextoSimples { id: tituloTv; text: "Downloads"; font.pixelSize: 26; font.weight: Font.ExtraBold }
        Item { width: 1; height: 4 }
        TextoSimples { id: resumoTv; objectName: "resumoTv"; text: estado.resumo; color: Tema.dica; font.pixelSize: 12 }
        Item { width: 1; height: 20 }
        Item {
            width: parent.width
            height: pagina.height - 28 - tituloTv.height - resumoTv.height - 24

            Column {
                objectName: "vazioTv"
                visible: estado.vazio
                anchors.centerIn: parent
                spacing: 8
                Icone { anchors.horizontalCenter: parent.horizontalCenter; nome: "download"; tamanho: 40; color: Tema.dica }
                TextoSimples { anchors.horizontalCenter: parent.horizontalCenter; text: "Nada baixado ainda"; font.pixelSize: 16; font.weight: Font.Bold }
                TextoSimples {
                    objectName: "dicaTv"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Segure OK num filme ou episódio e escolha \"Baixar\" pra assistir offline."
                    color: Tema.dica
                    font.pixelSize: 12
                }
                Item { width: 1; height: 8 }
                TvPilula {
                    objectName: "voltarTv"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "Voltar"
                    autofocus: pagina.tv && estado.vazio
                    onClicked: pagina.fechar()
                }
            }
            ListView {
                id: listaTv
                objectName: "listaTv"
                visible: !estado.vazio
                width: 650
                height: parent.height
                spacing: 7
                clip: false
                footer: Item { width: 1; height: 24 }
                // The rows' buttons hold the focus, never a row itself.
                currentIndex: -1
                keyNavigationEnabled: false
                model: pagina.tv ? estado.modelo : null
                // The first row's button takes the focus once: cancel when a
                // download runs, else play.
                property bool focoDado: false
                delegate: LinhaTv {
                    objectName: "linhaTv-" + model.itemId
                    titulo: model.titulo
                    subtitulo: model.subtituloTv
                    poster: model.poster
                    baixando: model.baixando
                    progresso: model.progresso
                    TvRedondo {
                        id: cancelarTv
                        objectName: "cancelarTv"
                        visible: model.baixando
                        icone: "close"
                        tamanho: 32
                        onClicked: estado.cancelar(model.itemId)
                    }
                    TvRedondo {
                        id: tocarTv
                        objectName: "tocarTv"
                        visible: !model.baixando
                        icone: "play_arrow"
                        tamanho: 32
                        onClicked: estado.tocar(model.itemId)
                    }
                    TvRedondo {
                        objectName: "excluirTv"
                        visible: !model.baixando
                        icone: "delete"
                        tamanho: 32
                        onClicked: estado.excluir(model.itemId)
                    }
                    Component.onCompleted: {
                        if (index !== 0 || listaTv.focoDado)
                            return
                        listaTv.focoDado = true
                        // The first row is the first running one when any runs.
                        const primeiro = model.baixando ? cancelarTv : tocarTv
                        Qt.callLater(() => primeiro.forceActiveFocus())
                    }
                }
            }
        }
    }
}
