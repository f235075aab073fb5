import QtQuick
import Telvio

// One row of the TV downloads list: the poster, two lines, an optional
// progress bar and the row's buttons at its end.
Rectangle {
    id: linha
    property string titulo: ""
    property string subtitulo: ""
    property string poster: ""
    property bool baixando: false
    property real progresso: 0
    default property alias acoes: vagaAcoes.data

    width: 650
    height: conteudo.height + 16
    radius: 9
    color: Tema.preenchimentoCampo

    Row {
        id: conteudo
        x: 12
        y: 8
        width: parent.width - 24
        spacing: 14
        Rectangle {
            width: 40
            height: 60
            radius: 4
            color: Tema.superficieElevada
            clip: true
            Icone {
                anchors.centerIn: parent
                visible: linha.poster === ""
                nome: linha.baixando ? "downloading" : "movie"
                tamanho: 18
                color: linha.baixando ? Tema.primaria : Tema.dica
            }
            Image {
                anchors.fill: parent
                visible: linha.poster !== ""
                source: linha.poster
                fillMode: Image.PreserveAspectCrop
                asynchronous: true
            }
        }
        Column {
            width: parent.width - 40 - vagaAcoes.width - 26
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            TextoSimples {
                objectName: "tituloLinha"
                width: parent.width
                text: linha.titulo
                font.pixelSize: 13
                font.weight: Font.Bold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            TextoSimples {
                objectName: "subtituloLinha"
                text: linha.subtitulo
                color: Tema.dica
                font.pixelSize: 10
            }
            Item { width: 1; height: 3; visible: linha.baixando }
            Rectangle {
                visible: linha.baixando
                width: 250
                height: 4
                radius: 2
                color: Tema.trilho
                Rectangle { width: parent.width * linha.progresso; height: parent.height; radius: 2; color: Tema.primaria }
            }
        }
        Row {
            id: vagaAcoes
            anchors.verticalCenter: parent.verticalCenter
            spacing: 7
        }
    }
}
