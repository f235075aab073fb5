import QtQuick
import Telvio

// The next episode is being opened: the player stays on screen meanwhile.
Rectangle {
    id: pilula
    objectName: "pilulaCarregandoTv"

    implicitWidth: linha.implicitWidth + 36
    implicitHeight: 48
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Tema.comAlfa(Tema.fundoPlayer, 0.92)
    border.width: 1
    border.color: Tema.bordaPlayer

    Row {
        id: linha
        anchors.centerIn: parent
        spacing: 10
        EsperaTvPlayer {
            anchors.verticalCenter: parent.verticalCenter
            diametro: 20
        }
        TextoSimples {
            anchors.verticalCenter: parent.verticalCenter
            text: "Carregando próximo episódio"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
