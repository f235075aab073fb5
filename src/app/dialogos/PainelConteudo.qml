import QtQuick
import Telvio

// The side panel holding a view a caller names, which answers through its
// `painel` property.
PainelLateralTv {
    id: painel
    // The registered view it holds, by name; a component given here instead
    // is used as it is.
    property string nomeConteudo
    property Component componenteConteudo: nomeConteudo ? RegistroTelas.componente(nomeConteudo) : null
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
