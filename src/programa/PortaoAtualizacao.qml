import QtQuick
import Telvio
import Telvio.App

// The update screen as the start gate's content; it starts as its state
// completes, before the gate's loader takes it in.
UpdateScreen {
    required property StartGate portao

    // Qualified: inside the update screen `estado` is its own state.
    onPular: portao.estado.pular()
    Component.onCompleted: portao.estado.iniciarConteudo(this)
}
