import QtQuick
import Telvio
import Telvio.Motor
import Telvio.Player

// The player's top and bottom bars over the picture: back, title, next
// episode, statistics, speed and the track panels above; play, volume, time,
// full screen and the seek bar below. Tab reaches the buttons even while
// the bars are hidden, and the bars show while one of them has the focus.
FocusScope {
    id: barras
    required property PlayerScreenState estado
    readonly property MotorMpv motor: estado.motor
    // What the bottom bar covers, seek bar included, from the bottom edge.
    readonly property real alturaBase: base.height
    // Where the buttons' keys go first: the player's shortcuts.
    property Item teclas: null
    // Drawn, or fading in or out.
    readonly property bool desenhadas: opacity > 0

    // Each move of the focus between the buttons keeps the bars up.
    Connections {
        target: barras.Window.window
        function onActiveFocusItemChanged() {
            if (barras.activeFocus)
                barras.estado.mostrarControles()
        }
    }

    Rectangle {
        id: topo
        objectName: "barraTopo"
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 72
        gradient: Gradient {
            GradientStop { position: 0; color: Tema.sombra }
            GradientStop { position: 1; color: "transparent" }
        }

        Row {
            id: esquerda
            anchors { left: parent.left; leftMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 8
            BotaoBarra {
                teclas: barras.teclas
                objectName: "botaoVoltarPlayer"
                icone: "arrow_back"
                onClicked: barras.estado.sair()
            }
            TituloPlayer {
                anchors.verticalCenter: parent.verticalCenter
                estado: barras.estado
                width: Math.max(0, topo.width - esquerda.x - direita.width - 48 - 32)
            }
        }

        Row {
            id: direita
            anchors { right: parent.right; rightMargin: 12; verticalCenter: parent.verticalCenter }
            spacing: 4
            BotaoBarra {
                teclas: barras.teclas
                objectName: "botaoProximo"
                visible: barras.estado.temProximo
                icone: "skip_next"
                text: "Próximo episódio"
                mostrarTexto: true
                onClicked: barras.estado.tocarProximo()
            }
            BotaoBarra {
                teclas: barras.teclas
                objectName: "botaoStats"
                icone: "query_stats"
                ativo: barras.estado.mostrarStats
                onClicked: barras.estado.alternarStats()
            }
            BotaoBarra {
                teclas: barras.teclas
                objectName: "botaoVelocidade"
                text: barras.estado.rotuloVelocidade
                onClicked: barras.estado.ciclarVelocidade()
            }
            BotaoBarra {
                teclas: barras.teclas
                objectName: "botaoAudio"
                icone: "audiotrack"
                ativo: barras.estado.painel === "audio"
                onClicked: barras.estado.alternarPainel("audio")
            }
            BotaoBarra {
                teclas: barras.teclas
                objectName: "botaoLegendas"
                icone: "subtitles"
                ativo: barras.estado.painel === "subtitle"
                onClicked: barras.estado.alternarPainel("subtitle")
            }
        }
    }

    Rectangle {
        id: base
        objectName: "barraBase"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 96
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Tema.sombra }
        }

        BarraBusca {
            id: busca
            objectName: "barraBusca"
            anchors { left: parent.left; right: parent.right; top: parent.top; leftMargin: 16; rightMargin: 16; topMargin: 12 }
            duracao: barras.motor ? barras.motor.duracao : 0
            onBuscar: (segundos) => barras.estado.buscarPara(segundos)
        }
        // The position changes with every video frame. While the bars are
        // hidden the bar and the time keep their last values: a hidden item
        // that changes still makes the window draw a frame of its own.
        Binding {
            target: busca
            property: "posicao"
            value: barras.motor ? barras.motor.posicao : 0
            when: barras.desenhadas
            restoreMode: Binding.RestoreNone
        }

        Row {
            anchors { left: parent.left; leftMargin: 12; bottom: parent.bottom; bottomMargin: 10 }
            spacing: 4
            BotaoBarra {
                teclas: barras.teclas
                objectName: "botaoPausa"
                icone: barras.motor && barras.motor.tocando ? "pause" : "play_arrow"
                onClicked: barras.estado.alternarPausa()
            }
            BotaoBarra {
                teclas: barras.teclas
                objectName: "botaoMudo"
                icone: barras.motor && barras.motor.volume > 0 ? "volume_up" : "volume_off"
                onClicked: barras.estado.alternarMudo()
            }
            BarraVolume {
                anchors.verticalCenter: parent.verticalCenter
                volume: barras.motor ? barras.motor.volume : 0
                onMudar: (v) => barras.estado.definirVolume(v)
            }
            TextoSimples {
                objectName: "tempo"
                anchors.verticalCenter: parent.verticalCenter
                leftPadding: 12
                text: barras.motor ? barras.estado.tempo(busca.posicao) + " / " + barras.estado.tempo(barras.motor.duracao) : ""
                font.pixelSize: 14
            }
        }

        BotaoBarra {

            teclas: barras.teclas
            objectName: "botaoTelaCheia"
            anchors { right: parent.right; rightMargin: 12; bottom: parent.bottom; bottomMargin: 10 }
            icone: barras.estado.telaCheia ? "fullscreen_exit" : "fullscreen"
            onClicked: barras.estado.pedirTelaCheia()
        }
    }
}
