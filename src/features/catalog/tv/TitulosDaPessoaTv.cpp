/*
 * Turns a cast member into the arguments of the shared person page; the portrait's address is
 * worked out here and left empty without a client or an image tag.
 */
#include "features/catalog/tv/TitulosDaPessoaTv.h"

#include "app/navegacao/Navegacao.h"

namespace telvio {

QQuickItem* TitulosDaPessoaTv::criar(const Navegacao& de) const
{
    QString imagem = client && pessoa.primaryImageTag ? client->personImageUrl(pessoa) : QString();
    return criarTelaCom<TitulosDaPessoaState>(de, nomeTela,
                                              PessoaDoCatalogo{client, pessoa.id, pessoa.name, std::move(imagem), limite});
}

QCoro::Task<QVariant> TitulosDaPessoaTv::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

} // namespace telvio
