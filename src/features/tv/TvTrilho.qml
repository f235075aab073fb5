import QtQuick
import Telvio
import Telvio.Tv

// The closed side menu: a translucent column of the profile's avatar and the
// menu's main icons at the screen's left edge. It never takes the focus;
// a tap anywhere on it runs `tap` (the remote opens the menu through the
// screen instead).
Rectangle {
    id: trilho
    objectName: "TvTrilho"
    property var perfil: null
    signal tap()

    width: 44
    height: coluna.implicitHeight + 20
    radius: 22
    color: Tema.comAlfa(Tema.preenchimentoCampo, 0.72)

    Column {
        id: coluna
        anchors.centerIn: parent
        spacing: 9
        Item {
            width: 28; height: 28
            TvAvatar { anchors.centerIn: parent; size: 25; perfil: trilho.perfil }
        }
        Repeater {
            model: [["search", false], ["home", true], ["bookmark_border", false], ["menu", false]]
            delegate: Item {
                required property var modelData
                width: 28; height: 28
                Icone {
                    anchors.centerIn: parent
                    nome: modelData[0]
                    tamanho: 16
                    color: modelData[1] ? Tema.primaria : Tema.sobreSuperficie
                }
            }
        }
    }
    TapHandler { onTapped: trilho.tap() }
}
