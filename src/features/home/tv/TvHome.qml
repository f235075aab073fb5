import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Home
import Telvio.Tv

// The home on the TV, driven by the remote: the focused title's backdrop
// and highlight over the rows of poster cards, the rail at the left edge and
// the side menu over everything when it is open. Left on a row's first card,
// Back or a tap on the rail opens the menu; Back with it open asks whether
// to leave. The page it lies on (`pagina`) refuses Back while it shows.
FocusScope {
    id: tvHome
    objectName: "TvHome"
    property HomeScreenState home
    property Component aviso: null
    property Pagina pagina
    readonly property alias estado: estado
    readonly property alias fileiras: listaFileiras

    // Said once, when the first row's pictures are all on screen: what an
    // outside measure of the start-up (the home benchmark) waits for.
    property bool primeiraFileiraAnunciada: false
    LoggingCategory {
        id: registroHome
        name: "telvio.home"
        defaultLogLevel: LoggingCategory.Warning
    }

    EstadoTvHome {
        id: estado
        home: tvHome.home
        navegacao: Pagina.navegacao
        larguraFundo: Math.min(1280, Math.round(Math.max(1, tvHome.Window.width) * Screen.devicePixelRatio))
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Loader {
        id: faixa
        width: parent.width
        active: tvHome.aviso !== null
        sourceComponent: tvHome.aviso
        height: active && item ? item.height : 0
    }

    Item {
        id: palco
        anchors.top: faixa.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        FundoHomeTv {
            anchors.fill: parent
            url: estado.urlFundo
            largura: estado.larguraFundo
        }

        TextoSimples {
            x: 85
            y: 25
            text: "TELVIO+"
            color: Tema.primaria
            font.pixelSize: 13
            font.weight: Font.Black
            font.letterSpacing: 3
        }

        RealceTv {
            x: 85
            y: 55
            width: 450
            visible: estado.versaoDestaque > 0
            dados: estado.destaque
        }

        // The home's side menu: the rail at the left edge, Left on a row's
        // first card or a tap on the rail opens it.
        TvComMenu {
            id: menuHome
            anchors.fill: parent
            focus: true
            pagina: tvHome.pagina
            daHome: true
            onVoltaComMenuAberto: estado.perguntarSair()
            // The control that had the focus went with its row, built anew
            // while the menu was open: the card the home remembers takes it.
            onFocoPerdido: {
                for (let i = 0; i < listaFileiras.count; ++i) {
                    const linha = listaFileiras.itemAtIndex(i)
                    if (linha && linha.fileiraId === estado.fileiraAlvo && linha.focarCartao(estado.itemAlvo))
                        return
                }
            }

            FocusScope {
                id: areaFileiras
                objectName: "areaFileiras"
                x: 75
                y: 262
                width: parent.width - x
                height: parent.height - y
                clip: true
                focus: true
                // Up and Down go to the next shown row, a one-card row too.
                Keys.onPressed: (evento) => {
                    evento.accepted = (evento.key === Qt.Key_Up || evento.key === Qt.Key_Down) && !menuHome.aberto
                            && Foco.irParaFileira(listaFileiras.contentItem, evento.key === Qt.Key_Down)
                }

                ListView {
                    id: listaFileiras
                    objectName: "listaFileiras"
                    anchors.fill: parent
                    leftMargin: 10
                    topMargin: 10
                    bottomMargin: 160
                    clip: false
                    keyNavigationEnabled: false
                    // The traversal moves the focus and the cards hold it: a current
                    // item would take it.
                    currentIndex: -1
                    // The next rows exist for the traversal to reach. The list builds
                    // the rows of its cache buffer only while idle, so the rows just
                    // above the area are built as shown ones: Up pressed before the
                    // list rests still finds its row.
                    cacheBuffer: 800
                    displayMarginBeginning: 420
                    model: tvHome.home ? tvHome.home.fileiras : null
                    delegate: FileiraTv {
                        id: linha
                        required fileiraId
                        required titulo
                        required subtitulo
                        required temVerTodos
                        required continuar
                        required itens
                        required property int index
                        width: listaFileiras.width - listaFileiras.leftMargin
                        client: tvHome.home.client
                        focarId: estado.fileiraAlvo === fileiraId ? estado.itemAlvo : ""
                        // Never while the menu or a dialog has the focus: a row
                        // the list builds anew would take it from them.
                        podeAutofocar: !menuHome.aberto && areaFileiras.activeFocus
                        onCartaoFocado: (itemId, posicao) => estado.aoFocarCard(fileiraId, itemId, posicao, linha, listaFileiras)
                        onVerTodos: tvHome.home.verTodos(fileiraId)
                        readonly property bool desenhada: index === 0 && cartoesNaLargura > 0
                                                          && imagensProntas >= cartoesNaLargura
                        onDesenhadaChanged: {
                            if (desenhada && !tvHome.primeiraFileiraAnunciada) {
                                tvHome.primeiraFileiraAnunciada = true
                                console.info(registroHome, "the first row's pictures are drawn")
                            }
                        }
                    }
                }
            }
        }
    }
}
