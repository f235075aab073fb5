import QtQuick
import Telvio

// The TV player's pill: an icon when given (`icon.name`, a Material icon),
// then the label on one line, cut with an ellipsis beyond `maxWidth`.
BotaoTvPlayer {
    id: pilula
    property string label: ""
    property real maxWidth: 200

    leftPadding: 18
    rightPadding: 18
    topPadding: 10
    bottomPadding: 10
    text: label

    contentItem: Row {
        spacing: 7
        Icone {
            objectName: "iconePilulaPlayer"
            visible: pilula.icon.name !== ""
            anchors.verticalCenter: parent.verticalCenter
            nome: pilula.icon.name
            tamanho: 18
            color: pilula.corConteudo
        }
        TextoSimples {
            objectName: "textoPilulaPlayer"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, pilula.maxWidth)
            text: pilula.label
            elide: Text.ElideRight
            maximumLineCount: 1
            font: pilula.font
            color: pilula.corConteudo
        }
    }
}
