// Search, people, titles of a person or a genre, trending titles and
// recommendations.
#include "core/jellyfin/CatalogoInterno.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace telvio {

using namespace detail::catalogo;
using detail::Estado;

namespace {

// This path is one that getRaw puts in the batch queue while batching is on, so the reads built on
// it can share an exchange with others queued at the same time.
QString itensDe(const MediaSession& session)
{
    return doUsuario(session) + QStringLiteral("/Items");
}

// A read whose failure counts as no items.
QCoro::Task<QList<JfItem>> ouVazia(QCoro::Task<QJsonObject> leitura)
{
    // The try covers the parsing as well as the request: itens demands an "Items" array, so a
    // reply of another shape also ends as an empty list.
    try {
        co_return itens(co_await std::move(leitura));
    } catch (...) {
        co_return QList<JfItem>{};
    }
}

// Ranks a candidate against the title: 3 points per shared genre, 2 for coming from the server's
// similar list, a quarter of the rating, minus an eighth of a point per year between them. Two
// shared genres, similar, rated 8.0 and 4 years apart give 6 + 2 + 2 - 0.5 = 9.5.
double nota(const JfItem& titulo, const JfItem& candidato, bool similar)
{
    const auto g = std::count_if(candidato.genres.begin(), candidato.genres.end(),
                                 [&](const QString& genero) { return titulo.genres.contains(genero); });
    // An unrated candidate counts as 6.0 and so gets 1.5 points, which keeps it in the ranking
    // instead of sinking it.
    const double r = candidato.communityRating.value_or(6.0);
    // The distance has no sign, so older and newer candidates lose the same. If either year is
    // unknown it counts as ten years, a loss of 1.25.
    const double d = titulo.productionYear && candidato.productionYear
        ? std::abs(*titulo.productionYear - *candidato.productionYear)
        : 10.0;
    return 3.0 * double(g) + (similar ? 2.0 : 0.0) + r / 4.0 - d / 8.0;
}

} // namespace

// A failed read reaches the caller as an exception, unlike in itemsByPerson and itemsByGenre.
// Copies are merged after the server has applied the limit, so fewer titles than the limit may
// come back even when more exist.
QCoro::Task<QList<JfItem>> JellyfinClient::searchTitles(QString text, int limit)
{
    // The coroutine holds the state through its own shared pointer and does not touch the client
    // after suspending, so the client may be destroyed while the read is pending.
    Estado estado = m_estado;
    const net::Consulta query{{QStringLiteral("recursive"), QStringLiteral("true")},
                              {QStringLiteral("includeItemTypes"), QStringLiteral("Movie,Series")},
                              {QStringLiteral("searchTerm"), text},
                              {QStringLiteral("limit"), QString::number(limit)},
                              {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")},
                              {QStringLiteral("fields"), camposGrade}};
    co_return itens(co_await detail::getJson(estado, itensDe(estado->session), query, std::nullopt));
}

QCoro::Task<QList<JfItem>> JellyfinClient::searchPeople(QString text)
{
    Estado estado = m_estado;
    // Empty means the first read failed. A successful reply with nobody in it sets an empty list,
    // and the second read is then skipped.
    std::optional<QList<JfItem>> achadas;
    try {
        const net::Consulta query{{QStringLiteral("searchTerm"), text},
                                  {QStringLiteral("limit"), QStringLiteral("8")},
                                  {QStringLiteral("userId"), estado->session.userId},
                                  {QStringLiteral("enableImages"), QStringLiteral("true")}};
        achadas = parseItems(co_await detail::getJson(estado, QStringLiteral("/Persons"), query, std::nullopt));
    } catch (...) {
        // Servers without the people endpoint still find people among the items.
    }
    // The second read stands outside the handler because C++ does not allow co_await inside a
    // catch block. Nothing catches its failure, so the caller sees it.
    if (!achadas) {
        const net::Consulta query{{QStringLiteral("recursive"), QStringLiteral("true")},
                                  {QStringLiteral("includeItemTypes"), QStringLiteral("Person")},
                                  {QStringLiteral("searchTerm"), text},
                                  {QStringLiteral("limit"), QStringLiteral("8")}};
        achadas = parseItems(co_await detail::getJson(estado, itensDe(estado->session), query, std::nullopt));
    }
    // People with a primaryTag move to the front. The partition is stable, so the server's order
    // survives within both groups.
    std::stable_partition(achadas->begin(), achadas->end(), [](const JfItem& p) { return p.primaryTag.has_value(); });
    co_return *achadas;
}

// Any failure gives an empty list, so the caller cannot tell it from a person without titles.
QCoro::Task<QList<JfItem>> JellyfinClient::itemsByPerson(QString personId, std::optional<QString> excludeId, int limit)
{
    Estado estado = m_estado;
    try {
        const net::Consulta query{{QStringLiteral("recursive"), QStringLiteral("true")},
                                  {QStringLiteral("personIds"), personId},
                                  {QStringLiteral("includeItemTypes"), QStringLiteral("Movie,Series")},
                                  {QStringLiteral("sortBy"), QStringLiteral("CommunityRating,SortName")},
                                  {QStringLiteral("sortOrder"), QStringLiteral("Descending")},
                                  {QStringLiteral("limit"), QString::number(limit + 5)},
                                  {QStringLiteral("fields"), camposGrade}};
        QList<JfItem> lista = itens(co_await detail::getJson(estado, itensDe(estado->session), query, std::nullopt));
        if (excludeId)
            lista.removeIf([&](const JfItem& i) { return i.id == *excludeId; });
        // mid reads a negative length as "up to the end", so a negative limit is raised to 0 and
        // gives an empty list.
        co_return lista.mid(0, std::max(limit, 0));
    } catch (...) {
        co_return QList<JfItem>{};
    }
}

QCoro::Task<QList<JfItem>> JellyfinClient::itemsByGenre(QString genre, QStringList excludedIds,
                                                         std::optional<QString> libraryId, QString itemTypes)
{
    Estado estado = m_estado;
    try {
        net::Consulta query{{QStringLiteral("recursive"), QStringLiteral("true")},
                            {QStringLiteral("genres"), genre},
                            {QStringLiteral("includeItemTypes"), itemTypes}};
        // Without a library the parentId key is left out altogether, and the search covers all of
        // the user's items.
        if (libraryId)
            query.append({QStringLiteral("parentId"), *libraryId});
        query.append({QStringLiteral("sortBy"), QStringLiteral("CommunityRating,SortName")});
        query.append({QStringLiteral("sortOrder"), QStringLiteral("Descending")});
        // The request grows with the exclusions so that 20 can still remain: with 4 excluded it
        // asks for 29, and removing those 4 leaves 25, five more than needed to absorb merged
        // copies.
        query.append({QStringLiteral("limit"), QString::number(excludedIds.size() + 25)});
        query.append({QStringLiteral("fields"), camposGrade});
        QList<JfItem> lista = itens(co_await detail::getJson(estado, itensDe(estado->session), query, std::nullopt));
        lista.removeIf([&](const JfItem& i) { return excludedIds.contains(i.id); });
        co_return lista.mid(0, 20);
    } catch (...) {
        co_return QList<JfItem>{};
    }
}

// Prefers the first collection whose name contains "em alta" in any letter case, and otherwise
// queries by rating. Failures while reading collections are swallowed, but a failure of the final
// query reaches the caller.
QCoro::Task<QList<JfItem>> JellyfinClient::trending()
{
    Estado estado = m_estado;
    try {
        const QList<JfItem> todas = co_await colecoes(estado);
        const auto emAlta = std::find_if(todas.begin(), todas.end(), [](const JfItem& c) {
            return c.name.toLower().contains(QLatin1String("em alta"));
        });
        if (emAlta != todas.end()) {
            QList<JfItem> lista = co_await itensDaColecao(estado, emAlta->id);
            // A matching collection that is empty does not end the search; control falls through
            // to the query below.
            if (!lista.isEmpty())
                co_return lista;
        }
    } catch (...) {
        // The best-rated recent titles stand in for the collection.
    }

    // 63,072,000 seconds are 730 days of 86,400. The conversion to UTC makes the ISO text end in
    // Z, so the server does not have to guess a time zone.
    const QString desde = relogio().agora().addSecs(-63072000).toUTC().toString(Qt::ISODate);
    const net::Consulta query{{QStringLiteral("recursive"), QStringLiteral("true")},
                              {QStringLiteral("includeItemTypes"), QStringLiteral("Movie,Series")},
                              {QStringLiteral("minPremiereDate"), desde},
                              {QStringLiteral("minCommunityRating"), QStringLiteral("6")},
                              {QStringLiteral("sortBy"), QStringLiteral("CommunityRating,SortName")},
                              {QStringLiteral("sortOrder"), QStringLiteral("Descending")},
                              {QStringLiteral("limit"), QStringLiteral("18")},
                              {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")},
                              {QStringLiteral("fields"), camposGrade}};
    // The query asks for 18 and keeps 12, so merging copies can remove up to six entries before
    // the row gets shorter.
    co_return itens(co_await detail::getJson(estado, itensDe(estado->session), query, std::nullopt)).mid(0, 12);
}

// Merges two candidate lists, drops the title itself, scores the rest with nota and returns the
// best 15. Each read goes through ouVazia, so one failing still leaves the candidates of the
// other.
QCoro::Task<QList<JfItem>> JellyfinClient::recommended(JfItem title, std::optional<QString> libraryId)
{
    Estado estado = m_estado;
    const QString tipo = title.isSeries() ? QStringLiteral("Series") : QStringLiteral("Movie");
    QStringList excluidos{title.id};
    for (const JfItem& versao : title.versions)
        excluidos.append(versao.id);

    // Both reads run at once.
    QCoro::Task<QList<JfItem>> similares = ouVazia(detail::getJson(
        estado, QStringLiteral("/Items/") + net::segmento(title.id) + QStringLiteral("/Similar"),
        {{QStringLiteral("userId"), estado->session.userId},
         {QStringLiteral("limit"), QStringLiteral("30")},
         {QStringLiteral("fields"), camposGrade}},
        std::nullopt));
    // Stays empty for a title without genres, which then relies on the similar list alone.
    std::optional<QCoro::Task<QList<JfItem>>> doGenero;
    if (!title.genres.isEmpty()) {
        // At most the first three genres are sent, joined by a bar, as in "Drama|Crime|Mystery".
        net::Consulta query{{QStringLiteral("recursive"), QStringLiteral("true")},
                            {QStringLiteral("genres"), title.genres.mid(0, 3).join(QLatin1Char('|'))},
                            {QStringLiteral("includeItemTypes"), tipo}};
        if (libraryId)
            query.append({QStringLiteral("parentId"), *libraryId});
        query.append({QStringLiteral("sortBy"), QStringLiteral("CommunityRating")});
        query.append({QStringLiteral("sortOrder"), QStringLiteral("Descending")});
        query.append({QStringLiteral("limit"), QStringLiteral("40")});
        query.append({QStringLiteral("fields"), camposGrade});
        doGenero.emplace(ouVazia(detail::getJson(estado, itensDe(estado->session), std::move(query), std::nullopt)));
    }
    const QList<JfItem> daSimilaridade = co_await std::move(similares);
    // Not a conditional expression around co_await: g++ 12 destroys its result twice.
    QList<JfItem> daGenero;
    if (doGenero)
        daGenero = co_await std::move(*doGenero);

    // Candidates keep the place where their id first came in.
    QList<JfItem> candidatos;
    // Maps an id to its index in candidatos. The indexes hold only while items are appended; the
    // removeIf below shifts them, so the map must not be used after it.
    QHash<QString, qsizetype> posicao;
    QSet<QString> similaresIds;
    for (const JfItem& c : daSimilaridade) {
        // The similar request carries no type filter, so films and series are separated here.
        if (c.type != tipo)
            continue;
        similaresIds.insert(c.id);
        if (const auto achado = posicao.constFind(c.id); achado != posicao.constEnd()) {
            // A repeated id replaces the earlier entry without moving it: A, B, A gives the second
            // A, then B.
            candidatos[*achado] = c;
        } else {
            posicao.insert(c.id, candidatos.size());
            candidatos.append(c);
        }
    }
    for (const JfItem& c : daGenero) {
        // An id already present keeps its entry from the similar list; the genre copy is ignored.
        if (!posicao.contains(c.id)) {
            posicao.insert(c.id, candidatos.size());
            candidatos.append(c);
        }
    }

    // Copies under another id are caught by tmdbId. The check that the title has one comes first,
    // since otherwise candidates without one would compare equal and be dropped.
    candidatos.removeIf([&](const JfItem& c) {
        return excluidos.contains(c.id) || (title.tmdbId && c.tmdbId == title.tmdbId);
    });
    QList<QPair<double, JfItem>> pontuados;
    pontuados.reserve(candidatos.size());
    for (const JfItem& c : candidatos)
        pontuados.append({nota(title, c, similaresIds.contains(c.id)), c});
    // Equal scores keep their order of arrival, so similar titles come before those found only by
    // genre.
    std::stable_sort(pontuados.begin(), pontuados.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QList<JfItem> resultado;
    for (qsizetype i = 0; i < pontuados.size() && i < 15; ++i)
        resultado.append(pontuados[i].second);
    co_return resultado;
}

} // namespace telvio
