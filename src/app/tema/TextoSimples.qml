import QtQuick
import Telvio

// Every text that comes from outside (titles, names, overviews from servers)
// is drawn with this. A Text left at AutoText would read "<img src=...>" as
// rich text and fetch it; this one is plain text and stays so.
Text {
    id: texto
    textFormat: Text.PlainText
    color: Tema.sobreSuperficie
    // Through the id: inside this handler a bare `textFormat` names the
    // signal's own argument, and assigning it would change nothing.
    onTextFormatChanged: {
        if (texto.textFormat !== Text.PlainText)
            texto.textFormat = Text.PlainText
    }
}
