import QtQuick
import Telvio
import Telvio.Tv

// The open TV side menu over the whole screen: a dim backdrop, the panel of
// entries at the left edge and, from the profile entry, a submenu beside it.
// It runs nothing itself: a choice asks the host through `executar` with the
// name of a field of `acoes` (and its argument), which closes the menu and
// runs it; `fechar` asks the host to close it. `voltar()` is the host's Back:
// it closes the submenu and answers true, or answers false when there was
// none open. The arrows never leave the panel or the submenu.
FocusScope {
    id: menu
    objectName: "TvMenuLateral"
    property var perfil: null
    // As `TvMenuGlobal.bibliotecas` lists them.
    property var bibliotecas: []
    property AcoesMenuTv acoes
    property bool submenuAberto: false
    readonly property int maximoBibliotecas: 6

    signal executar(string campo, var argumento)
    signal fechar()

    function voltar() {
        if (!menu.submenuAberto)
            return false
        menu.fecharSubmenu()
        return true
    }
    function abrirSubmenu() { menu.submenuAberto = true }
    function fecharSubmenu() {
        menu.submenuAberto = false
        entradaPerfil.forceActiveFocus()
    }

    // The backdrop: a tap outside the panel closes the menu.
    Rectangle {
        objectName: "fundoMenu"
        anchors.fill: parent
        color: Tema.comAlfa(Tema.superficie, 0.55)
        MouseArea {
            anchors.fill: parent
            onClicked: menu.fechar()
        }
    }

    Rectangle {
        id: painel
        objectName: "painelMenu"
        width: 220
        height: parent.height
        color: Tema.comAlfa(Tema.fundoPainel, 0.98)
        MouseArea { anchors.fill: parent }

        LimiteTravessia {
            id: limitePainel
            anchors.fill: parent
            focus: !menu.submenuAberto
            // Right on the profile entry opens its submenu, on any other
            // entry closes the menu; held, it does nothing more.
            Keys.onPressed: (evento) => {
                if (evento.key !== Qt.Key_Right || evento.isAutoRepeat) {
                    evento.accepted = false
                    return
                }
                evento.accepted = true
                if (entradaPerfil.activeFocus)
                    menu.abrirSubmenu()
                else
                    menu.fechar()
            }

            Flickable {
                id: rolagem
                anchors.fill: parent
                anchors.topMargin: 30
                anchors.bottomMargin: 20
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                contentWidth: width
                contentHeight: entradas.implicitHeight
                clip: true
                interactive: contentHeight > height

                Column {
                    id: entradas
                    width: rolagem.width
                    spacing: 2

                    TvItemMenu {
                        id: entradaPerfil
                        objectName: "menuPerfil"
                        width: entradas.width
                        label: menu.perfil ? menu.perfil.nome : "Perfil"
                        leading: Component { TvAvatar { size: 20; perfil: menu.perfil } }
                        trailing: "›"
                        onTap: menu.abrirSubmenu()
                    }
                    TvItemMenu {
                        objectName: "menuBuscar"
                        width: entradas.width
                        icone: "search"
                        label: "Buscar"
                        onTap: menu.executar("abrirBusca", undefined)
                    }
                    TvItemMenu {
                        objectName: "menuInicio"
                        width: entradas.width
                        icone: "home"
                        label: "Início"
                        selected: true
                        autofocus: true
                        onTap: menu.fechar()
                    }
                    TvItemMenu {
                        objectName: "menuMinhaLista"
                        width: entradas.width
                        icone: "bookmark_border"
                        label: "Minha lista"
                        onTap: menu.executar("abrirMinhaLista", undefined)
                    }
                    SecaoMenuTv {
                        visible: menu.bibliotecas.length > 0
                        width: entradas.width
                        titulo: "Bibliotecas"
                    }
                    Repeater {
                        model: menu.bibliotecas.slice(0, menu.maximoBibliotecas)
                        delegate: TvItemMenu {
                            required property var modelData
                            objectName: "menuBiblioteca"
                            width: entradas.width
                            icone: modelData.icone
                            label: modelData.nome
                            onTap: menu.executar("abrirBiblioteca", modelData)
                        }
                    }
                    TvItemMenu {
                        objectName: "menuMais"
                        visible: menu.bibliotecas.length > menu.maximoBibliotecas
                        width: entradas.width
                        icone: "more_horiz"
                        label: "Mais…"
                        onTap: menu.executar("escolherBiblioteca", menu.bibliotecas)
                    }
                    SecaoMenuTv {
                        width: entradas.width
                        titulo: "Você"
                    }
                    TvItemMenu {
                        objectName: "menuDownloads"
                        width: entradas.width
                        icone: "download"
                        label: "Downloads"
                        onTap: menu.executar("abrirDownloads", undefined)
                    }
                    TvItemMenu {
                        objectName: "menuConta"
                        width: entradas.width
                        icone: "person"
                        label: "Minha conta"
                        onTap: menu.executar("abrirConta", undefined)
                    }
                    TvItemMenu {
                        objectName: "menuConfiguracoes"
                        width: entradas.width
                        icone: "settings"
                        label: "Configurações"
                        onTap: menu.executar("abrirConfiguracoes", undefined)
                    }
                }
            }
        }
    }

    Rectangle {
        id: submenu
        objectName: "submenuPerfil"
        visible: menu.submenuAberto
        x: 230
        y: 30
        width: 210
        height: colunaSubmenu.implicitHeight + 16
        radius: 12
        color: Tema.comAlfa(Tema.preenchimentoCampo, 0.98)
        MouseArea { anchors.fill: parent }

        LimiteTravessia {
            anchors.fill: parent
            focus: menu.submenuAberto
            // Left goes back to the panel; Right goes nowhere.
            Keys.onPressed: (evento) => {
                if (evento.isAutoRepeat || (evento.key !== Qt.Key_Left && evento.key !== Qt.Key_Right)) {
                    evento.accepted = false
                    return
                }
                evento.accepted = true
                if (evento.key === Qt.Key_Left)
                    menu.fecharSubmenu()
            }

            Column {
                id: colunaSubmenu
                x: 8
                y: 8
                width: parent.width - 16
                spacing: 2
                Loader {
                    width: parent.width
                    active: menu.submenuAberto
                    sourceComponent: TvItemMenu {
                        objectName: "submenuTrocarPerfil"
                        icone: "switch_account"
                        label: "Trocar perfil"
                        autofocus: true
                        onTap: menu.executar("trocarPerfil", undefined)
                    }
                }
                Repeater {
                    model: [
                        ["submenuGerenciarPerfis", "edit", "Gerenciar perfis", "gerenciarPerfis"],
                        ["submenuConta", "person", "Minha conta", "abrirConta"],
                        ["submenuDownloads", "download", "Downloads", "abrirDownloads"],
                        ["submenuConfiguracoes", "settings", "Configurações", "abrirConfiguracoes"],
                        ["submenuSair", "logout", "Sair da conta", "sair"],
                    ]
                    delegate: TvItemMenu {
                        required property var modelData
                        objectName: modelData[0]
                        width: colunaSubmenu.width
                        icone: modelData[1]
                        label: modelData[2]
                        onTap: menu.executar(modelData[3], undefined)
                    }
                }
            }
        }
    }
}
