#include "features/home/AcoesHome.h"

#include "app/navegacao/Navegacao.h"
#include "core/jellyfin/JellyfinClient.h"

namespace telvio {

// These screens are opened by name until their openers take the client and
// the library as arguments.

QCoro::Task<QVariant> abrirBuscaTela(Navegacao& de, std::shared_ptr<JellyfinClient>)
{
    return de.abrir(de.criarTela(u"tvSearchScreen"));
}

QCoro::Task<QVariant> abrirMinhaListaTela(Navegacao& de, std::shared_ptr<JellyfinClient>)
{
    return de.abrir(de.criarTela(u"minhaListaScreen"));
}

QCoro::Task<QVariant> abrirBibliotecaTela(Navegacao& de, std::shared_ptr<JellyfinClient>, JfItem)
{
    return de.abrir(de.criarTela(u"libraryScreen"));
}

QCoro::Task<QVariant> abrirDownloadsTela(Navegacao& de, std::shared_ptr<JellyfinClient>)
{
    return de.abrir(de.criarTela(u"downloadsScreen"));
}

QCoro::Task<QVariant> abrirContaTela(Navegacao& de)
{
    return de.abrir(de.criarTela(u"accountScreen"));
}

QCoro::Task<QVariant> substituirPorEscolhaDePerfil(Navegacao& de)
{
    return de.substituirPor(de.criarTela(u"profilePickerScreen"));
}

QCoro::Task<QVariant> substituirPorAtivacao(Navegacao& de)
{
    return de.substituirPor(de.criarTela(u"ativarScreen"));
}

} // namespace telvio
