import QtQuick
import Telvio
import Telvio.Player

// The video could not be opened: what the desktop player says then, and a
// "Voltar" that holds the focus while it shows; Back leaves as well.
LimiteTravessia {
    id: falha
    objectName: "falhaTvPlayer"
    required property TvPlayerScreenState estado

    onVisibleChanged: if (visible) Qt.callLater(falha.focar)
    function focar() {
        if (falha.visible)
            voltar.forceActiveFocus(Qt.OtherFocusReason)
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 560)
        spacing: 24

        TextoSimples {
            objectName: "mensagemErroTv"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: falha.estado.erroAbertura
            font.pixelSize: 20
            color: Tema.sobreFundo
            wrapMode: Text.Wrap
        }
        TvPilulaPlayer {
            id: voltar
            objectName: "voltarErroTv"
            anchors.horizontalCenter: parent.horizontalCenter
            label: "Voltar"
            selected: true
            maxWidth: 200
            onTap: falha.estado.sairDoPlayer()
        }
    }
}
