import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Home
import Telvio.Player
import Telvio.Tv

// Every screen that opens as a page, by the name its opener asks for. A new
// screen adds one line here.
QtObject {
    readonly property Component startGate: Component { StartGate {} }
    readonly property Component playerScreen: Component { PlayerScreen {} }
    readonly property Component detailsScreen: Component { DetailsScreen {} }
    readonly property Component painelLateralTv: Component { PainelConteudo {} }
    readonly property Component painelOpcoes: Component { PainelOpcoes {} }
    readonly property Component dialogoTv: Component { JanelaDialogoTv {} }
    readonly property Component dialogoOpcoesTv: Component { DialogoOpcoesTv {} }
    readonly property Component painelInfoMidia: Component { PainelInfoMidia {} }
    readonly property Component homeScreen: Component { HomeScreen {} }
    readonly property Component tvSettingsScreen: Component { TvSettingsScreen {} }
}
