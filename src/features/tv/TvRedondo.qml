import QtQuick
import Telvio

// The TV round icon button: light when focused, faint otherwise, at once.
TvFocavel {
    id: botao
    // TODO-lead: Icone — the name of an icon; drawn as text until the icon font lands.
    property string icone: ""
    property real tamanho: 32

    raio: tamanho / 2
    implicitWidth: tamanho
    implicitHeight: tamanho
    corFundo: focado ? Tema.sobreSuperficie : Qt.rgba(1, 1, 1, 0.10)

    contentItem: Item {
        TextoSimples {
            anchors.centerIn: parent
            text: botao.icone
            font.pixelSize: botao.tamanho * 0.45
            color: botao.focado ? Tema.fundoPagina : Tema.sobreSuperficie
        }
    }
}
