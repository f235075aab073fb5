import QtQuick
import Telvio

// Stand-in for the device activation screen, which the sign-in area replaces:
// it obtains and stores the token itself and then replaces the first page
// with the home screen. The start gate shows it when no token is stored.
Pagina {
    id: tela
    objectName: "AtivarScreen"

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Column {
        anchors.centerIn: parent
        spacing: Globais.ehTv ? 28 : 20

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Globais.ehTv ? 120 : 96
            height: width
            source: "qrc:/Telvio/assets/logo.png"
            sourceSize: Qt.size(240, 240)
        }
        TextoSimples {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Ativar dispositivo"
            font.pixelSize: Globais.ehTv ? 40 : 28
            font.weight: Font.Bold
        }
    }
}
