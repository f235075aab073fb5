import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Catalog

// One person's titles as a grid of posters: a top bar and narrow margins on
// the desktop, wide margins and no bar on TV.
Pagina {
    id: pagina
    objectName: "TitulosDaPessoaTv"

    readonly property alias estado: estado
    readonly property bool tv: Globais.ehTv
    readonly property real margem: tv ? 56 : 20

    TitulosDaPessoaState {
        id: estado
        navegacao: pagina.navegacao
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Keys.onEscapePressed: estado.fechar()

    Item {
        id: barra
        visible: !pagina.tv
        height: pagina.tv ? 0 : 56
        anchors { left: parent.left; right: parent.right; top: parent.top }
        BotaoRedondo {
            objectName: "voltar"
            anchors { left: parent.left; leftMargin: 10; verticalCenter: parent.verticalCenter }
            icone: "arrow_back"
            dica: "Voltar"
            onAcionado: estado.fechar()
        }
    }

    Row {
        id: cabecalho
        anchors { left: parent.left; right: parent.right; top: barra.bottom
                  leftMargin: pagina.margem; rightMargin: pagina.margem; topMargin: pagina.tv ? 28 : 0 }
        spacing: 12
        Retrato {
            width: 44; height: 44
            endereco: estado.imagem
        }
        TextoSimples {
            objectName: "nomePessoa"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 56
            text: estado.nome
            font.pixelSize: 20
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }

    Item {
        id: corpo
        anchors { left: parent.left; right: parent.right; top: cabecalho.bottom; bottom: parent.bottom
                  leftMargin: pagina.margem; rightMargin: pagina.margem; topMargin: 16 }

        BusyIndicator {
            anchors.centerIn: parent
            running: visible
            visible: !estado.carregado
        }

        Column {
            objectName: "vazio"
            anchors.centerIn: parent
            visible: estado.carregado && estado.itens.count === 0
            spacing: 12
            TextoSimples {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Nenhum título encontrado."
                color: Tema.dica
            }
            BotaoPreenchido {
                objectName: "botaoVoltar"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Voltar"
                focus: parent.visible
                onVisibleChanged: if (visible) forceActiveFocus()
                onClicked: estado.fechar()
            }
        }

        GridView {
            id: grade
            objectName: "grade"
            // One gap wider than the body: each cell carries the gap at its right.
            anchors.fill: parent
            anchors.rightMargin: -14
            visible: estado.carregado && estado.itens.count > 0
            readonly property int colunas: pagina.estado.colunas(corpo.width)
            readonly property real celula: (corpo.width - (colunas - 1) * 14) / colunas
            topMargin: 6
            bottomMargin: 32
            cellWidth: celula + 14
            cellHeight: celula * 1.5 + 62 + 12
            clip: true
            model: pagina.estado.itens
            delegate: PosterCard {
                // PosterCard has an `estado` of its own.
                client: pagina.estado.cliente
                item: model.item
                largura: grade.celula
                autofocus: index === 0
                showTitle: true
                naFileiraContinuar: false
            }
        }
    }
}
