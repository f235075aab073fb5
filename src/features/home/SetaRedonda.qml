import QtQuick
import Telvio

// A round arrow button over a row or the carousel. A row's arrows are for
// the pointer only (Tab walks the row's cards); the carousel's is a control.
BotaoBase {
    id: seta
    property string icone: "chevron_right"
    property bool focavel: false
    width: 46
    height: 46
    padding: 0
    focusPolicy: focavel ? Qt.StrongFocus : Qt.NoFocus
    background: Rectangle {
        radius: 23
        color: Tema.comAlfa(Tema.sombra, 0.6)
        MarcaFoco {
            ativo: seta.activeFocus
            raio: 23
        }
    }
    contentItem: Item {
        Icone {
            anchors.centerIn: parent
            nome: seta.icone
            tamanho: 30
            color: Tema.sobreImagem
        }
    }
}
