/*
 * Fills a person page in two steps: iniciar stores the person and announces it, so name and
 * portrait can show at once, then carregar waits for the titles, puts them in the model and
 * announces again.
 */
#include "features/catalog/TitulosDaPessoa.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"

#include <algorithm>
#include <cmath>

namespace telvio {

void TitulosDaPessoaState::iniciar(PessoaDoCatalogo pessoa)
{
    m_pessoa = std::move(pessoa);
    emit mudou();
    if (m_pessoa.client)
        semEsperar(carregar());
}

QString TitulosDaPessoaState::linha() const
{
    if (!m_carregado)
        return QStringLiteral("Filmes e séries");
    const int n = m_itens.count();
    return QString::number(n) + (n == 1 ? QStringLiteral(" título") : QStringLiteral(" títulos"))
           + QStringLiteral(" no catálogo");
}

int TitulosDaPessoaState::colunas(double largura)
{
    // A cell is 105 wide plus a gap of 14, and the last cell needs no gap: a width of 700 gives
    // 714 / 119 = 6 columns.
    return std::clamp(int(std::floor((largura + 14) / 119)), 3, 12);
}

void TitulosDaPessoaState::fechar()
{
    if (navegacao())
        navegacao()->fechar();
}

QCoro::Task<void> TitulosDaPessoaState::carregar()
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> client = m_pessoa.client;
    QList<JfItem> titulos = co_await client->itemsByPerson(m_pessoa.id, std::nullopt, m_pessoa.limite);
    if (!vivo)
        co_return;
    m_itens.definir(std::move(titulos));
    m_carregado = true;
    emit mudou();
}

} // namespace telvio
