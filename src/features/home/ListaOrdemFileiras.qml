import QtQuick
import Telvio
import Telvio.Home

// The home's library and collection rows in their order: drag a row, or
// move it one place with its arrows. Every change saves the whole order
// and the home rebuilds behind the list at once.
ListView {
    id: lista
    objectName: "listaOrdem"
    property HomeScreenState home
    property bool focarPrimeiro: false

    implicitHeight: contentHeight
    spacing: 4
    interactive: false
    model: home ? home.ordem : null
    moveDisplaced: Transition { NumberAnimation { properties: "y"; duration: 150 } }
    move: Transition { NumberAnimation { properties: "y"; duration: 150 } }

    component BotaoSeta: BotaoBase {
        id: seta
        property string icone
        width: 36
        height: 36
        padding: 0
        background: Rectangle {
            radius: 18
            color: seta.hovered ? Tema.overlayPassagem : "transparent"
            MarcaFoco { ativo: seta.activeFocus; raio: 18 }
        }
        contentItem: Item {
            Icone {
                anchors.centerIn: parent
                nome: seta.icone
                tamanho: 20
                color: seta.enabled ? Tema.sobreSuperficie : Tema.dica
            }
        }
    }

    // A focus scope, so the arrow that had the focus keeps it when the list
    // hands the focus to its row.
    delegate: FocusScope {
        id: linha
        objectName: "linhaOrdem_" + model.entrada
        required property int index
        required property var model
        width: lista.width
        height: 44
        z: arrastar.drag.active ? 2 : 1

        Rectangle {
            anchors.fill: parent
            radius: 8
            color: arrastar.drag.active ? Tema.overlayPressao : Tema.comAlfa(Tema.sobreFundo, 0.04)
        }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            x: 8
            width: parent.width - 16
            spacing: 8
            Icone { anchors.verticalCenter: parent.verticalCenter; nome: "drag_indicator"; tamanho: 18; color: Tema.dica }
            Icone {
                anchors.verticalCenter: parent.verticalCenter
                nome: linha.model.biblioteca ? "video_library" : "auto_awesome"
                tamanho: 15
                color: Tema.dica
            }
            TextoSimples {
                objectName: "nomeOrdem"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 18 - 15 - 2 * 36 - 4 * 8
                text: linha.model.nome
                font.pixelSize: 13
                elide: Text.ElideRight
            }
            BotaoSeta {
                objectName: "subir"
                icone: "arrow_upward"
                enabled: linha.index > 0
                onClicked: lista.home.moverFileira(linha.index, -1)
            }
            BotaoSeta {
                id: descer
                objectName: "descer"
                icone: "arrow_downward"
                enabled: linha.index < lista.count - 1
                onClicked: lista.home.moverFileira(linha.index, 1)
                focus: lista.focarPrimeiro && linha.index === 0
                Component.onCompleted: if (focus) Qt.callLater(() => descer.forceActiveFocus())
            }
        }

        // A press and drag anywhere on the row moves it; where it is let go
        // decides its new place among the others.
        MouseArea {
            id: arrastar
            anchors.fill: parent
            z: -1
            drag.target: linha
            drag.axis: Drag.YAxis
            property real inicio: 0
            onPressed: inicio = linha.y
            onReleased: {
                const passo = linha.height + lista.spacing
                const para = Math.max(0, Math.min(lista.count - 1, Math.round(linha.y / passo)))
                linha.y = inicio
                if (para !== linha.index)
                    lista.home.reordenarFileira(linha.index, para)
            }
        }
    }
}
