import QtQuick
import QtQuick.Templates as T
import Telvio

// What every button of the theme shares: the remote's select and the enter
// key press it like the space bar, and the label is plain text.
T.Button {
    id: botao
    // Set by each kind of button.
    property color corTexto: Tema.primaria
    property int pesoTexto: Font.Medium
    property real raio: height / 2

    focusPolicy: Qt.StrongFocus
    font.pixelSize: 14
    font.weight: botao.pesoTexto
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    Keys.onPressed: (evento) => {
        if (Foco.ehOk(evento.key)) {
            evento.accepted = true
            if (!evento.isAutoRepeat)
                botao.clicked()
        }
    }

    contentItem: TextoSimples {
        text: botao.text
        font: botao.font
        color: botao.enabled ? botao.corTexto : Tema.comAlfa(botao.corTexto, 0.38)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}
