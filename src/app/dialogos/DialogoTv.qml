import QtQuick
import Telvio

// The body of every TV dialog, on a transparent surface: the logo, the
// title, an optional grey message (four lines at most), optional content
// and a centred row of buttons. `painel` is the dialog page it answers
// through, when it is shown in one.
Column {
    id: dialogo
    property string titulo
    property string descricao
    default property alias conteudo: vagaConteudo.data
    property alias botoes: linhaBotoes.data
    property Item painel

    width: 560
    padding: 24
    spacing: 0

    Image {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        source: "qrc:/Telvio/assets/logo.png"
        sourceSize: Qt.size(144, 144)
        fillMode: Image.PreserveAspectFit
    }
    Item { width: 1; height: 22 }
    TextoSimples {
        objectName: "tituloDialogo"
        width: dialogo.width - 2 * dialogo.padding
        text: dialogo.titulo
        color: Tema.sobreSuperficie
        font.pixelSize: 26
        font.weight: Font.ExtraBold
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Item { width: 1; height: 8; visible: mensagem.visible }
    TextoSimples {
        id: mensagem
        objectName: "descricaoDialogo"
        visible: dialogo.descricao.length > 0
        width: dialogo.width - 2 * dialogo.padding
        text: dialogo.descricao
        color: Tema.dica
        font.pixelSize: 14
        lineHeight: 1.4
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        maximumLineCount: 4
        elide: Text.ElideRight
    }
    Item { width: 1; height: 22; visible: vagaConteudo.visible }
    Item {
        id: vagaConteudo
        visible: children.length > 0
        width: dialogo.width - 2 * dialogo.padding
        height: childrenRect.height
    }
    Item { width: 1; height: 28; visible: linhaBotoes.visible }
    Row {
        id: linhaBotoes
        objectName: "botoesDialogo"
        visible: children.length > 0
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 14
    }
}
