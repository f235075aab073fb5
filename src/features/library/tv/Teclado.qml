import QtQuick
import Telvio
import Telvio.Library

// The letters, digits, space, delete and clear of the TV search, in five
// rows 365 wide. The focus moves by the ordinary traversal.
Column {
    id: teclado
    signal letra(string caractere)
    signal espaco()
    signal apagar()
    signal limpar()
    // The "a" key: it takes the focus first and whenever the screen asks.
    property Item primeira: null
    function focarPrimeira() {
        if (primeira)
            primeira.forceActiveFocus(Qt.OtherFocusReason)
    }

    readonly property string caracteres: "abcdefghijklmnopqrstuvwxyz0123456789"
    spacing: 5

    Repeater {
        model: 3
        Row {
            readonly property int linha: index
            spacing: 5
            Repeater {
                model: 10
                Tecla {
                    readonly property string caractere: teclado.caracteres.charAt(parent.linha * 10 + index)
                    rotulo: caractere
                    autofocus: parent.linha === 0 && index === 0
                    onClicked: teclado.letra(caractere)
                    Component.onCompleted: if (autofocus) teclado.primeira = this
                }
            }
        }
    }
    Row {
        spacing: 5
        Repeater {
            model: 6
            Tecla {
                readonly property string caractere: teclado.caracteres.charAt(30 + index)
                rotulo: caractere
                onClicked: teclado.letra(caractere)
            }
        }
        Tecla { rotulo: "Apagar"; icone: "backspace"; largura: 143; onClicked: teclado.apagar() }
    }
    Row {
        spacing: 5
        Tecla { rotulo: "Espaço"; icone: "space_bar"; largura: 217; onClicked: teclado.espaco() }
        Tecla { rotulo: "Limpar"; largura: 143; onClicked: teclado.limpar() }
    }
}
