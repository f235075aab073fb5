/*
 * Opens a person's titles page and runs its state: abrirEm hands the screen built by criar to the
 * navigation, while iniciar keeps the arguments and starts the request whose answer fills the
 * model.
 */
#include "features/catalog/TitulosDaPessoaTv.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"

#include <algorithm>
#include <cmath>

namespace telvio {

QQuickItem* TitulosDaPessoaTv::criar(const Navegacao& de) const
{
    return criarTelaCom<TitulosDaPessoaState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> TitulosDaPessoaTv::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

void TitulosDaPessoaState::iniciar(TitulosDaPessoaTv argumentos)
{
    m_args = std::move(argumentos);
    emit mudou();
    semEsperar(carregar());
}

QString TitulosDaPessoaState::imagem() const
{
    return m_args.client && m_args.pessoa.primaryImageTag ? m_args.client->personImageUrl(m_args.pessoa) : QString();
}

int TitulosDaPessoaState::colunas(double largura)
{
    return std::clamp(int(std::floor((largura + 14) / 119)), 3, 12);
}

void TitulosDaPessoaState::fechar()
{
    if (navegacao())
        navegacao()->fechar();
}

QCoro::Task<void> TitulosDaPessoaState::carregar()
{
    // Taken before the wait, since the page can be destroyed while the request runs and its
    // members must not be touched after that. The local client pointer keeps the client alive for
    // the same time.
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> client = m_args.client;
    QList<JfItem> titulos = co_await client->itemsByPerson(m_args.pessoa.id, std::nullopt, TitulosDaPessoaTv::limite);
    if (!vivo)
        co_return;
    m_itens.definir(titulos);
    m_carregado = true;
    emit mudou();
}

} // namespace telvio
