import QtQuick
import Telvio
import Telvio.Player

// The statistics for nerds: one row per reading the state collects, its
// label in a grey column and the value beside it, wrapped when long.
Rectangle {
    id: painel
    objectName: "painelStatsTv"
    required property TvPlayerScreenState estado
    readonly property int larguraRotulo: 130

    width: Math.min(440, coluna.implicitWidth + 2 * coluna.x)
    height: coluna.implicitHeight + 2 * coluna.y
    radius: 10
    color: Tema.comAlfa(Tema.fundoPlayer, 0.88)
    border.width: 1
    border.color: Tema.primaria

    Column {
        id: coluna
        x: 16
        y: 14
        width: painel.width - 2 * x
        spacing: 4

        TextoSimples {
            text: "ESTATÍSTICAS PARA NERDS"
            font.pixelSize: 12
            font.weight: Font.Bold
            font.letterSpacing: 0.6
            color: Tema.primaria
            bottomPadding: 4
        }
        Repeater {
            objectName: "linhasStatsTv"
            model: painel.estado.menus.stats
            delegate: Row {
                id: linha
                required property var modelData
                spacing: 8
                TextoSimples {
                    objectName: "rotuloStatsTv"
                    width: painel.larguraRotulo
                    text: linha.modelData.rotulo
                    font.pixelSize: 12
                    color: Tema.dica
                    elide: Text.ElideRight
                }
                TextoSimples {
                    objectName: "valorStatsTv"
                    // As wide as it needs up to the panel's edge, then wrapped.
                    width: Math.min(implicitWidth, 440 - 2 * coluna.x - painel.larguraRotulo - linha.spacing)
                    text: linha.modelData.valor
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                }
            }
        }
    }
}
