import QtQuick
import Telvio
import Telvio.Catalog

// Stand-in for the details page until it is built: the title it was opened
// for, a note that it is a stand-in, and the way back.
Pagina {
    id: pagina
    objectName: "DetailsScreen"

    readonly property alias estado: estado

    DetailsScreenState {
        id: estado
        navegacao: pagina.navegacao
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Keys.onEscapePressed: pagina.fechar()

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 640)
        spacing: 20

        TextoSimples {
            objectName: "titulo"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: estado.titulo
            font.pixelSize: 32
            font.weight: Font.Bold
        }
        TextoSimples {
            objectName: "aviso"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Provisória: a página de detalhes ainda não existe."
            color: Tema.dica
            font.pixelSize: 16
        }
        BotaoPreenchido {
            objectName: "botaoVoltar"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Voltar"
            focus: true
            onClicked: pagina.fechar()
        }
    }
}
