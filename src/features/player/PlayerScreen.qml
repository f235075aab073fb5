import QtQuick
import Telvio
import Telvio.Player

// The desktop player page: the picture with our subtitles and the bars, and
// over them the statistics, a track panel, the notice, the skip pill, the
// still-watching question and the next-episode card. In place of all that a
// message with a way back when the stream cannot play.
Pagina {
    id: pagina
    objectName: "PlayerScreen"

    readonly property alias estado: estado
    readonly property alias superficie: superficie

    PlayerScreenState {
        id: estado
        navegacao: pagina.navegacao
    }

    // Only a real move counts: the scene re-sends hover at rest whenever
    // the picture changes under a still pointer.
    HoverHandler {
        property point ultimo: Qt.point(-1, -1)
        onPointChanged: {
            const p = point.scenePosition
            if (p.x === ultimo.x && p.y === ultimo.y)
                return
            ultimo = p
            estado.ponteiroMoveu()
        }
    }

    FocusScope {
        id: areaVideo
        objectName: "areaVideo"
        anchors.fill: parent
        visible: estado.erro === ""
        focus: !estado.aindaAssistindo

        // The six shortcuts, only without modifiers; a held key repeats. The
        // controls' keys come here first: a key on one of them keeps the
        // bars up.
        Keys.onPressed: (evento) => {
            if (barras.activeFocus || painel.activeFocus)
                estado.mostrarControles()
            if ((evento.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
                return
            switch (evento.key) {
            case Qt.Key_Space: estado.alternarPausa(); break
            case Qt.Key_F: estado.pedirTelaCheia(); break
            case Qt.Key_Escape: estado.escape(); break
            case Qt.Key_Left: estado.retroceder(); break
            case Qt.Key_Right: estado.avancar(); break
            case Qt.Key_M: estado.alternarMudo(); break
            default: return
            }
            evento.accepted = true
        }

        SuperficieVideo {
            id: superficie
            objectName: "superficie"
            anchors.fill: parent
            motor: estado.motor
            corLegenda: estado.corLegenda
            escalaLegenda: estado.escalaLegenda
            // Over the seek bar the subtitle would hide it and be cut by it.
            margemLegenda: estado.controlesVisiveis ? barras.alturaBase + 8 : 24
        }

        // A click on the picture pauses or plays; two quick mouse clicks
        // outside the bars' bands switch full screen. While the bars are
        // hidden it lies over them, so a click where a hidden control sits is
        // a click on the picture; once they show (a pointer move is enough)
        // it goes under them, and the first click lands on the control.
        Item {
            objectName: "zonaToque"
            anchors.fill: parent
            z: estado.controlesVisiveis ? 0 : 1
            TapHandler {
                onTapped: (ponto) => {
                    estado.alternarPausa()
                    estado.soltouNoVideo(areaVideo.mapToItem(null, ponto.position).y,
                                         pagina.Window.height,
                                         ponto.device.type === PointerDevice.Mouse)
                }
            }
        }

        BarrasPlayer {
            id: barras
            objectName: "barras"
            anchors.fill: parent
            estado: estado
            teclas: areaVideo
            opacity: estado.controlesVisiveis ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }
        }
        // Once the bars have hidden, the keys go back to the picture: Return
        // never presses a control out of sight.
        Connections {
            target: estado
            function onControlesVisiveisMudou() {
                if (!estado.controlesVisiveis && barras.activeFocus)
                    barras.focus = false
            }
        }
    }

    PainelEstatisticas {
        objectName: "painelStats"
        visible: estado.mostrarStats && estado.erro === ""
        x: 16
        y: 64
        linhas: estado.stats
    }

    Loader {
        id: painel
        objectName: "carregadorPainel"
        active: estado.painel !== "" && estado.erro === ""
        anchors { top: parent.top; topMargin: 64; right: parent.right; rightMargin: 16 }
        // A panel that closes with the focus in it hands it back to the player.
        onActiveChanged: if (!active && !areaVideo.activeFocus && !estado.aindaAssistindo) areaVideo.forceActiveFocus()
        sourceComponent: TrackPanel {
            objectName: "trackPanel"
            teclas: areaVideo
            player: estado
            ehAudio: estado.painel === "audio"
            alturaMaxima: Math.max(120, pagina.height - 80)
            onAoFechar: estado.fecharPainel()
        }
    }

    // The notice shares its corner with the skip pill and the next-episode
    // card: while one of them shows, the notice stands just above it.
    AvisoPlayer {
        objectName: "avisoPlayer"
        readonly property Item abaixo: pilula.visible ? pilula : cartao.visible ? cartao : null
        visible: estado.aviso !== ""
        texto: estado.aviso
        anchors {
            right: parent.right
            rightMargin: 32
            bottom: abaixo ? abaixo.top : parent.bottom
            bottomMargin: abaixo ? 12 : 110
        }
    }

    PilulaPular {
        id: pilula
        objectName: "pilulaPular"
        estado: estado
        visible: estado.pilulaVisivel && estado.erro === ""
        anchors { right: parent.right; rightMargin: 24; bottom: parent.bottom; bottomMargin: 110 }
    }

    AindaAssistindo {
        objectName: "aindaAssistindo"
        anchors.fill: parent
        estado: estado
        visible: estado.aindaAssistindo
        focus: estado.aindaAssistindo
    }

    CartaoProximo {
        id: cartao
        objectName: "cartaoProximo"
        estado: estado
        visible: estado.contagem >= 0 && estado.temProximo
        anchors { right: parent.right; rightMargin: 32; bottom: parent.bottom; bottomMargin: 110 }
    }

    Rectangle {
        objectName: "estadoErro"
        anchors.fill: parent
        color: Tema.fundoVideo
        visible: estado.erro !== ""

        Column {
            anchors.centerIn: parent
            width: Math.min(parent.width - 64, 560)
            spacing: 24

            TextoSimples {
                objectName: "mensagemErro"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: estado.erro
                font.pixelSize: 20
            }
            BotaoPreenchido {
                objectName: "botaoVoltar"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Voltar"
                focus: visible
                onClicked: pagina.fechar()
            }
        }
    }
}
