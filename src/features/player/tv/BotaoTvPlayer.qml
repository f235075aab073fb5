import QtQuick
import QtQuick.Controls
import Telvio

// The look both buttons of the TV player share: it depends only on the focus
// and on `selected`. No hover, press or ripple tint and no outline; select
// and Enter activate it while it has the focus, which the player moves.
AbstractButton {
    id: botao
    property bool selected: false
    property real raio: height / 2
    // The player's own node, when it keeps one: the button then takes the
    // focus from it. Null: the button is its own.
    property Item focusNode: null
    signal tap()

    readonly property bool focado: activeFocus || (focusNode !== null && focusNode.activeFocus)
    readonly property color corConteudo: focado ? Tema.superficie : (selected ? Tema.sobrePrimaria : Tema.sobreSuperficie)

    hoverEnabled: false
    focusPolicy: Qt.StrongFocus
    font.pixelSize: 14
    font.weight: Font.Bold
    onClicked: botao.tap()
    Keys.onReturnPressed: botao.tap()
    Keys.onEnterPressed: botao.tap()
    Keys.onSelectPressed: botao.tap()

    background: Rectangle {
        objectName: "fundoBotaoTvPlayer"
        radius: botao.raio
        color: botao.focado ? Tema.sobreSuperficie : (botao.selected ? Tema.primaria : Tema.fundoControleTv)
    }
}
