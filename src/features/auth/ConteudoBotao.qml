import QtQuick
import Telvio

// A button's label with an icon before it, in the label's colour.
Item {
    id: conteudo
    property Item botao
    property string icone
    implicitWidth: linha.implicitWidth
    implicitHeight: linha.implicitHeight

    Row {
        id: linha
        anchors.centerIn: parent
        spacing: 8
        Icone {
            anchors.verticalCenter: parent.verticalCenter
            nome: conteudo.icone
            tamanho: 18
            color: conteudo.botao.corTexto
        }
        TextoSimples {
            anchors.verticalCenter: parent.verticalCenter
            text: conteudo.botao.text
            font: conteudo.botao.font
            color: conteudo.botao.corTexto
        }
    }
}
