import QtQuick
import Telvio
import Telvio.Catalog

// A cast member of the TV details page: the round photo, ringed white while
// focused, the name and the role. Select, Enter or a click opens the
// person's titles.
BotaoBase {
    id: pessoa
    objectName: "PessoaTv"
    property string nome: ""
    property string papel: ""
    property string imagem: ""
    readonly property bool focado: activeFocus

    width: 80
    height: coluna.implicitHeight
    padding: 0
    hoverEnabled: false
    background: null

    contentItem: Item {
        Column {
            id: coluna
            width: parent.width
            Rectangle {
                objectName: "anelPessoa"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 66; height: 66; radius: 33
                color: "transparent"
                border.width: 2
                border.color: pessoa.focado ? Tema.sobreSuperficie : "transparent"
                Retrato {
                    anchors.fill: parent
                    anchors.margins: 3
                    endereco: pessoa.imagem
                }
            }
            Item { width: 1; height: 6 }
            TextoSimples {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pessoa.nome
                font.pixelSize: 10
                font.weight: Font.Bold
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            TextoSimples {
                visible: pessoa.papel !== ""
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: pessoa.papel
                font.pixelSize: 9
                color: Tema.dica
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }
}
