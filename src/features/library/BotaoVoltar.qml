import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Tv

// The desktop pages' way back: a round arrow that closes its page.
TvRedondo {
    id: botao
    property Item alvo
    objectName: "botaoVoltar"
    icone: "arrow_back"
    tamanho: 36
    ToolTip.visible: hovered
    ToolTip.text: "Voltar"
    onClicked: if (alvo) alvo.fechar()
}
