import QtQuick
import Telvio

// An episode of the narrow list: picture, label, run time, overview, menu.
// Return, Enter or Space plays it, as a click does.
Item {
    id: linha
    objectName: "EpisodioLinha"
    property string rotulo: ""
    property string minutos: ""
    property string sinopse: ""
    property string imagem: ""
    property bool assistido: false
    property real progresso: 0

    signal acionado()
    signal menuPedido(point posicao)

    height: Math.max(mini.height, texto.implicitHeight) + 16
    activeFocusOnTab: true
    Keys.onPressed: (evento) => {
        if (evento.key === Qt.Key_Return || evento.key === Qt.Key_Enter || evento.key === Qt.Key_Space) {
            evento.accepted = true
            if (!evento.isAutoRepeat)
                linha.acionado()
        }
    }
    MarcaFoco {
        ativo: linha.activeFocus
        raio: 10
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: linha.acionado()
        onPressAndHold: linha.menuPedido(linha.mapToGlobal(linha.width / 2, linha.height / 2))
    }
    MiniaturaEp {
        id: mini
        y: 8
        width: 140
        imagem: linha.imagem
        assistido: linha.assistido
        progresso: linha.progresso
    }
    Column {
        id: texto
        x: 152
        y: 8
        width: linha.width - 152 - tres.width
        TextoSimples {
            objectName: "rotulo"
            width: parent.width
            text: linha.rotulo
            font.pixelSize: 14
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
        Item { width: 1; height: 3; visible: linha.minutos !== "" }
        TextoSimples { visible: linha.minutos !== ""; text: linha.minutos; font.pixelSize: 12; color: Tema.dica }
        Item { width: 1; height: 4; visible: linha.sinopse !== "" }
        TextoSimples {
            visible: linha.sinopse !== ""
            width: parent.width
            text: linha.sinopse
            font.pixelSize: 12
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
        }
    }
    BotaoMenuEp {
        id: tres
        anchors.right: parent.right
        y: 8
        lado: 32
        tamanhoIcone: 20
        onClicked: linha.menuPedido(tres.mapToGlobal(tres.width / 2, tres.height / 2))
    }
}
