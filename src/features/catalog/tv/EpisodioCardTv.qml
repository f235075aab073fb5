import QtQuick
import Telvio

// An episode of the TV details page: its picture framed white while focused,
// its number and name, minutes and, while focused, its overview. A short
// select (or a click) plays it, a held one (or a long press) asks for its
// menu; the card shrinks while the hold has lasted long enough.
Item {
    id: cartao
    objectName: "EpisodioCardTv"
    property string nome: ""
    property var numero
    property string minutos: ""
    property string sinopse: ""
    property string imagem: ""
    property bool assistido: false
    property real progresso: 0
    readonly property bool focado: activeFocus
    readonly property alias detector: detector

    signal tocar()
    // The card's centre on screen.
    signal menu(point centro)

    function abrirMenu() {
        cartao.menu(cartao.width > 0 ? cartao.mapToGlobal(cartao.width / 2, cartao.height / 2) : Qt.point(0, 0))
    }

    width: 200
    height: coluna.height
    activeFocusOnTab: true
    scale: detector.longo ? 0.92 : 1.0
    Behavior on scale { NumberAnimation { duration: 150 } }

    DetectorSegurar {
        id: detector
        alvo: cartao
        onAcionado: cartao.tocar()
        onSegurado: cartao.abrirMenu()
    }
    MouseArea {
        anchors.fill: parent
        onClicked: cartao.tocar()
        onPressAndHold: cartao.abrirMenu()
    }

    Column {
        id: coluna
        width: parent.width

        Rectangle {
            objectName: "molduraEpisodio"
            width: parent.width
            height: 110
            radius: 8
            color: "transparent"
            border.width: 2
            border.color: cartao.focado ? Tema.sobreSuperficie : "transparent"

            Rectangle {
                anchors.fill: parent
                anchors.margins: 2
                radius: 6
                color: Tema.superficieElevada
            }
            ImagemArredondada {
                id: foto
                anchors.fill: parent
                anchors.margins: 2
                raio: 6
                cortar: true
                endereco: cartao.imagem
            }
            Icone {
                anchors.centerIn: parent
                visible: foto.status === Image.Error
                nome: "play_circle_outline"
                tamanho: 30
                color: Tema.dica
            }
            Rectangle {
                objectName: "marcaAssistido"
                visible: cartao.assistido
                width: 17; height: 17; radius: 8.5
                color: Tema.primaria
                anchors { top: parent.top; right: parent.right; topMargin: 5; rightMargin: 5 }
                Icone { anchors.centerIn: parent; nome: "check"; tamanho: 12; color: Tema.sobreClaro }
            }
            Rectangle {
                objectName: "barraProgresso"
                visible: !cartao.assistido && cartao.progresso > 0
                height: 3; radius: 1.5
                color: Tema.comAlfa(Tema.sobreSuperficie, 0.3)
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom
                          leftMargin: 6; rightMargin: 6; bottomMargin: 5 }
                Rectangle {
                    width: parent.width * Math.min(1, Math.max(0, cartao.progresso))
                    height: parent.height; radius: 1.5
                    color: Tema.primaria
                }
            }
        }
        Item { width: 1; height: 6 }
        TextoSimples {
            objectName: "tituloEpisodio"
            width: parent.width
            text: cartao.numero !== undefined && cartao.numero !== null ? cartao.numero + ". " + cartao.nome : cartao.nome
            font.pixelSize: 11
            font.weight: Font.Bold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Item { width: 1; height: 2; visible: cartao.minutos !== "" }
        TextoSimples {
            objectName: "minutosEpisodio"
            visible: cartao.minutos !== ""
            text: cartao.minutos
            font.pixelSize: 9
            color: Tema.dica
        }
        Item { width: 1; height: 4; visible: cartao.sinopse !== "" }
        TextoSimples {
            objectName: "sinopseEpisodio"
            visible: cartao.sinopse !== ""
            width: parent.width
            text: cartao.sinopse
            font.pixelSize: 9
            lineHeight: 1.4
            color: Tema.sobreSuperficieSuave
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 3
            opacity: cartao.focado ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 200 } }
        }
    }
}
