import QtQuick
import QtQuick.Controls
import Telvio

// What the home shows when it could not connect: the reason, a retry, the
// downloads (offline) and the account.
Flickable {
    id: corpo
    objectName: "corpoErro"
    property string erro
    signal tentarDeNovo()
    signal verDownloads()
    signal minhaConta()

    contentHeight: Math.max(height, coluna.implicitHeight + 32)
    clip: true

    Column {
        id: coluna
        width: Math.min(corpo.width - 48, 520)
        x: (corpo.width - width) / 2
        y: Math.max(16, (corpo.height - implicitHeight) / 2)
        spacing: 0

        TextoSimples {
            objectName: "textoErro"
            width: parent.width
            text: corpo.erro
            color: "#F0506E"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Globais.ehTv ? 20 : 16
        }
        Item { width: 1; height: 16 }
        BotaoPreenchido {
            objectName: "tentarDeNovo"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "TENTAR DE NOVO"
            focus: true
            Component.onCompleted: if (Globais.ehTv) forceActiveFocus()
            onClicked: corpo.tentarDeNovo()
        }
        Item { width: 1; height: 8 }
        BotaoTexto {
            objectName: "verDownloads"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ver downloads (offline)"
            corTexto: "#8A8A99"
            onClicked: corpo.verDownloads()
        }
        BotaoTexto {
            objectName: "minhaConta"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Minha conta"
            corTexto: "#8A8A99"
            onClicked: corpo.minhaConta()
        }
    }
}
