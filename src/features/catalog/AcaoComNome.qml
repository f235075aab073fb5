import QtQuick
import Telvio

// An action of the narrow layout: its icon above its short label. Disabled
// it is greyed and no stop of Tab.
BotaoBase {
    id: acao
    property string icone: ""
    property string rotulo: ""
    property bool ativo: true
    signal acionado()

    padding: 0
    focusPolicy: ativo ? Qt.StrongFocus : Qt.NoFocus
    implicitHeight: coluna.implicitHeight + 12
    onClicked: if (acao.ativo) acao.acionado()

    background: Rectangle {
        radius: 12
        color: acao.hovered ? Tema.overlayPassagem : "transparent"
        MarcaFoco {
            ativo: acao.activeFocus
            raio: 12
        }
    }
    contentItem: Item {
        Column {
            id: coluna
            anchors.centerIn: parent
            width: parent.width
            spacing: 5
            Icone {
                anchors.horizontalCenter: parent.horizontalCenter
                nome: acao.icone
                tamanho: 25
                color: acao.ativo ? Tema.sobreSuperficie : Tema.dica
            }
            TextoSimples {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: acao.rotulo
                font.pixelSize: 12
                color: acao.ativo ? Tema.sobreSuperficie : Tema.dica
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
