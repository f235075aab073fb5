import QtQuick
import QtQuick.Templates as T
import Telvio

// Text field: dark fill, rounded, no visible line until it has the focus,
// then a thin gold one. `rotulo` floats above the text once there is text
// or focus; `placeholderText` is the hint, drawn while the field is empty
// (the templates only hold the text, a style would draw it).
T.TextField {
    id: campo
    property string rotulo: ""
    readonly property bool rotuloFlutua: campo.activeFocus || campo.text.length > 0

    color: Tema.sobreSuperficie
    placeholderTextColor: Tema.dica
    selectionColor: Tema.corFoco
    selectedTextColor: Tema.sobreSuperficie
    font.pixelSize: 16
    leftPadding: 16
    rightPadding: 16
    topPadding: campo.rotulo.length > 0 ? 26 : 16
    bottomPadding: campo.rotulo.length > 0 ? 8 : 16
    implicitWidth: Math.max(200, contentWidth + leftPadding + rightPadding)
    implicitHeight: contentHeight + topPadding + bottomPadding
    verticalAlignment: TextInput.AlignVCenter
    horizontalAlignment: TextInput.AlignLeft

    TextoSimples {
        objectName: "dicaCampo"
        x: campo.leftPadding
        y: campo.topPadding
        width: campo.width - campo.leftPadding - campo.rightPadding
        height: campo.height - campo.topPadding - campo.bottomPadding
        // Where the label sits in the field the hint would run into it.
        visible: campo.length === 0 && campo.preeditText.length === 0
                 && (campo.rotulo.length === 0 || campo.rotuloFlutua)
        text: campo.placeholderText
        font: campo.font
        color: campo.placeholderTextColor
        horizontalAlignment: campo.horizontalAlignment
        verticalAlignment: campo.verticalAlignment
        elide: Text.ElideRight
        maximumLineCount: 1
    }

    TextoSimples {
        visible: campo.rotulo.length > 0
        x: campo.leftPadding
        y: campo.rotuloFlutua ? 8 : (campo.height - height) / 2
        text: campo.rotulo
        font.pixelSize: campo.rotuloFlutua ? 12 : 16
        color: campo.activeFocus ? Tema.primaria : Tema.dica
    }

    background: Rectangle {
        // Its line is the field's focus mark.
        objectName: "moldura"
        implicitHeight: 48
        radius: Tema.campoRaio
        color: Tema.preenchimentoCampo
        border.width: campo.activeFocus ? Tema.campoLinhaFoco : 0
        border.color: Tema.primaria
    }
}
