import QtQuick
import Telvio
import Telvio.Auth
import Telvio.Catalog
import Telvio.Home
import Telvio.Library
import Telvio.Player
import Telvio.Tv
import Telvio.App

// Every screen and dialog that opens as a page, and every view a TV dialog or
// side panel holds, by the name its opener asks for. A new one adds one line here.
RaizTelas {
    readonly property Component startGate: Component { StartGate {} }
    readonly property Component updateScreen: Component { UpdateScreen {} }
    readonly property Component playerScreen: Component { PlayerScreen {} }
    readonly property Component tvPlayerScreen: Component { TvPlayerScreen {} }
    readonly property Component detailsScreen: Component { DetailsScreen {} }
    readonly property Component titulosDaPessoaTv: Component { TitulosDaPessoaTv {} }
    readonly property Component painelLateralTv: Component { PainelConteudo {} }
    readonly property Component painelOpcoes: Component { PainelOpcoes {} }
    readonly property Component dialogoTv: Component { JanelaDialogoTv {} }
    readonly property Component dialogoOpcoesTv: Component { DialogoOpcoesTv {} }
    readonly property Component painelInfoMidia: Component { PainelInfoMidia {} }
    readonly property Component dialogoConfiguracoes: Component { DialogoConfiguracoes {} }
    readonly property Component dialogoAviso: Component { DialogoAviso {} }
    readonly property Component dialogoAvisoTv: Component { DialogoAvisoTv {} }
    readonly property Component dialogoOrdem: Component { DialogoOrdem {} }
    readonly property Component dialogoSair: Component { DialogoSair {} }
    readonly property Component painelOrdemTv: Component { PainelOrdemTv {} }
    readonly property Component dialogoNomePerfil: Component { DialogoNomePerfil {} }
    readonly property Component dialogoRemoverPerfil: Component { DialogoRemoverPerfil {} }
    readonly property Component dialogoExcluir: Component { DialogoExcluir {} }
    readonly property Component dialogoTeclado: Component { DialogoTeclado {} }
    readonly property Component homeScreen: Component { HomeScreen {} }
    readonly property Component tvSettingsScreen: Component { TvSettingsScreen {} }
    readonly property Component ativarScreen: Component { AtivarScreen {} }
    readonly property Component loginScreen: Component { LoginScreen {} }
    readonly property Component profilePickerScreen: Component { ProfilePickerScreen {} }
    readonly property Component accountScreen: Component { AccountScreen {} }
    readonly property Component dialogoPainel: Component { DialogoPainel {} }
    readonly property Component libraryScreen: Component { LibraryScreen {} }
    readonly property Component minhaListaScreen: Component { MinhaListaScreen {} }
    readonly property Component tvSearchScreen: Component { TvSearchScreen {} }
    readonly property Component tvPessoaScreen: Component { TvPessoaScreen {} }
    readonly property Component downloadsScreen: Component { DownloadsScreen {} }
}
