import QtQuick
import Telvio

// A network image with rounded corners. The corners (and, with `cortar`, the
// crop of the centre that Image.PreserveAspectCrop would show) are made once,
// where the picture is decoded at exactly the size it is drawn at: drawing it
// is then one plain textured rectangle, with nothing worked out per pixel on
// every frame.
Item {
    id: arredondada
    property alias endereco: imagem.endereco
    property real raio: 7
    property bool cortar: false
    readonly property alias status: imagem.status
    // Nothing more to wait for: the picture is drawn, failed, or there is none.
    readonly property bool resolvida: status === Image.Ready || status === Image.Error || endereco === ""
    readonly property alias imagem: imagem

    ImagemRede {
        id: imagem
        objectName: "imagem"
        anchors.fill: parent
        // The Image asks for its size in device pixels; the radius goes with
        // it. Nothing is asked before the size is known: a picture decoded
        // and kept at its full size would only be thrown away.
        source: width > 0 && height > 0
                ? ImagensRede.fonteArredondada(endereco, arredondada.raio * Screen.devicePixelRatio, arredondada.cortar)
                : ""
        fillMode: Image.Stretch
    }
}
