import QtQuick
import Telvio

// Stand-in for the update screen, which a later change builds here (download,
// progress, retry). It names the offer and lets an optional one be skipped.
Rectangle {
    id: tela
    objectName: "UpdateScreen"
    property var info: ({})
    signal pular()

    color: Tema.fundoPagina

    Column {
        anchors.centerIn: parent
        width: Math.min(420, tela.width - 48)
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 140
            height: 140
            source: "qrc:/Telvio/assets/logo.png"
            sourceSize: Qt.size(280, 280)
        }
        TextoSimples {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Globais.ehTv ? 24 : 18
            text: "Atualização disponível: versão " + (tela.info.version || "")
        }
        BotaoTexto {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !tela.info.obrigatoria
            focus: true
            text: "AGORA NÃO"
            corTexto: Tema.dica
            onClicked: tela.pular()
        }
    }
}
