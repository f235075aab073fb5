import QtQuick
import Telvio
import Telvio.Tv

// One key of the on-screen keyboard: light when focused, dark otherwise.
TvFocavel {
    id: tecla
    property string rotulo: ""
    property real largura: 32
    property string icone: ""
    readonly property color corConteudo: focado ? Tema.fundoPagina : Tema.sobreSuperficie

    objectName: "tecla_" + rotulo
    raio: 6
    implicitWidth: largura
    implicitHeight: 32
    corFundo: focado ? Tema.sobreSuperficie : Tema.preenchimentoCampo

    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 5
            Icone {
                visible: tecla.icone !== ""
                anchors.verticalCenter: parent.verticalCenter
                nome: tecla.icone
                tamanho: 13
                color: tecla.corConteudo
            }
            TextoSimples {
                anchors.verticalCenter: parent.verticalCenter
                text: tecla.rotulo
                font.pixelSize: tecla.rotulo.length === 1 && tecla.icone === "" ? 13 : 11
                font.weight: Font.DemiBold
                color: tecla.corConteudo
            }
        }
    }
}
