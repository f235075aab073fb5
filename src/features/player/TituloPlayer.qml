import QtQuick
import Telvio
import Telvio.Player

// The top bar's title: the logo of the film or series while streaming, its
// name otherwise or when the logo fails; for an episode "T2:E5 · name" beside it.
Row {
    id: titulo
    required property PlayerScreenState estado
    spacing: 12
    clip: true

    readonly property bool comLogo: estado.logoUrl !== "" && logo.status !== Image.Error

    Item {
        anchors.verticalCenter: parent.verticalCenter
        visible: titulo.comLogo
        width: logo.status === Image.Ready ? logo.paintedWidth : 1
        height: logo.status === Image.Ready ? 40 : 32
        ImagemRede {
            id: logo
            objectName: "logoTitulo"
            width: 170
            height: 40
            endereco: titulo.estado.logoUrl
            fillMode: Image.PreserveAspectFit
            horizontalAlignment: Image.AlignLeft
            opacity: status === Image.Ready ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
    }
    TextoSimples {
        objectName: "nomeTitulo"
        anchors.verticalCenter: parent.verticalCenter
        visible: !titulo.comLogo
        width: Math.min(implicitWidth, titulo.width - episodio.implicitWidth - 12)
        text: titulo.estado.tituloNome
        font.pixelSize: 18
        font.weight: Font.DemiBold
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    TextoSimples {
        id: episodio
        objectName: "episodioTitulo"
        anchors.verticalCenter: parent.verticalCenter
        visible: text !== ""
        text: titulo.estado.tituloEpisodio
        font.pixelSize: 15
        opacity: 0.7
        elide: Text.ElideRight
    }
}
