import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Home

// The highlight carousel: one wide page per title, turned every 8 s, with
// page dots, a next arrow and the three buttons of each title. While the
// keyboard's focus is on one of its controls it does not turn.
FocusScope {
    id: destaque
    objectName: "destaque"
    property var client
    property var itens: []
    property real alturaJanela: 800
    readonly property alias estado: estado
    readonly property alias paginas: vista

    width: parent ? parent.width : 800
    height: itens.length === 0 ? 40 : estado.altura(alturaJanela)

    DestaqueState {
        id: estado
        client: destaque.client
        itens: destaque.itens
        navegacao: Pagina.navegacao
        retido: destaque.activeFocus
        onAvancarPara: (pagina) => destaque.irPara(pagina, 500)
        // A page that turns away (dragged, or by the arrow) hands the focus
        // on one of its buttons to the same button of the page now shown.
        onAtualMudou: {
            const focado = destaque.Window.activeFocusItem
            if (!vista.activeFocus || !focado)
                return
            const pagina = vista.itemAtIndex(estado.atual)
            const botao = pagina ? pagina.botao(focado.objectName) : null
            if (botao && botao !== focado)
                botao.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    function irPara(pagina, duracao) {
        if (pagina < 0 || pagina >= vista.count)
            return
        animacao.duration = duracao
        animacao.to = pagina * vista.width
        animacao.restart()
    }
    NumberAnimation {
        id: animacao
        target: vista
        property: "contentX"
        easing.type: Easing.OutCubic
        onFinished: estado.paginaMudou(Math.round(vista.contentX / Math.max(1, vista.width)))
    }

    ListView {
        id: vista
        objectName: "paginasDestaque"
        anchors.fill: parent
        visible: destaque.itens.length > 0
        orientation: ListView.Horizontal
        snapMode: ListView.SnapOneItem
        highlightRangeMode: ListView.StrictlyEnforceRange
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        model: estado.paginas
        onMovementEnded: estado.paginaMudou(Math.round(contentX / Math.max(1, width)))
        delegate: PaginaDestaque {
            width: vista.width
            height: vista.height
            estado: destaque.estado
            item: model.item
            itemId: model.itemId
            nome: model.name
            temLogo: model.logoTag !== undefined
            mostrada: index === destaque.estado.atual
        }
    }

    Row {
        objectName: "pontosDestaque"
        x: 48
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 28
        visible: destaque.itens.length > 0
        Repeater {
            model: destaque.itens.length
            Item {
                width: (index === estado.atual ? 18 : 6) + 6
                height: 6
                Behavior on width { NumberAnimation { duration: 250 } }
                Rectangle {
                    x: 3
                    width: parent.width - 6
                    height: 6
                    radius: 3
                    color: index === estado.atual ? Tema.sobreSuperficie : Tema.comAlfa(Tema.sobreFundo, 0.24)
                    Behavior on color { ColorAnimation { duration: 250 } }
                }
                TapHandler { onTapped: destaque.irPara(index, 400) }
            }
        }
    }

    SetaRedonda {
        objectName: "proximoDestaque"
        focavel: true
        visible: destaque.itens.length >= 2
        icone: "chevron_right"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        onClicked: destaque.irPara(Math.round(vista.contentX / Math.max(1, vista.width)) + 1, 400)
    }
}
