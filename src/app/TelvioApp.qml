import QtQuick
import QtQuick.Controls.Material
import QtQuick.Window
import Telvio

// The root view. Its first page is the start gate. On the TV the page stack
// sits inside the focus rescue and the arrow-key traversal; on the desktop it
// stands alone, with Tab walking each page. Notices are drawn over every page.
ApplicationWindow {
    id: janela
    title: "Telvio+"
    // The TV fills its screen, with or without a window manager to honour full screen.
    width: Globais.ehTv ? Screen.width : 1280
    height: Globais.ehTv ? Screen.height : 720
    visible: true
    visibility: Globais.ehTv ? Window.FullScreen : Window.AutomaticVisibility
    color: Tema.fundoPagina

    Material.theme: Material.Dark
    Material.primary: Tema.primaria
    Material.accent: Tema.primaria
    Material.background: Tema.fundo
    Material.foreground: Tema.sobreSuperficie

    readonly property Navegador navegador: raiz.item ? raiz.item.navegador : null

    Loader {
        id: raiz
        anchors.fill: parent
        focus: true
        sourceComponent: Globais.ehTv ? presentacaoTv : presentacaoDesktop
    }

    Component {
        id: presentacaoDesktop
        Navegador {
            readonly property Navegador navegador: this
            objectName: "navegador"
            focus: true
            paginaInicial: RegistroTelas.componente("startGate")
        }
    }

    Component {
        id: presentacaoTv
        ResgateFoco {
            readonly property Navegador navegador: pilha
            objectName: "resgateFoco"
            focus: true
            GrupoFocoTv {
                anchors.fill: parent
                focus: true
                Navegador {
                    id: pilha
                    objectName: "navegador"
                    anchors.fill: parent
                    focus: true
                    voltarComEsc: true
                    paginaInicial: RegistroTelas.componente("startGate")
                }
            }
        }
    }

    // The desktop's Tab and Shift+Tab, over every page.
    TravessiaTab {}

    CamadaAvisos {
        anchors.fill: parent
        z: 1000
    }
}
