import QtQuick
import Telvio
import Telvio.Tv

// The TV round icon button: light when focused, faint otherwise, at once.
TvFocavel {
    id: botao
    // The name of a Material icon.
    property string icone: ""
    property real tamanho: 32

    raio: tamanho / 2
    implicitWidth: tamanho
    implicitHeight: tamanho
    corFundo: focado ? Tema.sobreSuperficie : Tema.fundoControleTv

    contentItem: Item {
        Icone {
            anchors.centerIn: parent
            nome: botao.icone
            tamanho: botao.tamanho * 0.55
            color: botao.focado ? Tema.fundoPagina : Tema.sobreSuperficie
        }
    }
}
