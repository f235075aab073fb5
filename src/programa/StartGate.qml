import QtQml
import QtQuick
import Telvio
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

    // Each content is made only when the gate shows it, from its own file:
    // the first frame loads the views of the one it shows and no other's.
    readonly property url enderecoConteudo: {
        switch (estado.tela) {
        case StartGateState.Atualizacao: return Qt.resolvedUrl("PortaoAtualizacao.qml")
        case StartGateState.Ativar: return Qt.resolvedUrl("PortaoAtivar.qml")
        case StartGateState.Home: return Qt.resolvedUrl("PortaoHome.qml")
        default: return Qt.resolvedUrl("LogoCarregando.qml")
        }
    }
    // Not before the gate's state has started: with the sign-in token
    // already in memory the state knows at once what to show, and the logo
    // is not made only to be discarded.
    property bool completo: false
    onEnderecoConteudoChanged: mostrarConteudo()
    Component.onCompleted: {
        completo = true
        mostrarConteudo()
    }

    // Switching content discards the old screen, as a new source does.
    function mostrarConteudo() {
        if (!completo)
            return
        if (conteudo.source.toString() === enderecoConteudo.toString())
            return
        if (estado.tela === StartGateState.Logo)
            conteudo.setSource(enderecoConteudo)
        else
            conteudo.setSource(enderecoConteudo, { portao: portao })
    }

    Loader {
        id: conteudo
        objectName: "conteudoPortao"
        anchors.fill: parent
        focus: true
        // The gate's content is what the user sees: told like a page on top.
        onLoaded: console.info(telasMostradas, "shown", item.objectName)
    }

    LoggingCategory {
        id: telasMostradas
        name: "telvio.telas.mostradas"
        defaultLogLevel: LoggingCategory.Warning
    }
}
