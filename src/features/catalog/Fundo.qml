import QtQuick
import Telvio

// The backdrop of the wide layout: the picture to the top right, faded into
// the page colour from the left and from the bottom.
Item {
    id: fundo
    property string endereco: ""

    ImagemRede {
        id: foto
        anchors.fill: parent
        endereco: fundo.endereco
        horizontalAlignment: Image.AlignRight
        verticalAlignment: Image.AlignTop
        sourceSize: Qt.size(Math.min(1280, Math.round(width * Screen.devicePixelRatio)), 0)
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
    }
    // The fades are drawn in the page's own colour over the page: until the
    // picture shows they change no pixel, so they wait for it (a first frame
    // with three large blended layers less), and are made only then.
    Loader {
        anchors.fill: parent
        active: foto.opacity > 0
        sourceComponent: Component {
            Item {
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: Tema.fundoPagina }
                        GradientStop { position: 0.18; color: Tema.comAlfa(Tema.fundoPagina, 0) }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0.0; color: Tema.comAlfa(Tema.fundoPagina, 0.85) }
                        GradientStop { position: 0.32; color: Tema.comAlfa(Tema.fundoPagina, 0.45) }
                        GradientStop { position: 0.55; color: Tema.comAlfa(Tema.fundoPagina, 0) }
                    }
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.4; color: Tema.comAlfa(Tema.fundoPagina, 0) }
                        GradientStop { position: 0.7; color: Tema.comAlfa(Tema.fundoPagina, 0.6) }
                        GradientStop { position: 1.0; color: Tema.fundoPagina }
                    }
                }
            }
        }
    }
}
