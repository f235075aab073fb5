/*
 * Opens a person's page by passing the client, the person's id and name, and the title limit to
 * the shared TitulosDaPessoaState.
 */
#include "features/library/tv/TvPessoaScreen.h"

#include "app/navegacao/Navegacao.h"
#include "features/catalog/TitulosDaPessoa.h"

namespace telvio {

QQuickItem* TvPessoaScreen::criar(const Navegacao& de) const
{
    // This page shows no portrait.
    return criarTelaCom<TitulosDaPessoaState>(de, nomeTela, PessoaDoCatalogo{client, pessoa.id, pessoa.name, {}, limite});
}

QCoro::Task<QVariant> TvPessoaScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

} // namespace telvio
