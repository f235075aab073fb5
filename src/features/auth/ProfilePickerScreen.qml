import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Auth

// "Quem está assistindo?": one tile per profile and, while there is room, one
// to add a profile; manage mode renames and removes. One layout in both
// presentations; only the side margins differ.
Pagina {
    id: tela
    objectName: "ProfilePickerScreen"

    readonly property alias estado: estado

    ProfilePickerScreenState {
        id: estado
        navegacao: tela.navegacao
    }

    // In manage mode back only leaves it.
    podeVoltar: !estado.gerenciando
    onVoltaRecusada: estado.voltar()

    // The tile the focus was last on: its profile's id ("" for "Adicionar")
    // and its place. Every change to the list makes the profiles' tiles
    // anew, the focused one with them; the focus then goes back to that
    // profile, or to the tile now in its place (after a removal, the next).
    property string idFocado
    property int lugarFocado: -1

    function lembrarFoco(id, lugar) {
        tela.idFocado = id
        tela.lugarFocado = lugar
    }
    function restaurarFoco() {
        // Only when the focus was lost with its tile: it sits on the page
        // itself, or on a tile taken away or hidden. Another control, or a
        // dialog over the page, keeps it.
        const focado = tela.Window.activeFocusItem
        if (tela.lugarFocado < 0 || !focado || (focado !== tela && focado.visible))
            return
        const todos = []
        for (let i = 0; i < perfisRepetidos.count; ++i) {
            const tile = perfisRepetidos.itemAt(i)
            if (!tile)
                continue
            if (tela.idFocado !== "" && tile.perfilId === tela.idFocado) {
                tile.forceActiveFocus(Qt.TabFocusReason)
                return
            }
            todos.push(tile)
        }
        if (adicionar.visible)
            todos.push(adicionar)
        if (todos.length > 0)
            todos[Math.min(tela.lugarFocado, todos.length - 1)].forceActiveFocus(Qt.TabFocusReason)
    }
    // Back from a dialog to a page whose tiles were made anew meanwhile.
    onActiveFocusChanged: if (activeFocus) Qt.callLater(tela.restaurarFoco)

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Flickable {
        id: rolagem
        anchors.fill: parent
        anchors.leftMargin: Globais.ehTv ? 48 : 20
        anchors.rightMargin: anchors.leftMargin
        anchors.topMargin: 24
        anchors.bottomMargin: 24
        contentWidth: width
        contentHeight: Math.max(height, coluna.implicitHeight)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: coluna
            width: rolagem.width
            y: Math.max(0, (rolagem.height - implicitHeight) / 2)

            TextoSimples {
                objectName: "titulo"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: estado.gerenciando ? "Gerenciar perfis" : "Quem está assistindo?"
                font.pixelSize: 30
                font.weight: Font.ExtraBold
            }
            Item { width: 1; height: 40 }

            BlocoFalha {
                visible: estado.erro !== ""
                width: parent.width
                focus: visible
                espaco: 20
                mensagem: estado.erro
                rotulo.objectName: "erro"
                botao: BotaoDialogoTv { primario: true }
                textoBotao: "Tentar de novo"
                onTentarDeNovo: estado.carregar()
            }

            BusyIndicator {
                visible: estado.erro === "" && !estado.carregado
                running: visible
                anchors.horizontalCenter: parent.horizontalCenter
            }

            Column {
                objectName: "perfis"
                visible: estado.erro === "" && estado.carregado
                width: parent.width

                Flow {
                    id: tiles
                    objectName: "tiles"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, implicitLargura)
                    readonly property real implicitLargura: (estado.perfis.length + (estado.podeAdicionar ? 1 : 0)) * 148
                    spacing: 0
                    Repeater {
                        id: perfisRepetidos
                        model: estado.perfis
                        onItemAdded: Qt.callLater(tela.restaurarFoco)
                        PerfilTileTv {
                            required property var modelData
                            required property int index
                            readonly property string perfilId: modelData.id
                            objectName: "perfil" + index
                            nome: modelData.nome
                            cor: modelData.cor
                            inicial: modelData.inicial
                            gerenciando: estado.gerenciando
                            // Only when the tiles are first shown.
                            autofocus: index === 0 && tela.lugarFocado < 0
                            onClicked: estado.selecionar(index)
                            onFocoMudou: (focado) => { if (focado) tela.lembrarFoco(perfilId, index) }
                        }
                    }
                    PerfilTileTv {
                        id: adicionar
                        objectName: "adicionar"
                        visible: estado.podeAdicionar
                        nome: "Adicionar"
                        cor: Tema.superficieElevada
                        icone: "add"
                        onClicked: estado.adicionar()
                        onFocoMudou: (focado) => { if (focado) tela.lembrarFoco("", estado.perfis.length) }
                        // Gone with the fifth profile: the focus goes to the tile in its place.
                        onVisibleChanged: if (!visible) Qt.callLater(tela.restaurarFoco)
                    }
                }
                Item { width: 1; height: 36 }
                BotaoDialogoTv {
                    objectName: "gerenciar"
                    anchors.horizontalCenter: parent.horizontalCenter
                    largura: 200
                    icone: estado.gerenciando ? "check" : "edit"
                    text: estado.gerenciando ? "Concluído" : "Gerenciar perfis"
                    onClicked: estado.gerenciando = !estado.gerenciando
                }
            }
        }
    }
}
