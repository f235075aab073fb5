import QtQuick
import Telvio
import Telvio.Tv

// The TV pill: a label, an optional icon before it, and a gold fill when it
// is the chosen one. The focused look wins over the chosen one.
TvFocavel {
    id: pilula
    property bool selected: false
    // The name of a Material icon, or none.
    property string icone: ""
    readonly property color corConteudo: focado ? Tema.fundoPagina : (selected ? Tema.sobrePrimaria : Tema.sobreSuperficie)

    raio: height / 2
    leftPadding: 17
    rightPadding: 17
    topPadding: 8
    bottomPadding: 8
    corFundo: focado ? Tema.sobreSuperficie : (selected ? Tema.primaria : Tema.fundoControleTv)
    Behavior on corFundo { ColorAnimation { duration: 100 } }

    contentItem: Row {
        spacing: 6
        Icone {
            objectName: "iconePilula"
            visible: pilula.icone !== ""
            anchors.verticalCenter: parent.verticalCenter
            nome: pilula.icone
            tamanho: 16
            color: pilula.corConteudo
            Behavior on color { ColorAnimation { duration: 100 } }
        }
        TextoSimples {
            anchors.verticalCenter: parent.verticalCenter
            text: pilula.text
            font.pixelSize: 12
            font.weight: Font.Bold
            color: pilula.corConteudo
            Behavior on color { ColorAnimation { duration: 100 } }
        }
    }
}
