import QtQuick
import Telvio
import Telvio.Player

// A skip about to happen: the seconds left in a ring, what is skipped, and
// what OK and Back do meanwhile. For credits with a next episode the skip is
// the switch to that episode, so it says so.
Rectangle {
    id: pilula
    objectName: "pilulaContagemTv"
    required property TvPlayerScreenState estado
    readonly property bool abertura: estado.segmentos.pulandoEhAbertura
    readonly property bool paraOProximo: !abertura && estado.segmentos.temProximo

    implicitWidth: linha.implicitWidth + 36
    implicitHeight: 60
    width: implicitWidth
    height: implicitHeight
    radius: height / 2
    color: Tema.comAlfa(Tema.fundoPlayer, 0.92)
    border.width: 1
    border.color: Tema.bordaPlayer

    Row {
        id: linha
        anchors.centerIn: parent
        spacing: 12
        AnelTvPlayer {
            objectName: "anelPuloTv"
            anchors.verticalCenter: parent.verticalCenter
            restante: pilula.estado.segmentos.puloRestante
            total: pilula.estado.segmentos.puloTotal
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2
            TextoSimples {
                objectName: "tituloContagemTv"
                text: pilula.abertura ? "Pulando abertura"
                                      : (pilula.paraOProximo ? "Próximo episódio" : "Pulando créditos")
                font.pixelSize: 15
                font.weight: Font.Bold
            }
            TextoSimples {
                objectName: "dicaContagemTv"
                text: pilula.paraOProximo ? "OK assiste agora · Voltar fica nos créditos"
                                          : "OK pula agora · Voltar assiste"
                font.pixelSize: 12
                color: Tema.sobreSuperficieSuave
            }
        }
    }
}
