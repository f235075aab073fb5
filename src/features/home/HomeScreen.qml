import QtQuick
import Telvio

// Stand-in for the home screen, which the home area replaces: it finds the
// profile and the media session itself and builds the desktop or TV home.
// The start gate shows it when a sign-in token is stored.
Pagina {
    id: tela
    objectName: "HomeScreen"

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Column {
        anchors.centerIn: parent
        spacing: Globais.ehTv ? 28 : 20

        TextoSimples {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Telvio+"
            color: Tema.primaria
            font.pixelSize: Globais.ehTv ? 64 : 44
            font.weight: Font.Bold
        }
        TextoSimples {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Início"
            font.pixelSize: Globais.ehTv ? 28 : 20
        }
    }
}
