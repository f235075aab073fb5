import QtQuick
import Telvio
import Telvio.Player

// The overlay's bottom bar, over a shade: the open menu (the episodes strip
// for the episodes menu), the time line, the progress bar with the pending
// seek target, and the control row. Its arrows stay among its own controls.
LimiteTravessia {
    id: barra
    objectName: "barraTvPlayer"
    required property TvPlayerScreenState estado

    implicitHeight: coluna.implicitHeight + 60 + 32
    height: implicitHeight

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Tema.comAlfa(Tema.sombra, 0) }
            GradientStop { position: 0.45; color: Tema.comAlfa(Tema.sombra, 0.6) }
            GradientStop { position: 1; color: Tema.comAlfa(Tema.sombra, 0.9) }
        }
    }

    Column {
        id: coluna
        x: 40
        width: barra.width - 2 * x
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        spacing: 10

        PainelEpisodiosTv {
            width: parent.width
            visible: barra.estado.menus.menu === MenusTvPlayer.Episodios
            estado: barra.estado
        }
        // Made only while a menu is open: its rows come and go with the menu.
        Loader {
            objectName: "menuTvPlayer"
            width: parent.width
            active: barra.estado.menus.menu !== MenusTvPlayer.Nenhum
                    && barra.estado.menus.menu !== MenusTvPlayer.Episodios
            visible: active
            sourceComponent: Item {
                implicitHeight: menuLateral.height
                height: menuLateral.height
                TvMenuLateralPlayer {
                    id: menuLateral
                    objectName: "menuLateralTv"
                    anchors.right: parent.right
                    titulo: barra.estado.menus.tituloMenu
                    opcoes: barra.estado.menus.opcoesMenu
                    cursor: barra.estado.menus.cursorMenu
                    visiveis: 7
                }
            }
        }
        LinhaTempoTv {
            width: parent.width
            estado: barra.estado
        }
        TvBarraProgresso {
            objectName: "progressoBarraTv"
            width: parent.width
            posicao: barra.estado.posicaoMs
            duracao: barra.estado.duracaoMs
            alvo: barra.estado.busca.temAlvoSeek ? barra.estado.busca.alvoSeekMs : -1
        }
        ControlesTvPlayer {
            width: parent.width
            estado: barra.estado
        }
    }
}
