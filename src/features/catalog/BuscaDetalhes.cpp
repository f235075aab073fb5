// The reads behind what a details layout shows beyond the page's own data:
// the series' target episode, the Atmos versions and the three extra rows.
// Each answers empty on failure, so a failure only leaves something out.

#include "features/catalog/DetalhesLogica.h"

#include "core/async/Guarda.h"

#include <algorithm>

namespace telvio {

// Finds the episode a series page should offer. The next-up request is started first and runs
// while the first episode is looked up, so the two waits overlap.
QCoro::Task<void> DetalhesLogica::buscarEpisodioAlvo(JfItem serie)
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> client = m_pai->client();
    QCoro::Task<std::optional<JfItem>> proximo = client->nextUpOf(serie.id);
    // A first episode already held for this series is reused, so a repeated call asks only for the
    // next one.
    if (!m_firstEp || m_firstEp->seriesId != serie.id) {
        std::optional<JfItem> primeiro = co_await buscarPrimeiroEp();
        if (!vivo)
            co_return;
        m_firstEp = primeiro;
    }
    std::optional<JfItem> resposta = co_await std::move(proximo);
    // The page may have closed or moved to another title during the wait, and this answer belongs
    // to `serie` alone.
    if (!vivo || !m_pai || !m_pai->item() || m_pai->item()->id != serie.id)
        co_return;
    m_nextUp = resposta;
    reconstruir();
    // The target is asked for only now, with both m_firstEp and m_nextUp in place.
    if (const std::optional<JfItem> alvo = alvoSerie())
        co_await buscarAtmos(alvo->id);
}

QCoro::Task<std::optional<JfItem>> DetalhesLogica::buscarPrimeiroEp()
{
    auto vivo = guardar(this);
    if (!m_pai || m_pai->seasons().isEmpty())
        co_return std::nullopt;
    const QList<JfItem>& temporadas = m_pai->seasons();
    // Season 0 is passed over, and a season without a number counts as 1. Seasons 0, 1, 2 give
    // season 1; if there is only season 0, the first in the list is used after all.
    const auto regular = std::find_if(temporadas.cbegin(), temporadas.cend(),
                                      [](const JfItem& t) { return t.indexNumber.value_or(1) > 0; });
    // A copy, since the page's season list can change while the episodes are awaited.
    const JfItem temporada = regular != temporadas.cend() ? *regular : temporadas.first();
    QList<JfItem> lista;
    // When the page already lists this very season, its episodes are used and no request is made.
    if (m_pai->season() && m_pai->season()->id == temporada.id && !m_pai->episodes().isEmpty()) {
        lista = m_pai->episodes();
    } else {
        try {
            lista = co_await m_pai->client()->episodes(m_pai->serieId(), temporada.id);
        } catch (...) {
            co_return std::nullopt;
        }
    }
    if (!vivo || !m_pai || lista.isEmpty())
        co_return std::nullopt;
    // The same episode can be listed in more than one quality. For episode 1 in 1080p, episode 1
    // in 4K and episode 2, a 4K wish returns the second entry; if no entry with the first one's
    // number matches the wish, the first entry is returned.
    const bool desejo = m_pai->quer4k();
    for (const JfItem& e : std::as_const(lista)) {
        if (e.indexNumber == lista.first().indexNumber && e.is4k() == desejo)
            co_return e;
    }
    co_return lista.first();
}

QCoro::Task<void> DetalhesLogica::buscarAtmos(QString itemId)
{
    // The id is noted before the wait, so a second call for the same item returns at once. If
    // another item is asked for meanwhile, m_atmosFor no longer matches and the older answer is
    // dropped.
    if (m_atmosFor == itemId || !m_pai)
        co_return;
    auto vivo = guardar(this);
    m_atmosFor = itemId;
    QSet<QString> ids = co_await m_pai->client()->atmosVersionIds(itemId);
    if (!vivo || m_atmosFor != itemId)
        co_return;
    m_atmosIds = ids;
    reconstruir();
}

// Fills the rows one after another, similar titles, then a cast member's, then the genre's,
// rebuilding after each so that a finished row need not wait for the next.
QCoro::Task<void> DetalhesLogica::carregarRecs(JfItem titulo)
{
    auto vivo = guardar(this);
    const std::shared_ptr<JellyfinClient> client = m_pai->client();
    // Both requests are under way before either is awaited. A failed library lookup leaves
    // `biblioteca` empty, and the recommendations are then asked for without it.
    QCoro::Task<std::optional<QString>> pedidoBiblioteca = client->libraryIdOf(titulo.id);
    QCoro::Task<QList<JfItem>> pedidoBibliotecas = client->views();
    std::optional<QString> biblioteca;
    try {
        biblioteca = co_await std::move(pedidoBiblioteca);
    } catch (...) {
    }
    if (!vivo)
        co_return;
    QString tituloRecs = titulo.isSeries() ? QStringLiteral("Séries semelhantes") : QStringLiteral("Títulos semelhantes");
    if (biblioteca) {
        QList<JfItem> bibliotecas;
        try {
            bibliotecas = co_await std::move(pedidoBibliotecas);
        } catch (...) {
        }
        if (!vivo)
            co_return;
        for (const JfItem& b : std::as_const(bibliotecas)) {
            if (b.id == *biblioteca && b.name.toLower().contains(QLatin1String("anime")))
                tituloRecs = QStringLiteral("Animes semelhantes");
        }
    }
    QSet<QString> excluidos{titulo.id};
    for (const JfItem& v : std::as_const(titulo.versions))
        excluidos.insert(v.id);
    // Taken before the similar titles are added: the person row leaves out only this title and its
    // versions, while the genre row also leaves out what the rows before it show.
    const QSet<QString> proprios = excluidos;

    QList<JfItem> semelhantes = co_await client->recommended(titulo, biblioteca);
    if (!vivo)
        co_return;
    m_recsTitle = tituloRecs;
    m_recs.definir(semelhantes);
    for (const JfItem& r : std::as_const(semelhantes))
        excluidos.insert(r.id);
    reconstruir();

    const QList<JfPerson> quatro = titulo.cast.mid(0, 4);
    // The requests for up to four cast members run side by side and are awaited in cast order, so
    // respostas[i] belongs to quatro[i].
    std::vector<QCoro::Task<QList<JfItem>>> pedidos;
    for (const JfPerson& p : quatro)
        pedidos.push_back(client->itemsByPerson(p.id, titulo.id));
    QList<QList<JfItem>> respostas;
    for (auto& pedido : pedidos) {
        QList<JfItem> r = co_await std::move(pedido);
        respostas.append(r);
    }
    if (!vivo)
        co_return;
    for (int i = 0; i < quatro.size(); ++i) {
        QList<JfItem> restantes;
        for (const JfItem& t : std::as_const(respostas[i])) {
            if (!proprios.contains(t.id))
                restantes.append(t);
        }
        // The first person with at least four titles left gets the row. If the first has 3 and the
        // second 6, the second is shown; if nobody reaches four, the row is not set.
        if (restantes.size() >= 4) {
            m_personName = quatro[i].name;
            m_personTitles.definir(restantes);
            for (const JfItem& t : std::as_const(restantes))
                excluidos.insert(t.id);
            reconstruir();
            break;
        }
    }

    if (titulo.genres.isEmpty())
        co_return;
    const QString genero = titulo.genres.first();
    QList<JfItem> doGenero = co_await client->itemsByGenre(
        genero, QStringList(excluidos.cbegin(), excluidos.cend()), biblioteca,
        titulo.isSeries() ? QStringLiteral("Series") : QStringLiteral("Movie"));
    if (!vivo)
        co_return;
    m_genre = genero;
    m_genreTitles.definir(doGenero);
    reconstruir();
}

} // namespace telvio
