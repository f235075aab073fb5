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

        BlocoFalha {
            width: parent.width
            focus: true
            mensagem: corpo.erro
            rotulo.objectName: "textoErro"
            rotulo.font.pixelSize: Globais.ehTv ? 20 : 16
            onTentarDeNovo: corpo.tentarDeNovo()
            Component.onCompleted: if (Globais.ehTv) forceActiveFocus()
            Item { width: 1; height: 8 }
            BotaoTexto {
                objectName: "verDownloads"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Ver downloads (offline)"
                corTexto: Tema.dica
                onClicked: corpo.verDownloads()
            }
            BotaoTexto {
                objectName: "minhaConta"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Minha conta"
                corTexto: Tema.dica
                onClicked: corpo.minhaConta()
            }
        }
    }
}
