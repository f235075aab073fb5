import QtQuick
import Telvio

// An episode card of the TV player's strip: its thumbnail in a frame that
// turns white on the strip's cursor, a check when watched, "Assistindo" on
// the one playing (which shows no check), and the caption below.
Item {
    id: card
    property string url: ""
    property string titulo: ""
    property bool focado: false
    property bool assistido: false
    property bool atual: false

    width: 150
    implicitWidth: 150
    implicitHeight: moldura.height + 5 + legenda.implicitHeight

    Rectangle {
        id: moldura
        objectName: "molduraEpisodio"
        width: card.width
        height: thumb.height + 4
        radius: 8
        color: "transparent"
        border.width: 2
        border.color: card.focado ? Tema.sobreFundo : "transparent"
        Behavior on border.color { ColorAnimation { duration: 120 } }

        TvThumb {
            id: thumb
            x: 2
            y: 2
            width: parent.width - 4
            url: card.url
        }
        Rectangle {
            objectName: "marcaAssistido"
            visible: card.assistido && !card.atual
            anchors.top: thumb.top
            anchors.right: thumb.right
            anchors.margins: 4
            width: 16
            height: 16
            radius: 8
            color: Tema.primaria
            Icone {
                anchors.centerIn: parent
                nome: "check"
                tamanho: 12
                color: Tema.sobrePrimaria
            }
        }
        Rectangle {
            objectName: "seloAssistindo"
            visible: card.atual
            anchors.left: thumb.left
            anchors.bottom: thumb.bottom
            anchors.margins: 4
            width: texto.implicitWidth + 10
            height: texto.implicitHeight + 4
            radius: 4
            color: Tema.primaria
            TextoSimples {
                id: texto
                anchors.centerIn: parent
                text: "Assistindo"
                font.pixelSize: 10
                font.weight: Font.Bold
                color: Tema.sobrePrimaria
            }
        }
    }
    TextoSimples {
        id: legenda
        objectName: "tituloEpisodio"
        anchors.top: moldura.bottom
        anchors.topMargin: 5
        width: card.width
        text: card.titulo
        elide: Text.ElideRight
        maximumLineCount: 1
        font.pixelSize: 11
        font.weight: card.focado ? Font.Bold : Font.Normal
        color: card.focado ? Tema.sobreFundo : Tema.sobreSuperficieSuave
    }
}
