import QtQuick
import Telvio

// A network image with rounded corners, cut while the image's own texture
// is drawn: no offscreen copy of the picture per card. Fills its size by
// stretching or, with `cortar`, by cropping the centre as
// Image.PreserveAspectCrop does.
//
// Only the two bands that hold the corners go through the cutting shader,
// which the renderer must blend; between them the picture is drawn as a
// plain texture, opaque when the picture is, so the software rasteriser
// neither blends those pixels nor fills what lies behind them.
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

    // A whole pixel more than the corners need: the clip of the middle band
    // is rounded to whole pixels, and it must not reach into a corner's curve.
    readonly property real faixaCanto: Math.min(Math.ceil(raio) + 1, height / 2)

    Item {
        id: meio
        y: arredondada.faixaCanto
        width: arredondada.width
        height: Math.max(0, arredondada.height - 2 * arredondada.faixaCanto)
        clip: true

        ImagemRede {
            id: imagem
            objectName: "imagem"
            y: -meio.y
            width: arredondada.width
            height: arredondada.height
            fillMode: arredondada.cortar ? Image.PreserveAspectCrop : Image.Stretch
        }
    }

    component Canto: ShaderEffect {
        width: arredondada.width
        height: arredondada.faixaCanto
        visible: imagem.status === Image.Ready && height > 0
        // Network pictures have textures of their own (no atlas), so the
        // texture coordinates run over the whole picture.
        supportsAtlasTextures: false
        readonly property Image fonte: imagem
        readonly property size tamanho: Qt.size(arredondada.width, arredondada.height)
        readonly property real raio: arredondada.raio
        // With `cortar`, the centred part of the picture that has the
        // rectangle's shape.
        readonly property rect recorte: {
            const larguraImagem = imagem.implicitWidth
            const alturaImagem = imagem.implicitHeight
            const largura = arredondada.width
            const altura = arredondada.height
            if (!arredondada.cortar || larguraImagem <= 0 || alturaImagem <= 0 || largura <= 0 || altura <= 0)
                return Qt.rect(0, 0, 1, 1)
            const escala = Math.max(largura / larguraImagem, altura / alturaImagem)
            const parteLargura = largura / (larguraImagem * escala)
            const parteAltura = altura / (alturaImagem * escala)
            return Qt.rect((1 - parteLargura) / 2, (1 - parteAltura) / 2, parteLargura, parteAltura)
        }
        readonly property rect faixa: arredondada.height > 0
                                      ? Qt.rect(0, y / arredondada.height, 1, height / arredondada.height)
                                      : Qt.rect(0, 0, 1, 1)
        fragmentShader: "qrc:/Telvio/shaders/cantos.frag.qsb"
    }

    Canto {}
    Canto { y: arredondada.height - height }
}
