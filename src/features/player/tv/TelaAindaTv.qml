import QtQuick
import Telvio
import Telvio.Player

// After several episodes in a row with nobody touching the remote, playback
// stops and asks whether anyone is still there. The arrows move only between
// its two pills.
LimiteTravessia {
    id: tela
    objectName: "telaAindaTv"
    required property TvPlayerScreenState estado
    // The question shows when it is asked: the focus starts on "Continuar assistindo".
    onVisibleChanged: if (visible) continuar.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        color: Tema.comAlfa(Tema.sombra, 0.72)
    }

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 760)
        spacing: 12

        TextoSimples {
            objectName: "tituloAindaTv"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tela.estado.tituloAinda
            font.pixelSize: 32
            font.weight: Font.ExtraBold
            color: Tema.sobreFundo
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        TextoSimples {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "Pausamos para não gastar episódios enquanto ninguém vê."
            font.pixelSize: 15
            color: Tema.dica
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 12 }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 12
            TvPilulaPlayer {
                id: continuar
                objectName: "continuarAssistindoTv"
                label: "Continuar assistindo"
                selected: true
                maxWidth: 200
                onTap: tela.estado.continuarAssistindo()
            }
            TvPilulaPlayer {
                objectName: "sairAindaTv"
                label: "Sair"
                maxWidth: 200
                onTap: tela.estado.sairDoPlayer()
            }
        }
    }
}
