import QtQuick
import Telvio

// The gold play button of the details page; its height is the caller's.
BotaoBase {
    id: botao
    objectName: "botaoPrincipal"
    property string texto: ""

    text: texto
    corTexto: Tema.sobrePrimaria
    leftPadding: 26
    rightPadding: 26
    font.pixelSize: 16
    font.weight: Font.ExtraBold
    raio: 10

    contentItem: Row {
        spacing: 8
        Icone {
            anchors.verticalCenter: parent.verticalCenter
            nome: "play_arrow"
            tamanho: 26
            color: botao.enabled ? botao.corTexto : Tema.dica
        }
        TextoSimples {
            anchors.verticalCenter: parent.verticalCenter
            // Not from the button's own width: that comes from this label.
            width: Math.min(implicitWidth, 420)
            text: botao.texto
            font: botao.font
            color: botao.enabled ? botao.corTexto : Tema.dica
            elide: Text.ElideRight
            maximumLineCount: 1
        }
    }
    background: Rectangle {
        radius: botao.raio
        color: botao.enabled ? Tema.primaria : Tema.overlayEscolha
        // The pointer's tint and the focus mark change no pixel until the
        // button is hovered, pressed or focused: made only then, not in the
        // first frame of the page.
        Loader {
            anchors.fill: parent
            active: botao.hovered || botao.down || botao.activeFocus
            sourceComponent: Component {
                Item {
                    Rectangle {
                        anchors.fill: parent
                        radius: botao.raio
                        color: Tema.sobrePrimaria
                        opacity: botao.down ? 0.10 : (botao.hovered ? 0.08 : 0)
                    }
                    MarcaFoco {
                        ativo: botao.activeFocus
                        raio: botao.raio
                        overlay: Tema.botaoOverlayFoco
                    }
                }
            }
        }
    }
}
