import QtQuick
import Telvio
import Telvio.Player

// The top bar's title: the logo of the film or series, its name when there is
// no logo to ask for or the logo fails. While the logo loads a blank space of
// its own stands in, so the name does not flash before it.
Item {
    id: titulo
    objectName: "tituloTvPlayer"
    required property TvPlayerScreenState estado
    readonly property bool porExtenso: estado.logoTitulo === "" || logo.status === Image.Error

    implicitWidth: porExtenso ? texto.implicitWidth : 200
    implicitHeight: porExtenso ? texto.implicitHeight : (logo.status === Image.Ready ? 56 : 40)

    TextoSimples {
        id: texto
        objectName: "textoTituloTv"
        width: Math.min(implicitWidth, titulo.width)
        visible: titulo.porExtenso
        text: titulo.estado.textoTitulo
        font.pixelSize: 30
        font.weight: Font.ExtraBold
        color: Tema.sobreFundo
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    ImagemRede {
        id: logo
        objectName: "logoTituloTv"
        width: 200
        height: 56
        visible: !titulo.porExtenso
        endereco: titulo.estado.logoTitulo
        fillMode: Image.PreserveAspectFit
        horizontalAlignment: Image.AlignLeft
        verticalAlignment: Image.AlignTop
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 150 } }
    }
}
