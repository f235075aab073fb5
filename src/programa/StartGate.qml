import QtQml
import QtQuick
import Telvio
import Telvio.Auth
import Telvio.Home
import Telvio.App

// The first page: shows what the gate's state decides, as its own content.
// Switching content discards the old screen; pages that screen opened stay
// above the gate.
Pagina {
    id: portao
    objectName: "StartGate"
    readonly property alias estado: estado

    StartGateState {
        id: estado
        navegacao: portao.navegacao
    }

    Loader {
        id: conteudo
        objectName: "conteudoPortao"
        anchors.fill: parent
        focus: true
        // The gate's content is what the user sees: told like a page on top.
        onLoaded: console.info(telasMostradas, "shown", item.objectName)
        sourceComponent: {
            switch (estado.tela) {
            case StartGateState.Atualizacao: return telaAtualizacao
            case StartGateState.Ativar: return telaAtivar
            case StartGateState.Home: return telaHome
            default: return telaLogo
            }
        }
    }

    LoggingCategory {
        id: telasMostradas
        name: "telvio.telas.mostradas"
        defaultLogLevel: LoggingCategory.Warning
    }

    Component { id: telaLogo; LogoCarregando {} }
    // The screens are pages, focus scopes of their own: each takes the gate's
    // focus, so the first key reaches the control it focuses. Activation puts
    // the home in the gate's place: it works through the gate's page.
    // Each starts as its state completes, before the loader takes it in,
    // as a page its opener builds.
    Component {
        id: telaAtivar
        AtivarScreen {
            rota: portao.navegacao
            focus: true
            Component.onCompleted: portao.estado.iniciarConteudo(this)
        }
    }
    Component {
        id: telaHome
        CorpoHome {
            navegacao: portao.navegacao
            pagina: portao
            focus: true
            Component.onCompleted: portao.estado.iniciarConteudo(this)
        }
    }
    Component {
        id: telaAtualizacao
        // Qualified: inside the update screen `estado` is its own state.
        UpdateScreen {
            onPular: portao.estado.pular()
            Component.onCompleted: portao.estado.iniciarConteudo(this)
        }
    }
}
