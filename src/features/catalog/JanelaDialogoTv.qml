import QtQuick
import Telvio
import Telvio.Catalog

// The page of a TV dialog: the caller's view (as a rule a `DialogoTv`),
// centred over a barrier of black at 82 %, at most 560 wide.
Modal {
    id: janela
    corBarreira: Qt.rgba(0, 0, 0, 0.82)
    property Component componenteConteudo
    property var propriedadesConteudo: ({})

    ConteudoModal {
        focus: true
        width: item ? item.width : 0
        height: item ? item.height : 0
        componente: janela.componenteConteudo
        propriedades: janela.propriedadesConteudo
        painel: janela
        onItemChanged: if (item) { item.width = Qt.binding(() => Math.min(560, janela.width)) }
    }
}
