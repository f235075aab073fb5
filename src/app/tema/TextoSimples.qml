import QtQuick
import Telvio

// Every text that comes from outside (titles, names, overviews from servers)
// is drawn with this. A Text left at AutoText would read "<img src=...>" as
// rich text and fetch it; this one is plain text and stays so.
Text {
    textFormat: Text.PlainText
    color: Tema.sobreSuperficie
    onTextFormatChanged: {
        if (textFormat !== Text.PlainText)
            textFormat = Text.PlainText
    }
}
