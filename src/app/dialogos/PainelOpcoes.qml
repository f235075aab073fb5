import QtQuick
import Telvio

// The picker: one row per option in the given order, the focus on row
// `linhaInicial`; a row activated answers with its key. Up and Down move
// between rows with any keyboard; the list scrolls inside the panel.
PainelLateralTv {
    id: painel
    // {chave, icone, principal, secundario}, labels already cut.
    property var linhas: []
    property int linhaInicial: 0

    Flickable {
        id: lista
        objectName: "listaOpcoes"
        width: parent.width
        height: parent.height
        implicitHeight: coluna.implicitHeight
        contentHeight: coluna.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        function mostrar(linha) {
            if (linha.y < contentY)
                contentY = linha.y
            else if (linha.y + linha.height > contentY + height)
                contentY = linha.y + linha.height - height
        }

        Column {
            id: coluna
            width: lista.width
            spacing: 2
            Repeater {
                id: repetidor
                model: painel.linhas
                LinhaOpcao {
                    required property var modelData
                    required property int index
                    width: coluna.width
                    objectName: "linha_" + modelData.chave
                    icone: modelData.icone
                    principal: modelData.principal
                    secundario: modelData.secundario
                    focus: index === painel.linhaInicial
                    onActiveFocusChanged: if (activeFocus) lista.mostrar(this)
                    onEscolhida: painel.responder(modelData.chave)
                    Keys.onUpPressed: (evento) => painel._irPara(index - 1, evento)
                    Keys.onDownPressed: (evento) => painel._irPara(index + 1, evento)
                }
            }
        }
    }

    function _irPara(indice, evento) {
        const alvo = repetidor.itemAt(indice)
        evento.accepted = alvo !== null
        if (alvo)
            alvo.forceActiveFocus(Qt.TabFocusReason)
    }
}
