import QtQuick
import Telvio
import Telvio.Catalog

// The media information: the lines in a block that scrolls, "Fechar" below
// it with the focus; Up climbs into the lines.
PainelLateralTv {
    id: painel
    // {rotulo, valor}, in display order.
    property var linhas: []

    Item {
        width: parent.width
        height: parent.height
        implicitHeight: coluna.implicitHeight + 12 + fechar.implicitHeight

        Flickable {
            id: bloco
            objectName: "blocoInfo"
            width: parent.width
            height: parent.height - 12 - fechar.height
            contentHeight: coluna.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Behavior on contentY { NumberAnimation { id: rolagem; duration: 150; easing.type: Easing.OutCubic } }

            function centrar(linha) {
                const alvo = linha.y + linha.height / 2 - height / 2
                contentY = Math.max(0, Math.min(alvo, contentHeight - height))
            }

            Column {
                id: coluna
                width: bloco.width
                Repeater {
                    id: repetidor
                    model: painel.linhas
                    LinhaInfo {
                        required property var modelData
                        required property int index
                        objectName: "info_" + index
                        width: coluna.width
                        rotulo: modelData.rotulo
                        valor: modelData.valor
                        onActiveFocusChanged: if (activeFocus) bloco.centrar(this)
                        Keys.onUpPressed: (evento) => painel._irPara(index - 1, evento)
                        Keys.onDownPressed: (evento) => {
                            if (index + 1 < repetidor.count)
                                painel._irPara(index + 1, evento)
                            else
                                fechar.forceActiveFocus(Qt.TabFocusReason)
                        }
                    }
                }
            }
        }

        BotaoDialogoTv {
            id: fechar
            objectName: "fechar"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: "Fechar"
            largura: 150
            focus: true
            onClicked: painel.dispensar()
            Keys.onUpPressed: (evento) => painel._irPara(repetidor.count - 1, evento)
        }
    }

    function _irPara(indice, evento) {
        const alvo = repetidor.itemAt(indice)
        evento.accepted = alvo !== null
        if (alvo)
            alvo.forceActiveFocus(Qt.TabFocusReason)
    }
}
