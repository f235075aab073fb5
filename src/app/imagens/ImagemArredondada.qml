import QtQuick
import Telvio

// A network image with rounded corners, cut while the image's own texture
// is drawn: no offscreen copy of the picture per card. Fills its size by
// stretching or, with `cortar`, by cropping the centre as
// Image.PreserveAspectCrop does.
Item {
    id: arredondada
    property alias endereco: imagem.endereco
    property alias sourceSize: imagem.sourceSize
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
        visible: false
        fillMode: arredondada.cortar ? Image.PreserveAspectCrop : Image.Stretch
    }

    ShaderEffect {
        anchors.fill: parent
        visible: imagem.status === Image.Ready
        // Network pictures have textures of their own (no atlas), so the
        // texture coordinates run over the whole picture.
        supportsAtlasTextures: false
        readonly property Image fonte: imagem
        readonly property size tamanho: Qt.size(width, height)
        readonly property real raio: arredondada.raio
        // With `cortar`, the centred part of the picture that has the
        // rectangle's shape.
        readonly property rect recorte: {
            const larguraImagem = imagem.implicitWidth
            const alturaImagem = imagem.implicitHeight
            if (!arredondada.cortar || larguraImagem <= 0 || alturaImagem <= 0 || width <= 0 || height <= 0)
                return Qt.rect(0, 0, 1, 1)
            const escala = Math.max(width / larguraImagem, height / alturaImagem)
            const parteLargura = width / (larguraImagem * escala)
            const parteAltura = height / (alturaImagem * escala)
            return Qt.rect((1 - parteLargura) / 2, (1 - parteAltura) / 2, parteLargura, parteAltura)
        }
        fragmentShader: "qrc:/Telvio/shaders/cantos.frag.qsb"
    }
}
