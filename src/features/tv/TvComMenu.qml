import QtQuick
import Telvio
import Telvio.Tv

// The wrapper that gives a TV screen above the home the home's side menu:
// the screen fills it, the rail sits at its left edge while the menu is
// closed, and the menu lies over the screen while it is open. The screen's
// page hands itself in (`pagina: tela`). Without the home's actions only the
// screen shows.
EstadoTvComMenu {
    id: envoltorio
    objectName: "TvComMenu"
    default property alias filhos: vaga.data

    conteudo: vaga
    menu: carregadorMenu.item

    FocusScope {
        id: vaga
        anchors.fill: parent
        focus: true
    }

    TvTrilho {
        objectName: "trilhoComMenu"
        visible: envoltorio.temMenu && !envoltorio.aberto
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        perfil: TvMenuGlobal.perfil
        onTap: envoltorio.abrirMenu()
    }

    Loader {
        id: carregadorMenu
        anchors.fill: parent
        active: envoltorio.temMenu && envoltorio.aberto
        sourceComponent: TvMenuLateral {
            perfil: TvMenuGlobal.perfil
            bibliotecas: TvMenuGlobal.bibliotecas
            acoes: TvMenuGlobal.acoes
            onExecutar: (campo, argumento) => envoltorio.executar(campo, argumento)
            onFechar: envoltorio.fechar()
        }
    }
}
