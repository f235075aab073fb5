import QtQuick
import Telvio

// Chip: a small rounded label with a faint white outline; focused, the line
// is white and 3 wide. `checked` fills it with the light overlay.
BotaoBase {
    id: botao
    corTexto: Tema.sobreSuperficie
    raio: 8
    leftPadding: 12
    rightPadding: 12
    topPadding: 6
    bottomPadding: 6

    background: Rectangle {
        implicitHeight: 32
        radius: botao.raio
        color: botao.checked ? Tema.overlayEscolha : "transparent"
        border.width: (botao.visualFocus || botao.activeFocus) ? Tema.larguraBordaFoco : Tema.chipLarguraBorda
        border.color: (botao.visualFocus || botao.activeFocus) ? Tema.bordaFoco : Tema.chipBorda
    }
}
