import QtQuick
import Telvio
import Telvio.Tv

// One profile's tile: a coloured square with the initial (or an icon), a
// frame and a slight growth while highlighted, the name below. The highlight
// is the focus's; on the desktop the pointer moved onto a tile brings the
// focus with it, so one tile at a time looks chosen. Manage mode lays an
// edit veil over a profile's square.
TvFocavel {
    id: tile
    property string nome
    property color cor: Tema.superficieElevada
    property string inicial
    property string icone
    property bool gerenciando: false
    readonly property bool destacado: activeFocus

    // Only a real move counts: a tile that comes up under a pointer at rest
    // is told of it too, and the focus stays where the screen put it.
    HoverHandler {
        property point entrada: Qt.point(-1, -1)
        onHoveredChanged: entrada = Qt.point(-1, -1)
        onPointChanged: {
            const p = point.scenePosition
            if (!hovered || Globais.ehTv)
                return
            if (entrada.x < 0)
                entrada = p
            else if (!tile.activeFocus && (p.x !== entrada.x || p.y !== entrada.y))
                tile.forceActiveFocus(Qt.MouseFocusReason)
        }
    }

    raio: 20
    leftPadding: 14
    rightPadding: 14
    implicitWidth: 120 + leftPadding + rightPadding
    implicitHeight: conteudo.implicitHeight

    contentItem: Column {
        id: conteudo
        width: 120
        spacing: 12

        Item {
            width: 120
            height: 118
            scale: tile.destacado ? 1.06 : 1.0
            Behavior on scale { NumberAnimation { duration: 120 } }

            Rectangle {
                objectName: "moldura"
                anchors.centerIn: parent
                width: 104 + 2 * 7
                height: width
                radius: 20
                color: "transparent"
                border.width: 3
                border.color: tile.destacado ? Tema.marcaFoco : "transparent"
                Behavior on border.color { ColorAnimation { duration: 120 } }
            }
            Rectangle {
                objectName: "quadrado"
                anchors.centerIn: parent
                width: 104
                height: 104
                radius: 14
                color: tile.cor
                clip: true

                TextoSimples {
                    objectName: "inicial"
                    visible: tile.icone === ""
                    anchors.centerIn: parent
                    text: tile.inicial === "" ? "?" : tile.inicial
                    color: Tema.sobreImagem
                    font.pixelSize: 44
                    font.weight: Font.ExtraBold
                }
                Icone {
                    visible: tile.icone !== ""
                    anchors.centerIn: parent
                    nome: tile.icone
                    tamanho: 46
                    color: Tema.dica
                }
                Rectangle {
                    objectName: "veu"
                    anchors.fill: parent
                    visible: tile.gerenciando && tile.icone === ""
                    color: Tema.comAlfa(Tema.sombra, 0.55)
                    Icone {
                        anchors.centerIn: parent
                        nome: "edit"
                        tamanho: 34
                        color: Tema.sobreImagem
                    }
                }
            }
        }
        TextoSimples {
            objectName: "nome"
            width: 120
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            text: tile.nome
            font.pixelSize: 15
            font.weight: tile.destacado ? Font.Bold : Font.DemiBold
            color: tile.destacado ? Tema.sobreSuperficie : Tema.sobreSuperficieSuave
        }
    }
}
