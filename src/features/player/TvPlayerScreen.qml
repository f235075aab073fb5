import QtQuick
import Telvio
import Telvio.Player
import Telvio.TvHost

// The TV player page: the TV host's native player view, what a failure says,
// and over them the player's layers. A player that waits for its picture
// over another one is see-through, its view 2 x 2 in the corner. Back closes
// the page only while nothing is shown over the video; otherwise the state's
// Back rules take it.
Pagina {
    id: pagina
    objectName: "TvPlayerScreen"
    opaca: estado.pronto
    podeVoltar: estado.podeVoltar
    onVoltaRecusada: estado.aoVoltarRecusado()

    readonly property alias estado: estado

    TvPlayerScreenState {
        id: estado
        navegacao: pagina.navegacao
    }

    Rectangle {
        id: fundo
        objectName: "fundoTvPlayer"
        // A view whose picture goes straight into the window covers it all.
        property bool cobertoPelaVista: false
        anchors.fill: parent
        visible: estado.pronto && !cobertoPelaVista
        color: Tema.fundoVideo
    }

    // Made again whenever its identity changes: another render mode or audio
    // output is another native view.
    Repeater {
        objectName: "vistas"
        model: estado.chaveVista === "" ? [] : [estado.chaveVista]
        delegate: TvNativeView {
            objectName: "vistaNativa"
            x: 0
            y: 0
            width: estado.pronto ? pagina.width : 2
            height: estado.pronto ? pagina.height : 2
            viewType: "telvio/exo-view"
            embedding: estado.embedding
            creationParams: estado.creationParams
            onNaJanelaChanged: fundo.cobertoPelaVista = naJanela
            Component.onDestruction: if (fundo) fundo.cobertoPelaVista = false
            onCreated: (viewId) => {
                estado.aoViewCriada(viewId)
                focoTela.forceActiveFocus()
            }
        }
    }

    EsperaTvPlayer {
        objectName: "carregandoTvPlayer"
        anchors.centerIn: parent
        diametro: 48
        visible: estado.pronto && estado.carregando && estado.erroAbertura === ""
    }

    // The screen's own focus node: while it holds the focus, the focus is on
    // the video. The layers' controls lie inside it, so the keys they leave
    // reach it; what the player does not use goes on to the page's Back and
    // the TV's focus traversal.
    TeclasTvPlayer {
        id: focoTela
        objectName: "focoTela"
        anchors.fill: parent
        focus: true
        estado: pagina.estado

        CamadasTvPlayer {
            anchors.fill: parent
            estado: pagina.estado
        }
    }
}
