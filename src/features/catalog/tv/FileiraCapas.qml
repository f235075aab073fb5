import QtQuick
import Telvio
import Telvio.Catalog

// A TV row of posters. Entered from above or below it starts over at its
// first poster; its ends are locked (Left on the first opens the side menu)
// and the focused poster settles where the first one stands.
EntraPeloInicio {
    id: fileira
    property var client
    property var modelo

    height: 222

    ListView {
        id: lista
        objectName: "fileiraCapas"
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: 56
        rightMargin: 56
        spacing: 12
        clip: false
        interactive: false
        keyNavigationEnabled: false
        // The poster past either edge exists for the traversal to find.
        cacheBuffer: 600
        model: fileira.modelo
        delegate: TravaPontas {
            travaEsquerda: index === 0
            travaDireita: index === ListView.view.count - 1
            alinharEm: 56
            width: capa.width
            height: capa.height
            PosterCard {
                id: capa
                focus: true
                client: fileira.client
                item: model.item
                largura: 105
                showTitle: true
                autofocus: false
                naFileiraContinuar: false
            }
        }
    }
}
