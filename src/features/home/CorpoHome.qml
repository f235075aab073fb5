import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Home

// The home's content: the notice banner, then the spinner, the error body
// or the home of the presentation (the TV home or the desktop one).
// `navegacao` and `pagina` are the page it lies on: its own page, or the
// start gate's when the gate shows it.
FocusScope {
    id: corpo
    objectName: "HomeScreen"
    property var navegacao
    property Pagina pagina
    readonly property alias estado: estado

    HomeScreenState {
        id: estado
        navegacao: corpo.navegacao
    }

    Rectangle {
        anchors.fill: parent
        color: Tema.fundoPagina
    }

    Component {
        id: faixa
        AvisoFaixa {
            alerta: corpo.estado.avisoAlerta
            mensagem: corpo.estado.avisoMensagem
            onAberto: corpo.estado.mostrarAviso()
        }
    }

    Column {
        anchors.fill: parent
        visible: estado.condicao !== HomeScreenState.Home

        Loader {
            width: parent.width
            active: estado.temAviso && estado.condicao !== HomeScreenState.Home
            sourceComponent: faixa
        }
        Item {
            width: parent.width
            height: parent.height - y

            // Made only while connecting. With the session in memory the
            // home connects as it is made, and a spinner stopped then would
            // still fade out for 250 ms, drawing frames of nothing to see.
            Loader {
                anchors.centerIn: parent
                active: estado.condicao === HomeScreenState.Conectando
                sourceComponent: BusyIndicator {
                    objectName: "carregandoHome"
                    running: true
                }
            }
            Loader {
                anchors.fill: parent
                active: estado.condicao === HomeScreenState.Falhou
                focus: active
                sourceComponent: CorpoErro {
                    erro: estado.erro
                    onTentarDeNovo: estado.tentarDeNovo()
                    onVerDownloads: estado.abrirDownloads()
                    onMinhaConta: estado.abrirConta()
                }
            }
        }
    }

    // Each presentation's home from its own file: the desktop never loads
    // the TV home's views, nor the TV the desktop's.
    Loader {
        objectName: "carregadorNovaHome"
        anchors.fill: parent
        active: estado.condicao === HomeScreenState.Home && !Globais.ehTv
        focus: active
        Component.onCompleted: setSource("NovaHome.qml", {
            home: corpo.estado,
            pagina: Qt.binding(() => corpo.pagina),
            aviso: Qt.binding(() => corpo.estado.temAviso ? faixa : null)
        })
    }
    Loader {
        objectName: "carregadorTvHome"
        anchors.fill: parent
        active: estado.condicao === HomeScreenState.Home && Globais.ehTv
        focus: active
        Component.onCompleted: setSource("tv/TvHome.qml", {
            focus: true,
            home: corpo.estado,
            pagina: Qt.binding(() => corpo.pagina),
            aviso: Qt.binding(() => corpo.estado.temAviso ? faixa : null)
        })
    }
}
