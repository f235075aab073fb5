import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Catalog

// The details page: the error view, the spinner, or the layout of the
// presentation (the TV one or the desktop one) over the state. The layout is made anew when the title goes and comes back (a switch
// of copy), so its own state starts afresh.
Pagina {
    id: pagina
    objectName: "DetailsScreen"

    readonly property alias estado: estado

    DetailsScreenState {
        id: estado
        navegacao: pagina.navegacao
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
        // The program's window is already this colour: filling it again would
        // change no pixel and cost a whole-window fill on every frame.
        visible: !pagina.Window.window || !Qt.colorEqual(pagina.Window.window.color, color)
    }

    // Tells the state once the window has taken in a frame holding the
    // page: one turn of the event loop after that frame's afterAnimating,
    // which comes on this thread just before the frame is synchronised.
    property bool quadroMostrado: false
    function mostrarQuadro() {
        quadroMostrado = true
        estado.primeiroQuadroMostrado()
    }
    Connections {
        target: pagina.Window.window
        enabled: !pagina.quadroMostrado
        function onAfterAnimating() { Qt.callLater(pagina.mostrarQuadro) }
    }

    // On the TV, Back goes to the navigator's back request, which the side
    // menu refuses while it is open (Back closes the menu first).
    Keys.onEscapePressed: (evento) => {
        evento.accepted = !Globais.ehTv
        if (evento.accepted)
            pagina.fechar()
    }

    // Made only when a load fails: most pages never show it.
    Loader {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        active: estado.erro !== ""
        focus: active && Globais.ehTv
        sourceComponent: Component {
            BlocoFalha {
                objectName: "vistaErro"
                focus: true
                mensagem: estado.erro
                rotulo.objectName: "mensagemErro"
                onTentarDeNovo: estado.tentarDeNovo()
            }
        }
    }

    // Not before the state starts (its id comes with its arguments): a page
    // opened with its title never makes the spinner.
    Loader {
        objectName: "carregando"
        anchors.centerIn: parent
        active: estado.erro === "" && !estado.temItem && estado.itemId !== ""
        sourceComponent: Component { BusyIndicator { running: true } }
    }

    Loader {
        id: layout
        objectName: "layout"
        anchors.fill: parent
        active: estado.erro === "" && estado.temItem
        focus: true
        sourceComponent: Globais.ehTv ? layoutTv : layoutDesktop
    }
    Component {
        id: layoutDesktop
        DetalhesNovo {
            pai: estado
        }
    }
    Component {
        id: layoutTv
        DetalhesTv {
            pai: estado
            paginaDetalhes: pagina
        }
    }
}
