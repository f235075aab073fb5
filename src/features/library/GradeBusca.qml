import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Library

// A grid of titles of the search, as many columns as the width allows.
Grid {
    id: grade
    property var modelo
    property var cliente
    property string prefixo: "busca-"
    readonly property bool tv: Globais.ehTv
    readonly property real larguraCartao: Grades.larguraBusca(width, tv)

    columns: Grades.colunasBusca(width, tv)
    columnSpacing: 14
    rowSpacing: 12

    Repeater {
        model: grade.modelo
        PosterCard {
            objectName: grade.prefixo + model.itemId
            client: grade.cliente
            item: model.item
            largura: grade.larguraCartao
            showTitle: true
            naFileiraContinuar: false
        }
    }
}
