import QtQuick
import QtQuick.Controls
import Telvio
import Telvio.Home
import Telvio.Tv

// The desktop home's fixed menu: the home, search, the user's list,
// downloads and the libraries; settings and the profile at the bottom.
Rectangle {
    id: menu
    objectName: "menuLateral"
    property HomeScreenState home
    property NovaHomeState estadoNova

    width: 232
    color: Tema.fundoPainel

    Rectangle {
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Tema.comAlfa(Tema.sobreFundo, 0.06)
    }

    TextoSimples {
        id: marca
        x: 24
        y: 28
        text: "TELVIO+"
        color: Tema.primaria
        font.pixelSize: 20
        font.weight: Font.Black
        font.letterSpacing: 3
    }

    ListView {
        id: lista
        anchors.top: marca.bottom
        anchors.topMargin: 24
        anchors.bottom: rodape.top
        x: 12
        width: parent.width - 24
        clip: true
        spacing: 2
        // On TV the traversal moves the focus and the entries hold it: a
        // current entry and the list's own arrows would take it elsewhere.
        currentIndex: Globais.ehTv ? -1 : 0
        keyNavigationEnabled: !Globais.ehTv
        header: Column {
            width: lista.width
            spacing: 2
            ItemMenu { objectName: "menuInicio"; icone: "home"; label: "Início"; ativo: true }
            ItemMenu { objectName: "menuBuscar"; icone: "search"; label: "Buscar"; onClicked: menu.home.abrirBusca() }
            ItemMenu { objectName: "menuMinhaLista"; icone: "bookmark_border"; label: "Minha lista"; onClicked: menu.home.abrirMinhaLista() }
            ItemMenu { objectName: "menuDownloads"; icone: "download"; label: "Downloads"; onClicked: menu.home.abrirDownloads() }
            TextoSimples {
                visible: lista.count > 0
                leftPadding: 12
                topPadding: 18
                bottomPadding: 6
                text: "BIBLIOTECAS"
                color: Tema.dica
                font.pixelSize: 11
                font.letterSpacing: 1.5
                font.weight: Font.DemiBold
            }
        }
        model: menu.home ? menu.home.bibliotecas : null
        delegate: ItemMenu {
            objectName: "menuBiblioteca"
            width: lista.width
            icone: menu.home.iconeBiblioteca(model.item)
            label: model.name
            onClicked: menu.home.abrirBiblioteca(model.item)
        }
    }

    Column {
        id: rodape
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 12
        width: parent.width - 24
        spacing: 2
        ItemMenu {
            objectName: "menuConfiguracoes"
            icone: "settings"
            label: "Configurações"
            onClicked: menu.home.abrirConfiguracoes()
        }
        ItemMenu {
            objectName: "menuPerfil"
            label: menu.estadoNova && menu.estadoNova.temPerfil ? menu.estadoNova.nomePerfil : "Perfil"
            avatar: Component {
                TvAvatar {
                    size: 26
                    perfil: menu.estadoNova && menu.estadoNova.temPerfil
                            ? ({nome: menu.estadoNova.nomePerfil, avatar: menu.estadoNova.avatarPerfil}) : null
                }
            }
            onClicked: menu.estadoNova.menuMais()
        }
    }
}
