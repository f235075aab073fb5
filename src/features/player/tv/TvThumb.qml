import QtQuick
import Telvio

// A 16:9 thumbnail with rounded corners, the picture cropped to fill it; a
// dark box with a play outline while it loads and when it fails.
Item {
    id: thumb
    property string url: ""
    property real radius: 6

    implicitWidth: 160
    implicitHeight: width * 9 / 16
    height: width * 9 / 16

    Rectangle {
        objectName: "fundoThumb"
        anchors.fill: parent
        radius: thumb.radius
        color: Tema.superficieElevada
        visible: imagem.status !== Image.Ready
        Icone {
            anchors.centerIn: parent
            nome: "play_circle_outline"
            tamanho: Math.min(parent.height * 0.4, 32)
            color: Tema.dica
        }
    }
    ImagemArredondada {
        id: imagem
        objectName: "imagemThumb"
        anchors.fill: parent
        endereco: thumb.url
        raio: thumb.radius
        cortar: true
    }
}
