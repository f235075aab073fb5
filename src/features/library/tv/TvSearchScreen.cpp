/*
 * Runs the TV search page, from typed text to grouped results. Edits from the keys go through
 * definir(), which cuts the text and has agendar() start a short wait; when it ends, buscar() asks
 * the server and fills the models. m_geracao numbers the searches, so one overtaken during a wait
 * stops without changing the page. Recent searches are kept in memory and in the preferences, and
 * the "Em alta" titles loaded at the start also serve as the last source of suggestions.
 */
#include "features/library/tv/TvSearchScreen.h"

#include "core/async/Guarda.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/settings/Preferencias.h"
#include "features/library/RegrasBusca.h"
#include "features/library/TextoBusca.h"
#include "features/library/tv/TvPessoaScreen.h"

#include <QPointer>

namespace telvio {

QQuickItem* TvSearchScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<TvSearchScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> TvSearchScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

TvSearchScreenState::TvSearchScreenState(QObject* parent)
    : EstadoTela(parent), m_filmes(new ModeloItens(this)), m_series(new ModeloItens(this)),
      m_pessoas(new ModeloItens(this)), m_titulosPessoa(new ModeloItens(this)), m_sugeridos(new ModeloItens(this)),
      m_emAltaModelo(new ModeloItens(this))
{
}

TvSearchScreenState::~TvSearchScreenState() = default;

void TvSearchScreenState::iniciar(TvSearchScreen argumentos)
{
    m_args = std::move(argumentos);
    m_recentes = Preferencias::lista(chaveRecentes);
    emit mudou();
    if (m_args.client)
        semEsperar(carregarEmAlta());
}

QCoro::Task<void> TvSearchScreenState::carregarEmAlta()
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    QList<JfItem> lista;
    try {
        lista = co_await cliente->trending();
    } catch (...) {
        // The hint stands in for the titles, and suggestions have no fallback.
    }
    if (!vivo)
        co_return;
    // Set after a failure too, with an empty list, so the page does not go on waiting.
    m_emAltaCarregado = true;
    m_emAltaModelo->definir(std::move(lista));
    emit mudou();
}

bool TvSearchScreenState::nada() const
{
    // Suggestions and "Em alta" titles do not count as results here.
    return m_filmes->rowCount() == 0 && m_series->rowCount() == 0 && m_pessoas->rowCount() == 0
           && m_titulosPessoa->rowCount() == 0;
}

int TvSearchScreenState::secoes() const
{
    return int(m_filmes->rowCount() > 0) + int(m_series->rowCount() > 0) + int(m_pessoas->rowCount() > 0)
           + int(m_titulosPessoa->rowCount() > 0);
}

void TvSearchScreenState::definir(const QString& texto)
{
    const QString novo = busca::cortar(texto);
    if (novo == m_texto) {
        // A field that took a character past the limit is given the cut
        // text back, so it never holds more than the search does.
        if (novo != texto)
            emit textoMudou();
        return;
    }
    m_texto = novo;
    emit textoMudou();
    agendar();
}

void TvSearchScreenState::agendar()
{
    // Dropping the pending alarm restarts the wait on each change, so typing "mat" quickly
    // searches once, not three times.
    m_espera.reset();
    const QString termo = m_texto.trimmed();
    if (!termo.isEmpty()) {
        m_espera = alarmeUnico(espera);
        connect(m_espera.get(), &Alarme::disparou, this, [this, termo] { semEsperar(buscar(termo)); });
        return;
    }
    // With the text empty no new search follows, so the number is raised here to make a running
    // one stale. That run will then not clear m_carregando, which is why it is cleared here.
    ++m_geracao;
    // The models keep their old rows, but without this term salvarTermoMostrado() has nothing to
    // save.
    m_termoBuscado.reset();
    m_carregando = false;
    emit mudou();
}

void TvSearchScreenState::tecla(const QString& caractere)
{
    definir(m_texto + caractere);
}

void TvSearchScreenState::espaco()
{
    // A blank at the start or after another blank is ignored.
    if (const std::optional<QString> novo = busca::comEspaco(m_texto))
        definir(*novo);
}

void TvSearchScreenState::apagar()
{
    if (!m_texto.isEmpty())
        definir(busca::semUltimo(m_texto));
}

void TvSearchScreenState::limpar()
{
    definir(QString());
}

QCoro::Task<void> TvSearchScreenState::buscar(QString termo)
{
    const std::shared_ptr<JellyfinClient> cliente = m_args.client;
    if (!cliente)
        co_return;
    const int g = ++m_geracao;
    m_carregando = true;
    emit mudou();
    const QPointer<TvSearchScreenState> eu(this);
    // Also false once the page is gone, so after each wait this is checked before any member is
    // used.
    const busca::Vigente vigente = [eu, g] { return eu && eu->m_geracao == g; };

    // Both requests are on their way before either is awaited.
    QCoro::Task<QList<JfItem>> pedidoTitulos = cliente->searchTitles(termo);
    std::optional<QCoro::Task<QList<JfItem>>> pedidoPessoas;
    // Shorter terms search titles only.
    if (termo.size() >= 3)
        pedidoPessoas.emplace(cliente->searchPeople(termo));

    bool falhou = false;
    QList<JfItem> titulos;
    try {
        titulos = co_await std::move(pedidoTitulos);
    } catch (...) {
        // The failure is only noted, so people who were found can still be shown.
        falhou = true;
    }
    const QList<JfItem> ordenados = busca::ordenar(titulos, termo);
    QList<JfItem> pessoas;
    if (pedidoPessoas) {
        try {
            pessoas = co_await std::move(*pedidoPessoas);
        } catch (...) {
            // No people, the titles still show.
        }
    }
    // A stale run leaves m_carregando alone, as it now belongs to the newer search or was cleared
    // with the text.
    if (!vigente())
        co_return;

    std::optional<JfItem> pessoa = busca::pessoaEscolhida(pessoas, ordenados, termo);
    QList<JfItem> extras;
    if (pessoa) {
        const QList<JfItem> daPessoa = co_await cliente->itemsByPerson(pessoa->id, std::nullopt, 16);
        if (!vigente())
            co_return;
        extras = busca::titulosExtras(daPessoa, ordenados);
    }

    QList<JfItem> sugeridos;
    // Suggestions are for a search that truly found nothing; after a failed title request an empty
    // list does not prove that.
    if (ordenados.isEmpty() && pessoas.isEmpty() && !falhou) {
        busca::BuscaTitulos buscarTitulos = [cliente](QString t, int limite) { return cliente->searchTitles(t, limite); };
        // The list is read when sugestoes() needs it, not now, so "Em alta" titles that arrive
        // during the search are still used.
        busca::EmAlta emAlta = [eu] { return eu ? eu->m_emAltaModelo->linhas() : QList<JfItem>(); };
        const std::optional<QList<JfItem>> achadas =
            co_await busca::sugestoes(termo, std::move(buscarTitulos), vigente, std::move(emAlta));
        if (!achadas || !vigente())
            co_return;
        sugeridos = *achadas;
    }

    QList<JfItem> filmes;
    QList<JfItem> series;
    // Anything that is not a series goes with the films.
    for (const JfItem& t : ordenados)
        (t.type == QStringLiteral("Series") ? series : filmes).append(t);
    // No wait follows from here on, so the new results replace the old ones together and the page
    // never mixes two searches. Until then the earlier results stay in the models.
    m_termoBuscado = termo;
    m_carregando = false;
    m_falhou = falhou;
    m_filmes->definir(std::move(filmes));
    m_series->definir(std::move(series));
    m_pessoas->definir(std::move(pessoas));
    // A person with no further titles is not kept. This must come before extras is moved into its
    // model on the next line.
    m_pessoa = extras.isEmpty() ? std::nullopt : std::move(pessoa);
    m_titulosPessoa->definir(std::move(extras));
    m_sugeridos->definir(std::move(sugeridos));
    emit mudou();
}

void TvSearchScreenState::salvarTermoMostrado()
{
    // Saves the term the results belong to, which may differ from the text if the user has typed
    // on since.
    if (m_termoBuscado && !nada())
        salvarRecente(*m_termoBuscado);
}

void TvSearchScreenState::salvarRecente(const QString& termo)
{
    const std::optional<QStringList> nova = busca::recentesCom(m_recentes, termo);
    if (!nova)
        return;
    m_recentes = *nova;
    emit mudou();
    Preferencias::definirLista(chaveRecentes, m_recentes);
}

void TvSearchScreenState::limparRecentes()
{
    m_recentes.clear();
    emit mudou();
    Preferencias::remover(chaveRecentes);
}

void TvSearchScreenState::abrirTecladoSistema()
{
    if (Navegacao* de = navegacao())
        semEsperar(de->abrirDialogo(QStringLiteral("dialogoTeclado"),
                                    {{QStringLiteral("texto"), m_texto}, {QStringLiteral("alvo"), QVariant::fromValue<QObject*>(this)}}));
}

void TvSearchScreenState::abrirPessoa(const QVariant& pessoa)
{
    // The text is saved even if the page cannot be opened; recentesCom() trims it and refuses one
    // that is too short.
    salvarRecente(m_texto);
    Navegacao* de = navegacao();
    if (!de || !pessoa.canConvert<JfItem>())
        return;
    semEsperar(TvPessoaScreen{m_args.client, pessoa.value<JfItem>()}.abrirEm(*de));
}

QString TvSearchScreenState::imagemPessoa(const QVariant& pessoa) const
{
    if (!m_args.client || !pessoa.canConvert<JfItem>())
        return {};
    const JfItem p = pessoa.value<JfItem>();
    // Without a primary image tag the address is empty, so no image is requested.
    return p.primaryTag ? m_args.client->imageUrl(p, 200) : QString();
}

} // namespace telvio
