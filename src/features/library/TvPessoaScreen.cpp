/*
 * Opens a person's page and fills it with one request for that person's titles. iniciar() stores
 * the arguments and starts carregar(), which fills the model and then signals the page.
 */
#include "features/library/TvPessoaScreen.h"

#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"

namespace telvio {

QQuickItem* TvPessoaScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<TvPessoaScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> TvPessoaScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

TvPessoaScreenState::TvPessoaScreenState(QObject* parent) : EstadoTela(parent), m_titulos(new ModeloItens(this)) {}

void TvPessoaScreenState::iniciar(TvPessoaScreen argumentos)
{
    m_args = std::move(argumentos);
    emit mudou();
    if (m_args.client)
        semEsperar(carregar());
}

QString TvPessoaScreenState::linha() const
{
    if (!m_carregado)
        return QStringLiteral("Filmes e séries");
    const int n = m_titulos->rowCount();
    return QString::number(n) + (n == 1 ? QStringLiteral(" título") : QStringLiteral(" títulos"))
           + QStringLiteral(" no catálogo");
}

QCoro::Task<void> TvPessoaScreenState::carregar()
{
    // The guard is taken before the wait, because the page may be closed meanwhile; no member may
    // be touched until it has been checked.
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    QList<JfItem> titulos = co_await cliente->itemsByPerson(m_args.pessoa.id, std::nullopt, limite);
    if (!vivo)
        co_return;
    // The model is filled before mudou is emitted, since linha() counts its rows.
    m_titulos->definir(std::move(titulos));
    m_carregado = true;
    emit mudou();
}

} // namespace telvio
