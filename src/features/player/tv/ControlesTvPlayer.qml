import QtQuick
import Telvio
import Telvio.Player

// The overlay's control row: the seek and play buttons at the left, the
// menus and "Próximo" at the right in a row that scrolls sideways when the
// screen is too narrow for it. The row moves its own focus: Left and Right
// walk it, and the state only asks for its play button.
Item {
    id: controles
    objectName: "controlesTvPlayer"
    required property TvPlayerScreenState estado

    implicitHeight: 50
    height: 50
    // A button takes OK before the screen sees it: while a menu is open its
    // keys are the menu's, so the button that opened it lets them pass, and
    // takes the focus back once the menu closes.
    enabled: estado.menus.menu === MenusTvPlayer.Nenhum

    // In focus order. A hidden stop is skipped, and the ends hold the focus:
    // no wrap to the other end.
    readonly property var fileira: [voltar, play, avancar, episodios, audio, legendas, proximo, mais]

    // False when the focus is on none of the row's controls.
    function moverNaFileira(direcao) {
        let i = fileira.findIndex(controle => controle.activeFocus)
        if (i < 0)
            return false
        for (i += direcao; i >= 0 && i < fileira.length; i += direcao) {
            if (fileira[i].visible && fileira[i].enabled) {
                fileira[i].forceActiveFocus(Qt.TabFocusReason)
                break
            }
        }
        return true
    }

    // A hidden row is no row: its arrows are the video's seek.
    Keys.onPressed: (evento) => {
        if (evento.key !== Qt.Key_Left && evento.key !== Qt.Key_Right)
            return
        if (!controles.estado.overlayVisivel || !moverNaFileira(evento.key === Qt.Key_Right ? 1 : -1))
            return
        // A key on the row means someone is using the overlay: it stays for another period.
        controles.estado.mostrarOverlay()
        evento.accepted = true
    }

    Connections {
        target: controles.estado
        function onControlesPedidos() { play.forceActiveFocus(Qt.TabFocusReason) }
    }

    Row {
        id: esquerda
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        TvRedondoPlayer {
            id: voltar
            objectName: "voltar10Tv"
            anchors.verticalCenter: parent.verticalCenter
            icon.name: "replay_10"
            size: 40
            iconSize: 20
            onTap: controles.estado.seekRelativoSegundos(-10)
        }
        TvRedondoPlayer {
            id: play
            objectName: "playTv"
            anchors.verticalCenter: parent.verticalCenter
            icon.name: controles.estado.tocando ? "pause" : "play_arrow"
            size: 50
            iconSize: 28
            selected: true
            onTap: {
                controles.estado.alternarPlay()
                controles.estado.mostrarOverlay()
            }
        }
        TvRedondoPlayer {
            id: avancar
            objectName: "avancar10Tv"
            anchors.verticalCenter: parent.verticalCenter
            icon.name: "forward_10"
            size: 40
            iconSize: 20
            onTap: controles.estado.seekRelativoSegundos(10)
        }
    }

    Flickable {
        id: rolagem
        objectName: "rolagemControlesTv"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(direita.implicitWidth, controles.width - esquerda.width - 24)
        height: controles.height
        contentWidth: direita.implicitWidth
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: false
        clip: true

        // The control that takes the focus comes fully into view.
        function mostrar(item) {
            const x = item.mapToItem(direita, 0, 0).x
            if (x < contentX)
                contentX = x
            else if (x + item.width > contentX + width)
                contentX = x + item.width - width
        }

        Row {
            id: direita
            height: parent.height
            spacing: 12

            TvPilulaPlayer {
                id: episodios
                objectName: "episodiosTv"
                anchors.verticalCenter: parent.verticalCenter
                // The item comes after the page is built: read again when it does.
                visible: controles.estado.idItem !== "" && controles.estado.temEpisodios
                label: "Episódios"
                icon.name: "video_library"
                onActiveFocusChanged: if (activeFocus) rolagem.mostrar(episodios)
                onTap: controles.estado.menus.abrirMenu(MenusTvPlayer.Episodios, episodios)
            }
            TvPilulaPlayer {
                id: audio
                objectName: "audioTv"
                anchors.verticalCenter: parent.verticalCenter
                label: controles.estado.menus.rotuloAudio
                icon.name: "audiotrack"
                maxWidth: 190
                onActiveFocusChanged: if (activeFocus) rolagem.mostrar(audio)
                onTap: controles.estado.menus.abrirMenu(MenusTvPlayer.Audio, audio)
            }
            TvPilulaPlayer {
                id: legendas
                objectName: "legendasTv"
                anchors.verticalCenter: parent.verticalCenter
                label: "Legendas"
                icon.name: "subtitles"
                onActiveFocusChanged: if (activeFocus) rolagem.mostrar(legendas)
                onTap: controles.estado.menus.abrirMenu(MenusTvPlayer.Legendas, legendas)
            }
            TvPilulaPlayer {
                id: proximo
                objectName: "proximoTv"
                anchors.verticalCenter: parent.verticalCenter
                visible: controles.estado.segmentos.temProximo
                label: "Próximo"
                icon.name: "skip_next"
                onActiveFocusChanged: if (activeFocus) rolagem.mostrar(proximo)
                onTap: controles.estado.tocarProximo()
            }
            TvRedondoPlayer {
                id: mais
                objectName: "maisTv"
                anchors.verticalCenter: parent.verticalCenter
                icon.name: "more_horiz"
                size: 40
                iconSize: 20
                onActiveFocusChanged: if (activeFocus) rolagem.mostrar(mais)
                onTap: controles.estado.menus.abrirMenu(MenusTvPlayer.Mais, mais)
            }
        }
    }
}
