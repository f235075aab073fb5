import QtQuick
import Telvio
import Telvio.Player

// The audio or subtitle panel: the file's tracks, the selected one marked;
// a click selects a track and closes the panel.
Rectangle {
    id: painel
    required property PlayerScreenState player
    required property bool ehAudio
    property real alturaMaxima: 380
    // Where the rows' keys go first: the player's shortcuts.
    property Item teclas: null
    signal aoFechar()

    readonly property alias estadoPainel: estadoPainel

    width: 300
    height: Math.min(alturaMaxima, 380, cabecalho.height + lista.contentHeight + 16)
    radius: 12
    color: Tema.comAlfa(Tema.fundoPlayer, 0.95)
    border.color: Tema.bordaPlayer

    TrackPanelState {
        id: estadoPainel
        ehAudio: painel.ehAudio
        player: painel.player
        onFechar: painel.aoFechar()
    }

    Item {
        id: cabecalho
        anchors { left: parent.left; right: parent.right; top: parent.top }
        height: 48
        TextoSimples {
            anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
            text: painel.ehAudio ? "ÁUDIO" : "LEGENDAS"
            font.pixelSize: 13
            font.weight: Font.Bold
            font.letterSpacing: 1
        }
        BotaoBarra {
            objectName: "fecharPainel"
            teclas: painel.teclas
            anchors { right: parent.right; rightMargin: 4; verticalCenter: parent.verticalCenter }
            icone: "close"
            onClicked: painel.aoFechar()
        }
    }

    ListView {
        id: lista
        objectName: "listaFaixas"
        anchors { left: parent.left; right: parent.right; top: cabecalho.bottom; bottom: parent.bottom; bottomMargin: 8 }
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        header: Column {
            width: lista.width
            LinhaFaixa {
                visible: !painel.ehAudio
                height: visible ? implicitHeight : 0
                width: parent.width
                teclas: painel.teclas
                rotulo: "Desligadas"
                selecionada: estadoPainel.desligadas
                onTocada: estadoPainel.selecionar(-1)
            }
            TextoSimples {
                visible: estadoPainel.faixas.length === 0
                width: parent.width
                padding: 16
                wrapMode: Text.Wrap
                text: painel.ehAudio ? "Só uma faixa de áudio disponível" : "Este arquivo não tem legendas embutidas"
                font.pixelSize: 13
                opacity: 0.7
            }
        }
        model: estadoPainel.faixas
        delegate: LinhaFaixa {
            required property var modelData
            required property int index
            width: lista.width
            teclas: painel.teclas
            rotulo: modelData.rotulo
            selecionada: modelData.selecionada
            onTocada: estadoPainel.selecionar(index)
        }
    }
}
