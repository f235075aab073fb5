import QtQuick
import Telvio
import Telvio.Home

// The row-order editor on the desktop.
JanelaDesktop {
    id: janela
    objectName: "dialogoOrdem"
    property HomeScreenState home
    titulo: "Ordem da tela inicial"
    largura: 420

    Flickable {
        width: parent.width
        height: Math.min(lista.implicitHeight, 480)
        contentHeight: lista.implicitHeight
        clip: true
        ListaOrdemFileiras {
            id: lista
            width: parent.width
            height: implicitHeight
            home: janela.home
            focarPrimeiro: true
        }
    }
    acoes: BotaoPreenchido {
        objectName: "fechar"
        text: "FECHAR"
        onClicked: janela.responder(true)
    }
}
