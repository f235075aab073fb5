import QtQuick
import Telvio

// A desktop dialog: a title, its content and a row of actions on a dark
// surface, centred over the page.
Modal {
    id: janela
    property string titulo
    property color superficie: Tema.superficieElevada
    default property alias corpo: vaga.data
    property alias acoes: linhaAcoes.data
    property real largura: 380

    Rectangle {
        width: janela.largura + 48
        height: coluna.implicitHeight + 48
        radius: 16
        color: janela.superficie

        Column {
            id: coluna
            x: 24
            y: 24
            width: janela.largura
            spacing: 16
            TextoSimples {
                objectName: "tituloJanela"
                text: janela.titulo
                font.pixelSize: 20
                font.weight: Font.Bold
            }
            Item {
                id: vaga
                width: parent.width
                height: childrenRect.height
            }
            Row {
                id: linhaAcoes
                anchors.right: parent.right
                spacing: 8
            }
        }
    }
}
