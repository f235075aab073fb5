import QtQuick
import Telvio

// The TV player's option panel: a heading and a window of `visiveis` rows
// around the cursor, kept fourth from the top where the list allows it, with
// arrows where rows lie beyond the window. It never takes the focus: the
// player moves `cursor`. Each option is {label, value, selected}.
Rectangle {
    id: menu
    property string titulo: ""
    property var opcoes: []
    property int cursor: 0
    property int visiveis: 7

    readonly property int primeira: opcoes.length <= visiveis ? 0
                                    : Math.max(0, Math.min(cursor - 3, opcoes.length - visiveis))
    readonly property int fim: Math.min(primeira + visiveis, opcoes.length)

    width: 290
    height: coluna.implicitHeight + 12 + 6
    radius: 11
    color: Tema.comAlfa(Tema.preenchimentoCampo, 0.96)

    Column {
        id: coluna
        x: 0
        y: 12
        width: menu.width

        TextoSimples {
            x: 16
            width: parent.width - 32
            text: menu.titulo
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 0.6
            color: Tema.dica
            bottomPadding: 6
        }
        Icone {
            objectName: "setaAcima"
            visible: menu.primeira > 0
            anchors.horizontalCenter: parent.horizontalCenter
            nome: "keyboard_arrow_up"
            tamanho: 18
            color: Tema.dica
        }
        Repeater {
            model: menu.fim - menu.primeira
            delegate: Rectangle {
                id: linha
                objectName: "linhaMenu"
                readonly property int indice: menu.primeira + index
                readonly property var opcao: menu.opcoes[indice]
                readonly property bool atual: indice === menu.cursor
                readonly property bool temValor: opcao.value !== undefined && opcao.value !== null && opcao.value !== ""
                width: coluna.width
                height: 38
                color: atual ? Tema.comAlfa(Tema.primaria, 0.28) : "transparent"

                Rectangle {
                    visible: linha.atual
                    width: 3
                    height: parent.height
                    color: Tema.primaria
                }
                TextoSimples {
                    objectName: "rotuloLinha"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.right: lado.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    text: linha.opcao.label
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: linha.atual ? Font.Bold : Font.Normal
                    color: linha.atual ? Tema.sobreFundo : Tema.sobreSuperficieSuave
                }
                TextoSimples {
                    id: lado
                    objectName: linha.temValor ? "valorLinha" : "marcaLinha"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    visible: linha.temValor || linha.opcao.selected === true
                    // Not the shown state: a panel built while hidden would read its
                    // text's width first when it shows, inside this very binding.
                    width: linha.temValor || linha.opcao.selected === true ? implicitWidth : 0
                    text: linha.temValor ? linha.opcao.value : "✓"
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: Tema.primaria
                }
            }
        }
        Icone {
            objectName: "setaAbaixo"
            visible: menu.fim < menu.opcoes.length
            anchors.horizontalCenter: parent.horizontalCenter
            nome: "keyboard_arrow_down"
            tamanho: 18
            color: Tema.dica
        }
    }
}
