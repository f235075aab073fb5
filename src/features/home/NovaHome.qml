import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Home

// The desktop home: the side menu and one column of the carousel and the
// rows, which a pull past its top (touch or mouse) reloads.
FocusScope {
    id: nova
    objectName: "NovaHome"
    property HomeScreenState home
    // The page the home lies on: under a dialog it is not on top.
    property Pagina pagina: null
    property Component aviso: null
    readonly property alias coluna: coluna
    readonly property alias estado: estadoNova
    // How far past the top a pull must go to reload.
    readonly property real limiarPuxar: 80
    // On the TV the first card of the first row takes the focus once, when
    // it first shows; after that the focus stays where the user put it.
    property bool focoInicialPendente: Globais.ehTv
    // Said once, when the first row's pictures are all on screen: what an
    // outside measure of the start-up (the home benchmark) waits for.
    property bool primeiraFileiraAnunciada: false

    LoggingCategory {
        id: registroHome
        name: "telvio.home"
        defaultLogLevel: LoggingCategory.Warning
    }

    NovaHomeState {
        id: estadoNova
        home: nova.home
        navegacao: Pagina.navegacao
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Loader {
        id: faixa
        width: parent.width
        active: nova.aviso !== null
        sourceComponent: nova.aviso
        height: active && item ? item.height : 0
    }

    MenuLateral {
        id: menu
        anchors.top: faixa.bottom
        anchors.bottom: parent.bottom
        home: nova.home
        estadoNova: estadoNova
    }

    Flickable {
        id: coluna
        objectName: "colunaHome"
        anchors.top: faixa.bottom
        anchors.bottom: parent.bottom
        anchors.left: menu.right
        anchors.right: parent.right
        contentWidth: width
        contentHeight: conteudo.implicitHeight
        clip: true
        focus: true
        // Down and Up go to the row below or above, as on the TV; the
        // control reached comes into view.
        Keys.onPressed: (evento) => {
            if (Globais.ehTv || (evento.key !== Qt.Key_Down && evento.key !== Qt.Key_Up))
                return
            evento.accepted = Foco.irParaFileira(conteudo, evento.key === Qt.Key_Down)
            if (evento.accepted)
                Foco.mostrar(nova.Window.activeFocusItem)
        }
        // The mouse drags the column too.
        interactive: true
        pressDelay: 0
        boundsBehavior: Flickable.DragOverBounds
        property bool puxou: false
        onVerticalOvershootChanged: if (verticalOvershoot < -nova.limiarPuxar && dragging) puxou = true
        onDraggingChanged: {
            if (!dragging && puxou) {
                puxou = false
                nova.home.atualizar()
            }
        }

        Column {
            id: conteudo
            width: coluna.width

            Destaque {
                id: destaque
                width: conteudo.width
                client: nova.home.client
                itens: nova.home.destaques
                alturaJanela: nova.Window.height > 0 ? nova.Window.height : 800
            }
            Repeater {
                model: nova.home.fileiras
                // The first row is built at once; the rows below it are built
                // over the frames that follow, so building them never holds
                // back the first row's pictures nor the frame that shows them.
                delegate: Loader {
                    asynchronous: index > 0
                    sourceComponent: Fileira {
                        width: conteudo.width
                        home: nova.home
                        client: nova.home.client
                        fileiraId: model.fileiraId
                        titulo: model.titulo
                        subtitulo: model.subtitulo
                        temVerTodos: model.temVerTodos
                        continuar: model.continuar
                        itens: model.itens
                        // Under a dialog the pointer is the dialog's: no arrows.
                        ativa: !nova.pagina || nova.pagina.noTopo
                        focarPrimeiro: nova.focoInicialPendente && index === 0
                        onCartaoFocado: nova.focoInicialPendente = false
                        readonly property bool desenhada: index === 0 && cartoesNaLargura > 0
                                                          && imagensProntas >= cartoesNaLargura
                        onDesenhadaChanged: {
                            if (desenhada && !nova.primeiraFileiraAnunciada) {
                                nova.primeiraFileiraAnunciada = true
                                console.info(registroHome, "the first row's pictures are drawn")
                            }
                        }
                    }
                }
            }
            Item { width: 1; height: 48 }
        }
    }

    BusyIndicator {
        objectName: "puxarAtualizar"
        anchors.horizontalCenter: coluna.horizontalCenter
        anchors.top: coluna.top
        anchors.topMargin: 12
        visible: nova.home.atualizando || coluna.verticalOvershoot < -20
        running: visible
        palette.dark: Tema.primaria
    }
}
