import QtQuick
import Telvio

// The scrolling page of a sign-in screen. A control inside it that takes the
// keyboard's focus is brought into the middle of what it shows, so none stays
// past the window's edge where only a wheel would reach it; when the content
// is laid out again (a body shown, a text grown) the focused one is brought
// back.
Flickable {
    id: rolagem
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    readonly property Item focado: Window.activeFocusItem

    function mostrarFocado() {
        for (let p = focado; p; p = p.parent) {
            if (p === rolagem.contentItem) {
                Foco.centrar(focado)
                return
            }
        }
    }
    onFocadoChanged: mostrarFocado()
    onContentHeightChanged: mostrarFocado()
    onContentWidthChanged: mostrarFocado()
}
