#include "features/home/AcoesHome.h"

#include "app/navegacao/Navegacao.h"
#include "core/jellyfin/JellyfinClient.h"
#include "features/auth/AccountScreen.h"
#include "features/auth/AtivarScreen.h"
#include "features/auth/ProfilePickerScreen.h"
#include "features/library/DownloadsScreen.h"
#include "features/library/LibraryScreen.h"
#include "features/library/MinhaListaScreen.h"
#include "features/library/TvSearchScreen.h"

namespace telvio {

QCoro::Task<QVariant> abrirBuscaTela(Navegacao& de, std::shared_ptr<JellyfinClient> client)
{
    return TvSearchScreen{std::move(client)}.abrirEm(de);
}

QCoro::Task<QVariant> abrirMinhaListaTela(Navegacao& de, std::shared_ptr<JellyfinClient> client)
{
    return MinhaListaScreen{std::move(client)}.abrirEm(de);
}

QCoro::Task<QVariant> abrirBibliotecaTela(Navegacao& de, std::shared_ptr<JellyfinClient> client, JfItem biblioteca)
{
    return LibraryScreen{std::move(client), std::move(biblioteca)}.abrirEm(de);
}

QCoro::Task<QVariant> abrirDownloadsTela(Navegacao& de, std::shared_ptr<JellyfinClient> client)
{
    return DownloadsScreen{std::move(client)}.abrirEm(de);
}

QCoro::Task<QVariant> abrirContaTela(Navegacao& de)
{
    return AccountScreen{}.abrirEm(de);
}

QCoro::Task<QVariant> substituirPorEscolhaDePerfil(Navegacao& de)
{
    return de.substituirPor(ProfilePickerScreen{}.criar(de));
}

QCoro::Task<QVariant> substituirPorAtivacao(Navegacao& de)
{
    return de.substituirPor(AtivarScreen{}.criar(de));
}

} // namespace telvio
