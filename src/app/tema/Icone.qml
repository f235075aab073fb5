import QtQuick
import Telvio

// One Material icon by name ("movie", "check"), drawn as a glyph of the
// system's icon font at `tamanho` logical pixels.
Text {
    property string nome: ""
    property real tamanho: 24

    textFormat: Text.PlainText
    text: FonteIcones.caractere(nome)
    font.family: FonteIcones.familia
    font.pixelSize: tamanho
    color: Tema.sobreSuperficie
    width: tamanho
    height: tamanho
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
}
