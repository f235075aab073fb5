import QtQuick
import Telvio
import Telvio.Player

// What the TV player shows over the native video and the page's buffering
// spinner, bottom to top. Every layer stays made and only hides: the state
// focuses the pills of a layer right after it shows it, and a control that
// does not exist cannot take it.
Item {
    id: camadas
    required property TvPlayerScreenState estado

    // Nothing but the seek layer and the overlays may cover the skip offer;
    // and while a target, a menu or another next-episode step is on screen
    // the offer would only be in the way.
    readonly property bool comPilulaPular: (estado.segmentos.pulavel || estado.segmentos.pulando)
                                           && !estado.segmentos.trocando && !estado.segmentos.aindaAssistindo
                                           && estado.segmentos.contagem < 0
                                           && estado.menus.menu === MenusTvPlayer.Nenhum
                                           && !estado.busca.temAlvoSeek

    // Below the title while the top bar shows it, so both read.
    PainelStatsTv {
        x: 24
        y: camadas.estado.overlayVisivel ? topo.fimDoTexto + 16 : 24
        visible: camadas.estado.menus.mostrarStats
        estado: camadas.estado
    }

    PilulaPularTv {
        anchors.right: parent.right
        anchors.rightMargin: 40
        anchors.bottom: parent.bottom
        // Above the bottom bar while it is shown.
        anchors.bottomMargin: camadas.estado.overlayVisivel ? 150 : 60
        visible: camadas.comPilulaPular
        estado: camadas.estado
    }

    PilulaCarregandoTv {
        anchors.right: parent.right
        anchors.rightMargin: 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        visible: camadas.estado.segmentos.trocando
    }

    TopoTvPlayer {
        id: topo
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        visible: camadas.estado.overlayVisivel
        estado: camadas.estado
    }

    BarraTvPlayer {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: camadas.estado.overlayVisivel
        estado: camadas.estado
    }

    CamadaAvancoTv {
        anchors.fill: parent
        visible: camadas.estado.busca.temAlvoSeek
        estado: camadas.estado
    }

    ContagemCurtaTv {
        anchors.right: parent.right
        anchors.rightMargin: 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 60
        visible: camadas.estado.segmentos.contagem >= 0 && camadas.estado.segmentos.temProximo
        estado: camadas.estado
    }

    TelaAindaTv {
        anchors.fill: parent
        visible: camadas.estado.segmentos.aindaAssistindo
        estado: camadas.estado
    }

    FalhaTvPlayer {
        anchors.fill: parent
        visible: camadas.estado.pronto && camadas.estado.erroAbertura !== ""
        estado: camadas.estado
    }
}
