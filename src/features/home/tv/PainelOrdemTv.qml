import QtQuick
import Telvio
import Telvio.Home

// The row-order editor in the TV side panel.
FocusScope {
    id: painelOrdem
    objectName: "painelOrdemTv"
    property HomeScreenState home
    property Item painel
    implicitWidth: 420
    implicitHeight: Math.min(lista.implicitHeight, 560) + 12 + fechar.implicitHeight

    Flickable {
        id: rolagem
        width: parent.width
        height: parent.height - 12 - fechar.height
        contentHeight: lista.implicitHeight
        clip: true
        ListaOrdemFileiras {
            id: lista
            width: parent.width
            height: implicitHeight
            home: painelOrdem.home
            focarPrimeiro: true
        }
    }
    BotaoDialogoTv {
        id: fechar
        objectName: "fechar"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: "Fechar"
        largura: 150
        onClicked: if (painelOrdem.painel) painelOrdem.painel.responder(true)
    }
}
