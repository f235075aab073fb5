import QtQuick

// The home's geometry at 1280x720 with plain Qt Quick items: a 232 px side
// menu, the backdrop strip (66 % of the height), rows of 158 px poster cards
// 16 px apart after a 48 px margin, each row's list keeping two cards beyond
// its edges, as the home's rows do. Pictures load as the home's do:
// asynchronously, outside Qt's pixmap cache, decoded at the height shown.
Window {
    id: janela
    required property var destaques
    required property var fileiras

    visible: true
    width: 1280
    height: 720
    color: "#07070C"
    title: "Piso"

    Rectangle {
        id: menu
        width: 232
        height: parent.height
        color: "#0E0E16"
    }

    Flickable {
        anchors.left: menu.right
        anchors.right: parent.right
        height: parent.height
        contentWidth: width
        contentHeight: coluna.implicitHeight
        clip: true
        boundsBehavior: Flickable.DragOverBounds

        Column {
            id: coluna
            width: parent.width

            ListView {
                width: coluna.width
                height: Math.min(Math.max(janela.height * 0.66, 420), 640)
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                clip: true
                model: janela.destaques
                delegate: Item {
                    width: ListView.view.width
                    height: ListView.view.height
                    Image {
                        anchors.fill: parent
                        source: modelData.fundo
                        asynchronous: true
                        cache: false
                        fillMode: Image.PreserveAspectCrop
                        verticalAlignment: Image.AlignTop
                        sourceSize: Qt.size(0, 1080)
                    }
                    Image {
                        x: 48
                        y: parent.height - 180
                        width: 360
                        height: 120
                        source: modelData.logo
                        asynchronous: true
                        cache: false
                        fillMode: Image.PreserveAspectFit
                        sourceSize: Qt.size(0, 300)
                    }
                }
            }

            Repeater {
                model: janela.fileiras
                delegate: Item {
                    id: fileira
                    required property var modelData
                    required property int index
                    width: coluna.width
                    height: 32 + 12 + 158 * 1.5 + 58 + 20

                    Text {
                        x: 48
                        height: 32
                        verticalAlignment: Text.AlignVCenter
                        text: "Row " + (fileira.index + 1)
                        color: "white"
                        font.pixelSize: 20
                        font.weight: Font.ExtraBold
                    }
                    ListView {
                        y: 44
                        width: parent.width
                        height: 158 * 1.5 + 58
                        orientation: ListView.Horizontal
                        spacing: 16
                        header: Item { width: 48; height: 1 }
                        footer: Item { width: 48; height: 1 }
                        cacheBuffer: 2 * 158
                        model: fileira.modelData
                        delegate: Item {
                            width: 158
                            height: 158 * 1.5 + 58
                            Rectangle {
                                x: 3
                                y: 3
                                width: 152
                                height: 158 * 1.5 - 6
                                radius: 7
                                color: "#1C1C26"
                                Image {
                                    anchors.fill: parent
                                    source: modelData
                                    asynchronous: true
                                    cache: false
                                    sourceSize: Qt.size(0, Math.round(1.5 * 158))
                                    onStatusChanged: if (status === Image.Ready) console.info("floor poster loaded")
                                }
                            }
                            Text {
                                y: 158 * 1.5 + 6
                                width: 158
                                text: "Title " + (index + 1)
                                color: "white"
                                font.pixelSize: 14
                                elide: Text.ElideRight
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 48 }
        }
    }
}
