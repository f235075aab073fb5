import QtQuick
import Telvio
import Telvio.Auth
import Telvio.Home

// The first page: shows what the gate's state decides, as its own content.
// Switching content discards the old screen; pages that screen opened stay
// above the gate.
Pagina {
    id: portao
    objectName: "StartGate"

    StartGateState {
        id: estado
        navegacao: portao.navegacao
    }

    Loader {
        id: conteudo
        objectName: "conteudoPortao"
        anchors.fill: parent
        focus: true
        sourceComponent: {
            switch (estado.tela) {
            case StartGateState.Atualizacao: return telaAtualizacao
            case StartGateState.Ativar: return telaAtivar
            case StartGateState.Home: return telaHome
            default: return telaLogo
            }
        }
    }

    Component { id: telaLogo; LogoCarregando {} }
    Component { id: telaAtivar; AtivarScreen {} }
    Component { id: telaHome; CorpoHome { navegacao: portao.navegacao } }
    Component {
        id: telaAtualizacao
        UpdateScreen {
            info: estado.atualizacao
            onPular: estado.pular()
        }
    }
}
