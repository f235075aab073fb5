import QtQuick
import QtQuick.Controls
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
        BusyIndicator {
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            running: pilula.visible
        }
        TextoSimples {
            anchors.verticalCenter: parent.verticalCenter
            text: "Carregando próximo episódio"
            font.pixelSize: 14
            font.weight: Font.DemiBold
        }
    }
}
