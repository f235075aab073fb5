import QtQuick
import Telvio

// "Stats for nerds": one row per statistic, label and value in monospace; a
// value longer than its column takes more lines, the panel keeps its width.
Rectangle {
    id: painel
    property var linhas: []

    width: Math.min(420, coluna.implicitWidth + 24)
    implicitHeight: coluna.implicitHeight + 24
    radius: 8
    color: Tema.sombra

    Column {
        id: coluna
        anchors { left: parent.left; top: parent.top; margins: 12 }
        spacing: 4
        TextoSimples {
            text: "ESTATÍSTICAS PARA NERDS"
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 1
            color: Tema.primaria
        }
        // The rows stay from one refresh to the next and only take the new
        // values: with the list itself as the model every refresh would
        // build and lay out all of them again.
        Repeater {
            objectName: "linhasStats"
            model: painel.linhas.length
            Row {
                required property int index
                readonly property var linha: painel.linhas[index]
                TextoSimples {
                    width: 140
                    text: linha ? linha.rotulo : ""
                    font.family: "monospace"
                    font.pixelSize: 12
                    opacity: 0.7
                }
                TextoSimples {
                    objectName: "valorStats"
                    width: Math.min(implicitWidth, 420 - 24 - 140)
                    text: linha ? linha.valor : ""
                    font.family: "monospace"
                    font.pixelSize: 12
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                }
            }
        }
    }
}
