import QtQuick
import Telvio

// An episode of the wide grid: the framed picture (a play icon while the
// pointer is over it), its label, a three-dots menu, run time and overview.
// The frame also shows the keyboard's focus; Return, Enter or Space plays it.
Item {
    id: cartao
    objectName: "EpisodioCartao"
    property string rotulo: ""
    property string minutos: ""
    property string sinopse: ""
    property string imagem: ""
    property bool assistido: false
    property real progresso: 0
    readonly property bool hover: area.containsMouse

    signal acionado()
    // A screen position to anchor a menu at.
    signal menuPedido(point posicao)

    height: coluna.implicitHeight
    activeFocusOnTab: true
    Keys.onPressed: (evento) => {
        if (evento.key === Qt.Key_Return || evento.key === Qt.Key_Enter || evento.key === Qt.Key_Space) {
            evento.accepted = true
            if (!evento.isAutoRepeat)
                cartao.acionado()
        }
    }

    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        cursorShape: Qt.PointingHandCursor
        onClicked: (m) => {
            if (m.button === Qt.RightButton)
                cartao.menuPedido(cartao.mapToGlobal(m.x, m.y))
            else
                cartao.acionado()
        }
        onPressAndHold: cartao.menuPedido(cartao.mapToGlobal(cartao.width / 2, cartao.height / 2))
    }
    Column {
        id: coluna
        width: parent.width
        Rectangle {
            objectName: "moldura"
            width: parent.width
            height: mini.height + 5
            radius: 10
            color: "transparent"
            border.width: 2.5
            border.color: cartao.hover || cartao.activeFocus ? Tema.sobreSuperficie : "transparent"
            Behavior on border.color { ColorAnimation { duration: 120 } }
            MiniaturaEp {
                id: mini
                x: 2.5; y: 2.5
                width: parent.width - 5
                imagem: cartao.imagem
                assistido: cartao.assistido
                progresso: cartao.progresso
            }
            Icone {
                anchors.centerIn: parent
                visible: cartao.hover
                nome: "play_circle_filled"
                tamanho: 46
                color: Tema.sobreImagem
            }
        }
        Item { width: 1; height: 8 }
        Row {
            width: parent.width
            TextoSimples {
                objectName: "rotulo"
                width: parent.width - tres.width
                anchors.verticalCenter: parent.verticalCenter
                text: cartao.rotulo
                font.pixelSize: 14
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            BotaoMenuEp {
                id: tres
                onClicked: cartao.menuPedido(tres.mapToGlobal(tres.width / 2, tres.height / 2))
            }
        }
        TextoSimples {
            visible: cartao.minutos !== ""
            text: cartao.minutos
            font.pixelSize: 12
            color: Tema.dica
        }
        Item { width: 1; height: 4; visible: cartao.sinopse !== "" }
        TextoSimples {
            visible: cartao.sinopse !== ""
            width: parent.width
            text: cartao.sinopse
            font.pixelSize: 12
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
    }
}
