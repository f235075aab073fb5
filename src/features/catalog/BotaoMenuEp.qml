import QtQuick
import Telvio

// The three dots of an episode that open its menu ("Mais ações").
BotaoBase {
    id: botao
    objectName: "maisAcoes"
    property real lado: 28
    property real tamanhoIcone: 18

    width: lado
    height: lado
    padding: 0
    background: Rectangle {
        radius: botao.lado / 2
        color: botao.hovered ? Tema.overlayPressao : "transparent"
        MarcaFoco {
            ativo: botao.activeFocus
            raio: botao.lado / 2
        }
    }
    contentItem: Item {
        Icone { anchors.centerIn: parent; nome: "more_vert"; tamanho: botao.tamanhoIcone; color: Tema.dica }
    }
}
