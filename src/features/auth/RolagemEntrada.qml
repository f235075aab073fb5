import QtQuick
import Telvio

// The scrolling page of a sign-in screen. A control inside it that takes the
// keyboard's focus is brought into what it shows, so none stays past the
// window's edge where only a wheel would reach it; when the content is laid
// out again (a body shown, a text grown) the focused one is brought back. On
// the TV it comes to the middle; on the desktop the page moves only as far
// as it must, so a focused button already in sight leaves the page at its
// top, the logo whole.
Flickable {
    id: rolagem
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    readonly property Item focado: Window.activeFocusItem

    function mostrarFocado() {
        for (let p = focado; p; p = p.parent) {
            if (p === rolagem.contentItem) {
                if (Globais.ehTv)
                    Foco.centrar(focado)
                else
                    Foco.mostrar(focado)
                return
            }
        }
    }
    onFocadoChanged: mostrarFocado()
    onContentHeightChanged: mostrarFocado()
    onContentWidthChanged: mostrarFocado()
}
