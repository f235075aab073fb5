import QtQuick
import Telvio
import Telvio.Catalog

// The side panel holding a view a caller built, which answers through its
// `painel` property.
PainelLateralTv {
    id: painel
    property Component componenteConteudo
    property var propriedadesConteudo: ({})

    ConteudoModal {
        width: parent.width
        height: parent.height
        focus: true
        componente: painel.componenteConteudo
        propriedades: painel.propriedadesConteudo
        painel: painel
        onItemChanged: if (item) { item.width = Qt.binding(() => width); item.height = Qt.binding(() => height) }
    }
}
