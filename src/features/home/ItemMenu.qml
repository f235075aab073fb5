import QtQuick
import Telvio

// One entry of the desktop side menu.
BotaoBase {
    id: entrada
    property string icone
    property Component avatar: null
    property string label
    property bool ativo: false
    readonly property color cor: ativo ? Tema.primaria : Tema.sobreSuperficieSuave

    width: parent ? parent.width : 200
    height: 44
    padding: 0
    hoverEnabled: true
    text: label

    background: Rectangle {
        radius: 10
        color: entrada.ativo ? Tema.comAlfa(Tema.primaria, 0.12)
                             : (entrada.hovered ? Tema.comAlfa(Tema.overlayPassagem, 0.07) : "transparent")
        Behavior on color { ColorAnimation { duration: 200 } }
        MarcaFoco {
            // On TV the focus is always shown, however it came.
            ativo: entrada.visualFocus || (Globais.ehTv && entrada.activeFocus)
            raio: 10
        }
    }
    contentItem: Row {
        leftPadding: 12
        spacing: 12
        Item {
            width: 26
            height: entrada.height
            Icone {
                anchors.centerIn: parent
                visible: !entrada.avatar
                nome: entrada.icone
                tamanho: 23
                color: entrada.cor
                Behavior on color { ColorAnimation { duration: 200 } }
            }
            Loader {
                anchors.centerIn: parent
                sourceComponent: entrada.avatar
            }
        }
        TextoSimples {
            anchors.verticalCenter: parent.verticalCenter
            width: entrada.width - 62
            text: entrada.label
            color: entrada.cor
            font.pixelSize: 15
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            Behavior on color { ColorAnimation { duration: 200 } }
        }
    }
}
