import QtQuick
import Telvio
import Telvio.Tv

// The choices of one setting or filter in a centred dialog: the current one
// carries a gold check mark and takes the focus first. Closes with the index
// of the chosen cell; Escape, back or a tap outside close it with none.
Modal {
    id: dialogo
    property string titulo: ""
    property var rotulos: []
    property int selecionado: -1
    property int colunas: 1
    property string nota: ""

    readonly property int colunasEfetivas: Math.max(1, colunas)
    readonly property int inicial: (selecionado >= 0 && selecionado < rotulos.length) ? selecionado : 0

    function focar(indice) {
        if (indice < 0 || indice >= celulas.count)
            return false
        celulas.itemAt(indice).forceActiveFocus(Qt.TabFocusReason)
        return true
    }

    Rectangle {
        id: superficie
        objectName: "superficieOpcoes"
        width: dialogo.colunasEfetivas > 1 ? 450 : 340
        // Every height here comes from the header and the cells, never from
        // a layout that holds the list: the list's own height would feed back
        // into itself and stay at nothing.
        height: Math.min(440, 15 + cabecalho.height + grade.implicitHeight + 15)
        color: Tema.superficieElevada
        radius: 12

        Column {
            id: cabecalho
            y: 15
            width: parent.width

            TextoSimples {
                x: 18
                width: parent.width - 36
                text: dialogo.titulo
                font.pixelSize: 16
                font.weight: Font.ExtraBold
                elide: Text.ElideRight
            }
            Item { width: 1; height: 6 }
            TextoSimples {
                x: 18
                width: parent.width - 36
                visible: dialogo.nota !== ""
                text: dialogo.nota
                font.pixelSize: 11
                color: Tema.dica
                wrapMode: Text.Wrap
            }
            Item { width: 1; height: 8; visible: dialogo.nota !== "" }
        }

        Flickable {
            id: rolagem
            objectName: "rolagemOpcoes"
            y: cabecalho.y + cabecalho.height
            width: parent.width
            height: Math.max(0, superficie.height - 15 - y)
            contentHeight: grade.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds

            Grid {
                id: grade
                width: rolagem.width
                columns: dialogo.colunasEfetivas
                Repeater {
                    id: celulas
                    model: dialogo.rotulos
                    delegate: TvFocavel {
                        id: celula
                        objectName: "opcao" + index
                        required property int index
                        required property var modelData
                        width: grade.width / dialogo.colunasEfetivas
                        leftPadding: 18
                        rightPadding: 18
                        topPadding: 8
                        bottomPadding: 8
                        focus: index === dialogo.inicial
                        corFundo: focado ? Tema.comAlfa(Tema.primaria, 0.28)
                                         : "transparent"
                        onClicked: dialogo.fechar(index)

                        contentItem: Item {
                            implicitHeight: rotulo.implicitHeight
                            TextoSimples {
                                id: rotulo
                            objectName: "rotuloOpcao"
                                anchors.left: parent.left
                                anchors.right: marca.visible ? marca.left : parent.right
                                anchors.rightMargin: marca.visible ? 8 : 0
                                anchors.verticalCenter: parent.verticalCenter
                                text: String(celula.modelData)
                                font.pixelSize: 12
                                maximumLineCount: 1
                                elide: Text.ElideRight
                            }
                            TextoSimples {
                                id: marca
                                objectName: "marcaOpcao"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                visible: celula.index === dialogo.selecionado
                                text: "✓"
                                font.pixelSize: 12
                                font.weight: Font.Black
                                color: Tema.primaria
                            }
                        }
                        Rectangle {
                            width: 3
                            height: parent.height
                            color: Tema.primaria
                            visible: celula.focado
                        }
                        Keys.onPressed: (evento) => {
                            const passo = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1,
                                            [Qt.Key_Up]: -dialogo.colunasEfetivas,
                                            [Qt.Key_Down]: dialogo.colunasEfetivas }[evento.key]
                            if (passo === undefined)
                                return
                            // The dialog's cells are its whole world: an arrow past them goes nowhere.
                            evento.accepted = true
                            dialogo.focar(celula.index + passo)
                        }
                    }
                }
            }
        }
    }
}
