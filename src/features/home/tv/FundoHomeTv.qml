import QtQuick
import Telvio

// The TV home's full-screen backdrop: the focused title's picture, decoded
// `largura` pixels wide (as the neighbours' preload asks for it, so a
// preloaded one comes from the memory cache), fading in and cross-fading
// to the next, under the page colour's gradients that keep the text legible.
Item {
    id: fundo
    objectName: "fundoHomeTv"
    property string url: ""
    property int largura: 1280

    // Two layers: the new picture fades in over the one it replaces.
    property Item atual: a
    function trocar(endereco) {
        const livre = fundo.atual === a ? b : a
        livre.endereco = endereco
        livre.z = 1
        fundo.atual.z = 0
        fundo.atual = livre
    }
    onUrlChanged: trocar(url)
    Component.onCompleted: trocar(url)

    component Camada: ImagemRede {
        anchors.fill: fundo
        fillMode: Image.PreserveAspectCrop
        horizontalAlignment: Image.AlignHCenter
        verticalAlignment: Image.AlignTop
        sourceSize: Qt.size(fundo.largura / Screen.devicePixelRatio, 0)
        opacity: fundo.atual === this && status === Image.Ready && endereco !== "" ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: fundo.atual === this ? 250 : 350 } }
    }
    Camada { id: a; objectName: "fundoA" }
    Camada { id: b; objectName: "fundoB" }

    Rectangle {
        anchors.fill: parent
        z: 2
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: Tema.comAlfa(Tema.fundoPagina, 0xF7 / 255) }
            GradientStop { position: 0.32; color: Tema.comAlfa(Tema.fundoPagina, 0xD9 / 255) }
            GradientStop { position: 0.7; color: Tema.comAlfa(Tema.fundoPagina, 0x40 / 255) }
            GradientStop { position: 1.0; color: Tema.comAlfa(Tema.fundoPagina, 0x8C / 255) }
        }
    }
    // The darkening towards the rows is clear over the top 30 %: it covers
    // only the rest, where it has something to blend.
    Rectangle {
        id: escurecer
        y: Math.floor(parent.height * 0.3)
        width: parent.width
        height: parent.height - y
        z: 2
        gradient: Gradient {
            GradientStop { position: 0.0; color: Tema.comAlfa(Tema.fundoPagina, 0) }
            GradientStop { position: escurecer.height > 0 ? (fundo.height * 0.62 - escurecer.y) / escurecer.height : 0; color: Tema.comAlfa(Tema.fundoPagina, 0xE6 / 255) }
            GradientStop { position: 1.0; color: Tema.comAlfa(Tema.fundoPagina, 1) }
        }
    }
}
