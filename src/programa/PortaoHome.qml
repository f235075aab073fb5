import QtQuick
import Telvio
import Telvio.Home
import Telvio.App

// The home as the start gate's content, on the gate's page; it starts as its
// state completes, before the gate's loader takes it in.
CorpoHome {
    required property StartGate portao

    navegacao: portao.navegacao
    pagina: portao
    focus: true
    Component.onCompleted: portao.estado.iniciarConteudo(this)
}
