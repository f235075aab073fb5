import QtQuick
import Telvio

// The button of TV dialogs: a stadium without border whose colours follow
// the focus alone; gold when it is the main action.
BotaoBase {
    id: botao
    property bool primario: false
    property string icone
    property real largura: 150
    readonly property bool focado: activeFocus
    readonly property color corFundo: primario ? (focado ? Tema.secundaria : Tema.primaria)
                                               : (focado ? Tema.sobreSuperficie : Tema.fundoControleTv)

    corTexto: primario || focado ? Tema.sobrePrimaria : Tema.sobreSuperficie
    pesoTexto: Font.Bold
    font.pixelSize: 15
    leftPadding: 24
    rightPadding: 24
    topPadding: 0
    bottomPadding: 0
    implicitWidth: Math.max(largura, implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: 44

    contentItem: Item {
        implicitWidth: linha.implicitWidth
        implicitHeight: linha.implicitHeight
        Row {
            id: linha
            anchors.centerIn: parent
            spacing: 8
            Icone {
                visible: botao.icone.length > 0
                anchors.verticalCenter: parent.verticalCenter
                nome: botao.icone
                tamanho: 18
                color: botao.corTexto
            }
            TextoSimples {
                objectName: "rotuloBotao"
                anchors.verticalCenter: parent.verticalCenter
                text: botao.text
                font: botao.font
                color: botao.corTexto
            }
        }
    }
    background: Rectangle {
        objectName: "fundoBotao"
        radius: height / 2
        color: botao.corFundo
    }
}
