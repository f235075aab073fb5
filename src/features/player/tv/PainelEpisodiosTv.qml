import QtQuick
import Telvio
import Telvio.Player

// The episodes of the playing season in a strip. The cards never take the
// focus: the menu's cursor highlights one and the state scrolls the strip to
// it, so the strip is handed to the state.
Rectangle {
    id: painel
    objectName: "painelEpisodiosTv"
    required property TvPlayerScreenState estado
    readonly property bool vazio: lista.count === 0

    implicitHeight: coluna.implicitHeight + 2 * coluna.y
    height: implicitHeight
    radius: 11
    color: Tema.comAlfa(Tema.preenchimentoCampo, 0.96)

    Column {
        id: coluna
        x: 16
        y: 12
        width: painel.width - 2 * x
        spacing: 8

        TextoSimples {
            objectName: "cabecalhoEpisodiosTv"
            text: painel.estado.cabecalhoEpisodios
            font.pixelSize: 11
            font.weight: Font.Bold
            font.letterSpacing: 0.6
            color: Tema.dica
        }
        Item {
            width: parent.width
            height: 112

            EsperaTvPlayer {
                objectName: "esperaEpisodiosTv"
                anchors.centerIn: parent
                diametro: 32
                visible: painel.vazio && painel.estado.carregandoEpisodios
            }
            TextoSimples {
                objectName: "semEpisodiosTv"
                anchors.centerIn: parent
                visible: painel.vazio && !painel.estado.carregandoEpisodios
                text: "Não foi possível carregar os episódios."
                font.pixelSize: 14
                color: Tema.sobreSuperficieSuave
            }
            ListView {
                id: lista
                objectName: "listaEpisodiosTv"
                anchors.fill: parent
                orientation: ListView.Horizontal
                spacing: 11
                clip: true
                interactive: false
                focus: false
                activeFocusOnTab: false
                boundsBehavior: Flickable.StopAtBounds
                model: painel.estado.episodios
                Component.onCompleted: painel.estado.menus.rolagemEpisodios = lista
                delegate: TvMiniEpisodio {
                    required property int index
                    required property var model
                    url: painel.estado.imagemEpisodio(model.item)
                    titulo: (model.indexNumber !== undefined ? model.indexNumber : "?") + ". " + model.name
                    focado: index === painel.estado.menus.cursorMenu
                    assistido: model.played
                    atual: model.itemId === painel.estado.idItem
                }
            }
        }
    }
}
