import Telvio.App

// Every screen and dialog that opens as a page, and every view a TV dialog or
// side panel holds, by the name its opener asks for: its type, qualified by
// its module. The registry makes each one's component when it is first asked
// for. A new one adds one line here.
RaizTelas {
    readonly property string startGate: "Telvio.App.StartGate"
    readonly property string updateScreen: "Telvio.App.UpdateScreen"
    readonly property string playerScreen: "Telvio.Player.PlayerScreen"
    readonly property string tvPlayerScreen: "Telvio.Player.TvPlayerScreen"
    readonly property string detailsScreen: "Telvio.Catalog.DetailsScreen"
    readonly property string titulosDaPessoaTv: "Telvio.Catalog.TitulosDaPessoaTv"
    readonly property string painelLateralTv: "Telvio.PainelConteudo"
    readonly property string painelOpcoes: "Telvio.PainelOpcoes"
    readonly property string dialogoTv: "Telvio.JanelaDialogoTv"
    readonly property string dialogoOpcoesTv: "Telvio.Tv.DialogoOpcoesTv"
    readonly property string painelInfoMidia: "Telvio.Catalog.PainelInfoMidia"
    readonly property string dialogoConfiguracoes: "Telvio.Home.DialogoConfiguracoes"
    readonly property string dialogoAviso: "Telvio.Home.DialogoAviso"
    readonly property string dialogoAvisoTv: "Telvio.Home.DialogoAvisoTv"
    readonly property string dialogoOrdem: "Telvio.Home.DialogoOrdem"
    readonly property string dialogoSair: "Telvio.Home.DialogoSair"
    readonly property string painelOrdemTv: "Telvio.Home.PainelOrdemTv"
    readonly property string dialogoNomePerfil: "Telvio.Auth.DialogoNomePerfil"
    readonly property string dialogoRemoverPerfil: "Telvio.Auth.DialogoRemoverPerfil"
    readonly property string dialogoExcluir: "Telvio.Library.DialogoExcluir"
    readonly property string dialogoTeclado: "Telvio.Library.DialogoTeclado"
    readonly property string homeScreen: "Telvio.Home.HomeScreen"
    readonly property string tvSettingsScreen: "Telvio.Home.TvSettingsScreen"
    readonly property string ativarScreen: "Telvio.Auth.AtivarScreen"
    readonly property string loginScreen: "Telvio.Auth.LoginScreen"
    readonly property string profilePickerScreen: "Telvio.Auth.ProfilePickerScreen"
    readonly property string accountScreen: "Telvio.Auth.AccountScreen"
    readonly property string dialogoPainel: "Telvio.Auth.DialogoPainel"
    readonly property string libraryScreen: "Telvio.Library.LibraryScreen"
    readonly property string minhaListaScreen: "Telvio.Library.MinhaListaScreen"
    readonly property string tvSearchScreen: "Telvio.Library.TvSearchScreen"
    readonly property string tvPessoaScreen: "Telvio.Library.TvPessoaScreen"
    readonly property string downloadsScreen: "Telvio.Library.DownloadsScreen"
}
