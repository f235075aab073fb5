import QtQuick
import Telvio

// One section of the TV details page: an optional title over its content.
// The focus coming into the section from outside reports the section
// (`focado`), so the page can scroll it into view; moves inside it do not.
FocusScope {
    id: secao
    property string titulo: ""
    default property alias conteudo: caixa.data

    signal focado(Item secao)

    activeFocusOnTab: false
    height: coluna.height
    onActiveFocusChanged: if (activeFocus) secao.focado(secao)

    Column {
        id: coluna
        width: parent.width
        Item { width: 1; height: 28 }
        TextoSimples {
            objectName: "tituloSecao"
            visible: secao.titulo !== ""
            x: 56
            width: parent.width - 112
            text: secao.titulo
            font.pixelSize: 15
            font.weight: Font.ExtraBold
            elide: Text.ElideRight
        }
        Item { width: 1; height: 10; visible: secao.titulo !== "" }
        Item {
            id: caixa
            width: parent.width
            height: childrenRect.height
        }
    }
}
