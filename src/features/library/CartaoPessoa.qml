import QtQuick
import Telvio
import Telvio.Tv

// A person found by the search: the round picture (or the initial) and the name.
TvFocavel {
    id: cartao
    property var pessoa
    property string nome: ""
    property string endereco: ""

    objectName: "pessoa_" + nome
    raio: 8
    implicitWidth: 84
    implicitHeight: coluna.implicitHeight

    contentItem: Column {
        id: coluna
        width: 84
        spacing: 6
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 68
            height: 68
            radius: 34
            color: "transparent"
            border.width: 2
            border.color: cartao.focado ? Tema.marcaFoco : "transparent"
            Rectangle {
                anchors.centerIn: parent
                width: 64
                height: 64
                radius: 32
                color: Tema.superficieElevada
                TextoSimples {
                    objectName: "inicial"
                    anchors.centerIn: parent
                    visible: foto.status !== Image.Ready
                    text: cartao.nome.length > 0 ? cartao.nome.charAt(0).toUpperCase() : "?"
                    font.pixelSize: 28
                    font.weight: Font.ExtraBold
                }
                // Cut to the circle as it is drawn: clipping would only cut
                // it to the square around the circle.
                ImagemArredondada {
                    id: foto
                    objectName: "foto"
                    anchors.fill: parent
                    raio: width / 2
                    cortar: true
                    endereco: cartao.endereco
                }
            }
        }
        TextoSimples {
            width: 84
            horizontalAlignment: Text.AlignHCenter
            text: cartao.nome
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: cartao.focado ? Tema.sobreSuperficie : Tema.dica
        }
    }
}
