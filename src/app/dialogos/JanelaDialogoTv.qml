import QtQuick
import Telvio

// The page of a TV dialog: the caller's view (as a rule a `DialogoTv`),
// centred over a barrier of black at 82 %, at most 560 wide, on an opaque
// rounded surface: through the barrier alone the page's own controls would
// show between the dialog's.
Modal {
    id: janela
    corBarreira: Tema.barreiraTv
    // The registered view it holds, by name; a component given here instead
    // is used as it is.
    property string nomeConteudo
    property Component componenteConteudo: nomeConteudo ? RegistroTelas.componente(nomeConteudo) : null
    property var propriedadesConteudo: ({})

    Rectangle {
        objectName: "superficieDialogo"
        width: conteudo.width
        height: conteudo.height
        radius: 18
        color: Tema.fundoPainel

        ConteudoModal {
            id: conteudo
            focus: true
            width: item ? item.width : 0
            height: item ? item.height : 0
            componente: janela.componenteConteudo
            propriedades: janela.propriedadesConteudo
            painel: janela
            onItemChanged: if (item) { item.width = Qt.binding(() => Math.min(560, janela.width)) }
        }
    }
}
