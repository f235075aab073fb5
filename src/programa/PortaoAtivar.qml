import QtQuick
import Telvio
import Telvio.Auth
import Telvio.App

// The activation as the start gate's content. The screens are pages, focus
// scopes of their own: each takes the gate's focus, so the first key reaches
// the control it focuses. Activation puts the home in the gate's place: it
// works through the gate's page. It starts as its state completes, before
// the gate's loader takes it in, as a page its opener builds.
AtivarScreen {
    required property StartGate portao

    rota: portao.navegacao
    focus: true
    Component.onCompleted: portao.estado.iniciarConteudo(this)
}
