import QtQuick
import Qt5Compat.GraphicalEffects
import Telvio

// A person's photo in a circle, the placeholder while it loads, when it fails
// and when there is none.
Item {
    id: retrato
    property string endereco: ""

    AvatarFallback {
        id: reserva
        anchors.fill: parent
        visible: foto.status !== Image.Ready
        layer.enabled: true
        layer.effect: OpacityMask { maskSource: mascara }
    }
    ImagemRede {
        id: foto
        anchors.fill: parent
        endereco: retrato.endereco
        visible: false
    }
    OpacityMask {
        anchors.fill: parent
        source: foto
        maskSource: mascara
        visible: foto.status === Image.Ready
    }
    Rectangle {
        id: mascara
        anchors.fill: parent
        radius: width / 2
        visible: false
    }
}
