import QtQuick
import Telvio

// The TV player's round icon button (`icon.name`, a Material icon), exactly
// `size` across, without padding.
BotaoTvPlayer {
    id: redondo
    property real size: 40
    property real iconSize: 20

    width: size
    height: size
    implicitWidth: size
    implicitHeight: size
    padding: 0
    raio: size / 2

    contentItem: Item {
        Icone {
            objectName: "iconeRedondoPlayer"
            anchors.centerIn: parent
            nome: redondo.icon.name
            tamanho: redondo.iconSize
            color: redondo.corConteudo
        }
    }
}
