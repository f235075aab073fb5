import QtQuick
import Telvio
import Telvio.Player

// The next episode starts in a few seconds: which one, and the choice to
// start it now or to stay. The arrows move only between its two pills.
LimiteTravessia {
    id: cartao
    objectName: "contagemCurtaTv"
    required property TvPlayerScreenState estado

    width: 340
    height: fundo.height
    // The card shows when its countdown starts: the focus starts on "Assistir agora".
    onVisibleChanged: if (visible) assistir.forceActiveFocus()

    Rectangle {
        id: fundo
        width: parent.width
        height: coluna.implicitHeight + 2 * coluna.y
        radius: 12
        color: Tema.comAlfa(Tema.fundoPlayer, 0.94)
        border.width: 1
        border.color: Tema.bordaPlayer

        Column {
            id: coluna
            x: 18
            y: 16
            width: parent.width - 2 * x
            spacing: 8

            TextoSimples {
                objectName: "tempoContagemTv"
                width: parent.width
                text: "Próximo episódio em " + cartao.estado.segmentos.contagem + "…"
                font.pixelSize: 13
                font.weight: Font.Bold
                color: Tema.primaria
            }
            TextoSimples {
                objectName: "linhaProximoTv"
                width: parent.width
                text: cartao.estado.segmentos.linhaProximo
                font.pixelSize: 16
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
            }
            Row {
                spacing: 10
                topPadding: 4
                TvPilulaPlayer {
                    id: assistir
                    objectName: "assistirAgoraTv"
                    label: "Assistir agora"
                    selected: true
                    maxWidth: 200
                    onTap: cartao.estado.tocarProximo()
                }
                TvPilulaPlayer {
                    objectName: "cancelarContagemTv"
                    label: "Cancelar"
                    maxWidth: 200
                    onTap: cartao.estado.cancelarContagem()
                }
            }
        }
    }
}
