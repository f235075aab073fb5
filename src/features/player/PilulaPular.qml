import QtQuick
import Telvio
import Telvio.Player

// The skip offer: a tap skips the segment; during a countdown a ring shows
// the seconds left and a close button stops it.
Rectangle {
    id: pilula
    required property PlayerScreenState estado
    readonly property bool contando: estado.puloRestante >= 0

    implicitWidth: linha.implicitWidth + 32
    implicitHeight: 56
    radius: height / 2
    color: toque.containsMouse ? Tema.comAlfa(Tema.fundoPlayerPassagem, 0.95) : Tema.comAlfa(Tema.fundoPlayer, 0.9)
    border.color: Tema.comAlfa(Tema.bordaPlayer, 0.2)

    MouseArea {
        id: toque
        anchors.fill: parent
        hoverEnabled: true
        onClicked: pilula.estado.pularSegmento()
    }

    Row {
        id: linha
        anchors { left: parent.left; leftMargin: 16; verticalCenter: parent.verticalCenter }
        spacing: 12
        Icone {
            anchors.verticalCenter: parent.verticalCenter
            visible: !pilula.contando
            nome: "skip_next"
        }
        AnelContagem {
            objectName: "anelPulo"
            anchors.verticalCenter: parent.verticalCenter
            visible: pilula.contando
            restante: Math.max(0, pilula.estado.puloRestante)
            total: pilula.estado.puloTotal
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            TextoSimples {
                objectName: "tituloPilula"
                text: pilula.estado.pilulaTitulo
                font.pixelSize: 15
                font.weight: Font.DemiBold
            }
            TextoSimples {
                visible: text !== ""
                text: pilula.estado.pilulaDica
                font.pixelSize: 12
                opacity: 0.7
            }
        }
        BotaoBarra {
            objectName: "fecharPilula"
            anchors.verticalCenter: parent.verticalCenter
            visible: pilula.contando
            icone: "close"
            ToolTipPlayer { texto: pilula.estado.pilulaFechar; mostrar: parent.hovered }
            onClicked: pilula.estado.cancelarPulo()
        }
    }
}
