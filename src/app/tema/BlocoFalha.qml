import QtQuick
import Telvio

// What a view shows where a load failed: the reason, and under it the button
// that asks again. A view picks the button's kind (the filled one unless it
// names another, such as a TV pill) and may add actions under it. Without a
// message it is the button alone, for a dialog that shows the reason itself.
// Being a focus scope, giving the block the focus gives it to the button.
FocusScope {
    id: bloco
    property string mensagem
    property color corMensagem: Tema.erro
    // The message's text item, for a view's size, spacing or object name.
    readonly property alias rotulo: texto
    property real espaco: 16
    property Component botao: BotaoPreenchido {}
    property string textoBotao: "TENTAR DE NOVO"
    // The button's object name, the one the view's tests look up.
    property string nomeBotao: "tentarDeNovo"
    // Actions under the button, in a column as wide as the block.
    default property alias acoes: colunaAcoes.data
    signal tentarDeNovo()

    implicitWidth: Math.max(bloco.mensagem !== "" ? texto.implicitWidth : 0, carregador.implicitWidth, colunaAcoes.implicitWidth)
    implicitHeight: coluna.implicitHeight

    Column {
        id: coluna
        width: bloco.width

        TextoSimples {
            id: texto
            visible: bloco.mensagem !== ""
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: bloco.mensagem
            color: bloco.corMensagem
        }
        Item { width: 1; height: bloco.espaco; visible: bloco.mensagem !== "" }
        Loader {
            id: carregador
            anchors.horizontalCenter: parent.horizontalCenter
            focus: true
            sourceComponent: bloco.botao
            onLoaded: {
                item.objectName = Qt.binding(() => bloco.nomeBotao)
                item.text = Qt.binding(() => bloco.textoBotao)
                item.focus = true
                item.clicked.connect(bloco.tentarDeNovo)
            }
        }
        Column {
            id: colunaAcoes
            width: parent.width
        }
    }
}
