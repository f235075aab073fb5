import QtQuick

// The TV home's geometry with plain Qt Quick items, at the screen's size: the
// full-screen backdrop of the focused title (the next of the list's backdrops
// at every move, decoded 1280 px wide, cross-faded), and below it rows of
// 105 px poster cards 13 px apart, in horizontal lists inside one vertical
// list 75 px from the left and 262 px from the top. The arrow keys move a
// current card, the lists keep it in view. Pictures load as the home's do:
// asynchronously, outside Qt's pixmap cache, decoded at the height shown.
Window {
    id: janela
    required property var destaques
    required property var fileiras
    property int fundoAtual: 0

    visible: true
    width: Screen.width
    height: Screen.height
    color: "#07070C"
    title: "Piso"

    component Camada: Image {
        property bool atual: false
        anchors.fill: parent
        asynchronous: true
        cache: false
        fillMode: Image.PreserveAspectCrop
        verticalAlignment: Image.AlignTop
        sourceSize: Qt.size(1280, 0)
        opacity: atual && status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 250 } }
    }
    Camada {
        atual: janela.fundoAtual % 2 === 0
        source: janela.destaques.length > 0 ? janela.destaques[(janela.fundoAtual - (atual ? 0 : 1) + janela.destaques.length) % janela.destaques.length].fundo : ""
    }
    Camada {
        atual: janela.fundoAtual % 2 === 1
        source: janela.destaques.length > 0 ? janela.destaques[(janela.fundoAtual - (atual ? 0 : 1) + janela.destaques.length) % janela.destaques.length].fundo : ""
    }

    ListView {
        id: linhas
        x: 75
        y: 262
        width: parent.width - x
        height: parent.height - y
        leftMargin: 10
        topMargin: 10
        bottomMargin: 160
        clip: true
        focus: true
        cacheBuffer: 800
        highlightMoveDuration: 200
        preferredHighlightBegin: 0
        preferredHighlightEnd: 0
        highlightRangeMode: ListView.ApplyRange
        onCurrentIndexChanged: janela.fundoAtual += 1
        model: janela.fileiras
        delegate: Item {
            id: fileira
            required property var modelData
            required property int index
            width: linhas.width - linhas.leftMargin
            height: 20 + 8 + 161.5 + 18

            Text {
                height: 20
                text: "Row " + (fileira.index + 1)
                color: "white"
                font.pixelSize: 16
                font.weight: Font.ExtraBold
            }
            ListView {
                y: 28
                width: parent.width
                height: 161.5
                orientation: ListView.Horizontal
                focus: fileira.ListView.isCurrentItem
                cacheBuffer: 600
                highlightMoveDuration: 200
                onCurrentIndexChanged: janela.fundoAtual += 1
                model: fileira.modelData
                footer: Item { width: 40; height: 1 }
                delegate: Item {
                    width: 105 + 13
                    height: 157.5
                    Rectangle {
                        x: 3
                        y: 3
                        width: 99
                        height: 151.5
                        radius: 7
                        color: "#1C1C26"
                        Image {
                            anchors.fill: parent
                            source: modelData
                            asynchronous: true
                            cache: false
                            sourceSize: Qt.size(0, 158)
                            onStatusChanged: if (status === Image.Ready) console.info("floor poster loaded")
                        }
                    }
                }
            }
        }
    }
}
