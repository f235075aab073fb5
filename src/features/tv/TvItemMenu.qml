import QtQuick
import Telvio
import Telvio.Tv

// One entry of the TV side menu: an icon (or a view such as an avatar) in a
// 20 pixel box, the label on one line and an optional trailing text. Light
// when focused, gold when it is the current place, light text otherwise.
// Select, Enter or a click runs `tap`.
TvFocavel {
    id: entrada
    // The name of a Material icon, used when there is no `leading` view.
    property string icone: ""
    property Component leading: null
    property alias label: rotulo.text
    property bool selected: false
    property string trailing: ""
    readonly property color corConteudo: focado ? Tema.fundoPagina : (selected ? Tema.primaria : Tema.sobreSuperficie)

    signal tap()

    implicitHeight: 36
    raio: 8
    leftPadding: 10
    rightPadding: 10
    corFundo: focado ? Tema.sobreSuperficie : Tema.comAlfa(Tema.sobreSuperficie, 0)
    Behavior on corFundo { ColorAnimation { duration: 100 } }
    onClicked: entrada.tap()

    contentItem: Row {
        spacing: 9
        Item {
            width: 20
            height: 20
            anchors.verticalCenter: parent.verticalCenter
            Loader {
                anchors.centerIn: parent
                sourceComponent: entrada.leading
            }
            Icone {
                anchors.centerIn: parent
                visible: !entrada.leading && entrada.icone !== ""
                nome: entrada.icone
                tamanho: 15
                color: entrada.corConteudo
                Behavior on color { ColorAnimation { duration: 100 } }
            }
        }
        TextoSimples {
            id: rotulo
            objectName: "rotuloEntrada"
            anchors.verticalCenter: parent.verticalCenter
            width: entrada.availableWidth - 29 - (fim.visible ? fim.implicitWidth + 9 : 0)
            font.pixelSize: 13
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            color: entrada.corConteudo
            Behavior on color { ColorAnimation { duration: 100 } }
        }
        TextoSimples {
            id: fim
            anchors.verticalCenter: parent.verticalCenter
            visible: entrada.trailing !== ""
            text: entrada.trailing
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: entrada.corConteudo
        }
    }
}
