import QtQuick
import Telvio

// A button of the TV details page's top block: the main one, gold and
// labelled, or a round icon whose meaning the hint line under the buttons
// gives while it has the focus. Select, Enter and a click press it.
BotaoBase {
    id: botao
    property string icone: ""
    // Empty: a round icon-only button.
    property string texto: ""
    // The hint line while this button has the focus, as pieces {texto, destaque}.
    property var dica: []
    property bool primario: false
    property bool autofocus: false
    readonly property bool focado: activeFocus
    readonly property color corConteudo: primario || focado ? Tema.sobreClaro : Tema.sobreSuperficie

    signal focoMudou(bool focado)

    height: 36
    width: texto === "" ? 36 : linha.implicitWidth + 32
    padding: 0
    hoverEnabled: false
    onActiveFocusChanged: botao.focoMudou(activeFocus)
    Component.onCompleted: if (botao.autofocus) botao.forceActiveFocus()

    background: Rectangle {
        radius: height / 2
        color: botao.primario ? (botao.focado ? Qt.lighter(Tema.primaria, 1.25) : Tema.primaria)
                              : (botao.focado ? Tema.sobreSuperficie : Tema.comAlfa(Tema.sobreSuperficie, 0.12))
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            visible: botao.primario && botao.focado
            border.width: 2.5
            border.color: Tema.sobreSuperficie
        }
    }
    contentItem: Item {
        Row {
            id: linha
            anchors.centerIn: parent
            spacing: 6
            Icone {
                anchors.verticalCenter: parent.verticalCenter
                nome: botao.icone
                tamanho: 16
                color: botao.corConteudo
            }
            TextoSimples {
                anchors.verticalCenter: parent.verticalCenter
                visible: botao.texto !== ""
                text: botao.texto
                font.pixelSize: 12
                font.weight: Font.Bold
                color: botao.corConteudo
            }
        }
    }
}
