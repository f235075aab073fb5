/*
 * Pages a library or collection into a poster grid and runs the query again when its order, genre,
 * year or 4K filter changes. carregarMais decides whether a load may start, and carregar does the
 * reading. The pickers change one part of the query, then recarregar raises m_geracao and starts
 * from zero. A load still waiting for the server compares that number when it resumes and quits if
 * it is stale. The genre and year lists are fetched on first use and then kept.
 */
#include "features/library/LibraryScreen.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegacao.h"
#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/settings/LangPrefs.h"
#include "features/catalog/DialogoIdioma.h"
#include "features/library/tv/TvSearchScreen.h"
#include "features/tv/OpcoesTv.h"

namespace telvio {

QQuickItem* LibraryScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<LibraryScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> LibraryScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

LibraryScreenState::LibraryScreenState(QObject* parent) : EstadoTela(parent), m_modelo(new ModeloItens(this)) {}

void LibraryScreenState::iniciar(LibraryScreen argumentos)
{
    m_args = std::move(argumentos);
    // Collections get their own set of orders. It must be in place before the first load, which
    // looks up the current order in it.
    m_ordens = biblioteca::ordens(m_args.item.type == QStringLiteral("BoxSet"));
    emit mudou();
    carregarMais();
}

QString LibraryScreenState::contagem() const
{
    return biblioteca::contagem(m_so4k, m_modelo->count(), m_lidos, m_total, m_args.item.collectionType);
}

QString LibraryScreenState::rotuloGenero() const
{
    return (m_genero ? *m_genero : QStringLiteral("Gênero")) + QStringLiteral(" ▾");
}

QString LibraryScreenState::rotuloAno() const
{
    return (m_ano ? QString::number(*m_ano) : QStringLiteral("Ano")) + QStringLiteral(" ▾");
}

void LibraryScreenState::carregarMais()
{
    // Before the first page both counters are 0, so the "all read" test applies only once
    // something has been read; otherwise the first load would never start.
    if (m_carregando || m_parado || (m_lidos > 0 && m_lidos >= m_total) || !m_args.client)
        return;
    semEsperar(carregar());
}

QCoro::Task<void> LibraryScreenState::carregar()
{
    auto vivo = guardar(this);
    // recarregar lets a new load start while an older one is still waiting, so two can overlap.
    // Only the one whose number still matches may touch the state.
    const int g = m_geracao;
    const biblioteca::Ordem ordem = m_ordens.value(m_ordem);
    // The client outlives this load even if the screen goes.
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    const QString pai = m_args.item.id;
    m_carregando = true;
    emit mudou();
    int achados = 0;
    int pedidos = 0;
    bool parar = false;
    try {
        while (true) {
            const bool so4k = m_so4k;
            JellyfinClient::PaginaBiblioteca pagina =
                co_await cliente->libraryItemsFiltered(pai, ordem.descendente, m_genero, so4k ? biblioteca::pagina4k
                                                                                              : biblioteca::paginaNormal,
                                                       ordem.chave, m_lidos, m_ano);
            // The guard is tested first, because m_geracao belongs to the screen. A stale load
            // leaves m_carregando alone, since the flag now speaks for the newer load.
            if (!vivo || m_geracao != g)
                co_return;
            // The filter keeps exactly the titles whose card wears the 4K
            // badge, a title with a second copy on the server included.
            QList<JfItem> mantidos;
            for (const JfItem& item : pagina.itens)
                if (!so4k || item.tem4k())
                    mantidos.append(item);
            // Taken before the append, so `achados` counts the rows really added, after the model
            // has dropped repeated ids.
            const int antes = m_modelo->count();
            m_total = pagina.total;
            // Advances by what the page read, not by what the filter kept, as this is the next
            // start index. If 50 titles were read and 3 are in 4K, it grows by 50 and the grid by
            // at most 3.
            m_lidos += pagina.lidos;
            // A title split across pages stays where it was first shown:
            // the model keeps the first row of each id.
            m_modelo->definir(m_modelo->linhas() + mantidos);
            emit mudou();
            // Asking the same start index again would bring the same empty page.
            parar = pagina.lidos == 0;
            // A normal load ends after one page. With the 4K filter a page may add few rows or
            // none, so reading goes on until continuarBusca4k, the end of the list or an empty
            // page stops it.
            if (!so4k || parar || m_lidos >= m_total)
                break;
            achados += m_modelo->count() - antes;
            ++pedidos;
            if (!biblioteca::continuarBusca4k(achados, pedidos))
                break;
        }
    } catch (...) {
        // A failed page ends the load quietly: the grid keeps what it has,
        // and nothing asks again on its own.
        parar = true;
    }
    // Tested again because an exception from the request jumps past the check inside the loop.
    if (!vivo || m_geracao != g)
        co_return;
    m_parado = parar;
    m_carregando = false;
    emit mudou();
}

void LibraryScreenState::recarregar()
{
    // Makes a load in flight stale before the counters it would write to are reset.
    ++m_geracao;
    m_total = 0;
    m_lidos = 0;
    // The stale load quits without clearing this flag, and carregarMais would refuse to start
    // while it is set.
    m_carregando = false;
    m_parado = false;
    m_modelo->definir({});
    emit voltarAoTopo();
    // The load says it is loading before the view hears of the cleared list,
    // or the empty state would show for a moment on every reload.
    carregarMais();
    emit mudou();
}

void LibraryScreenState::limparFiltros()
{
    // With no filter set there is nothing to undo, so the grid keeps its pages and position. The
    // order isn't a filter and stays as chosen.
    if (!filtrando())
        return;
    m_genero.reset();
    m_ano.reset();
    m_so4k = false;
    recarregar();
}

void LibraryScreenState::alternar4k()
{
    m_so4k = !m_so4k;
    recarregar();
}

void LibraryScreenState::escolherOrdem()
{
    semEsperar(ordemPedida());
}

void LibraryScreenState::escolherGenero()
{
    semEsperar(generoPedido());
}

void LibraryScreenState::escolherAno()
{
    semEsperar(anoPedido());
}

QCoro::Task<void> LibraryScreenState::ordemPedida()
{
    Navegacao* de = navegacao();
    if (!de)
        co_return;
    auto vivo = guardar(this);
    QStringList rotulos;
    for (const biblioteca::Ordem& o : std::as_const(m_ordens))
        rotulos.append(o.rotulo);
    const std::optional<int> escolha = co_await mostrarOpcoesTv(*de, m_ordem, rotulos, QStringLiteral("Ordenar"), 2);
    // Picking the current order again, or closing the list without an answer, causes no reload.
    if (!vivo || !escolha || *escolha == m_ordem)
        co_return;
    m_ordem = *escolha;
    recarregar();
}

QCoro::Task<void> LibraryScreenState::generoPedido()
{
    auto vivo = guardar(this);
    // A failed request leaves this empty, so the next time the picker is opened it asks the server
    // again.
    if (!m_generos) {
        const std::shared_ptr<JellyfinClient> cliente = m_args.client;
        try {
            QStringList generos = co_await cliente->genresOf(m_args.item.id);
            if (!vivo)
                co_return;
            m_generos = std::move(generos);
        } catch (...) {
            if (vivo)
                HostAvisos::instancia().mostrar(avisoGeneros, HostAvisos::duracaoPadrao);
            co_return;
        }
    }
    Navegacao* de = navegacao();
    if (!de)
        co_return;
    const QStringList rotulos = QStringList{QStringLiteral("Todos")} + *m_generos;
    const int selecionado = m_genero ? int(rotulos.indexOf(*m_genero)) : 0;
    const std::optional<int> escolha = co_await mostrarOpcoesTv(*de, selecionado, rotulos, QStringLiteral("Gênero"), 2);
    if (!vivo || !escolha)
        co_return;
    const std::optional<QString> novo = *escolha == 0 ? std::nullopt : std::optional<QString>(rotulos.at(*escolha));
    if (novo == m_genero)
        co_return;
    m_genero = novo;
    recarregar();
}

QCoro::Task<void> LibraryScreenState::anoPedido()
{
    auto vivo = guardar(this);
    if (!m_anos) {
        const std::shared_ptr<JellyfinClient> cliente = m_args.client;
        QList<int> anos;
        try {
            anos = co_await cliente->yearsOf(m_args.item.id);
        } catch (...) {
            // The fallback years are kept in m_anos just like a real answer, so the server isn't
            // asked again, unlike after a failure with the genres.
            anos = biblioteca::anosPadrao(relogio().agora().date().year());
        }
        if (!vivo)
            co_return;
        m_anos = std::move(anos);
    }
    Navegacao* de = navegacao();
    if (!de)
        co_return;
    QStringList rotulos{QStringLiteral("Todos")};
    for (const int ano : std::as_const(*m_anos))
        rotulos.append(QString::number(ano));
    const int selecionado = m_ano ? int(m_anos->indexOf(*m_ano)) + 1 : 0;
    const std::optional<int> escolha = co_await mostrarOpcoesTv(*de, selecionado, rotulos, QStringLiteral("Ano"), 2);
    if (!vivo || !escolha)
        co_return;
    const std::optional<int> novo = *escolha == 0 ? std::nullopt : std::optional<int>(m_anos->value(*escolha - 1));
    if (novo == m_ano)
        co_return;
    m_ano = novo;
    recarregar();
}

void LibraryScreenState::abrirBusca()
{
    if (Navegacao* de = navegacao())
        semEsperar(TvSearchScreen{m_args.client}.abrirEm(*de));
}

void LibraryScreenState::idioma()
{
    Navegacao* de = navegacao();
    if (!de)
        return;
    const QString id = m_args.item.id;
    // Both callbacks capture the id by value and not the screen, so the dialog can call them
    // whether or not the screen still exists.
    CarregarIdioma carregar = [id]() -> QCoro::Task<std::optional<LangPref>> { co_return LangPrefs::forLibrary(id); };
    SalvarIdioma salvar = [id](std::optional<LangPref> escolha) -> QCoro::Task<void> {
        LangPrefs::setLibrary(id, escolha);
        co_return;
    };
    semEsperar(showLangPrefDialog(*de, std::move(carregar), std::move(salvar),
                                  QStringLiteral("Idioma padrão — ") + m_args.item.name));
}

} // namespace telvio
