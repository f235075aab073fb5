// Catalogue rows answered from the disk cache and then the server, and the
// reads of single titles, seasons and episodes.
#include "core/async/Guarda.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/ApiCache.h"
#include "core/jellyfin/CatalogoInterno.h"
#include "core/media/LeituraJson.h"

#include <QJsonArray>
#include <QTimer>

#include <qcoro/qcorotimer.h>

namespace telvio {
namespace detail::catalogo {

QString doUsuario(const MediaSession& session)
{
    return QStringLiteral("/Users/") + net::segmento(session.userId);
}

// Lenient reading: where no "Items" list is found the result is an empty list, while
// itensObrigatorios throws for the same reply.
QList<JfItem> parseItems(const QJsonObject& resposta)
{
    return JfItem::listaDeJson(json::lista(resposta, QStringLiteral("Items")).value_or(QJsonArray()));
}

// Strict reading, for callers that must tell a malformed reply from an empty one. views() relies
// on it: the throw comes before its memo is filled, so a reply without the list is not remembered
// as "no libraries".
QList<JfItem> itensObrigatorios(const QJsonObject& resposta)
{
    const std::optional<QJsonArray> lista = json::lista(resposta, QStringLiteral("Items"));
    if (!lista)
        throw json::ErroTipo("the reply has no \"Items\" list");
    return JfItem::listaDeJson(*lista);
}

QList<JfItem> itens(const QJsonObject& resposta)
{
    return JfItem::groupSeriesVersions(itensObrigatorios(resposta));
}

} // namespace detail::catalogo

using namespace detail::catalogo;
using detail::Estado;

namespace {

// The lenient counterpart of itens(), for rows where several versions of one series are to show as
// one entry.
QList<JfItem> agrupados(const QJsonObject& resposta)
{
    return JfItem::groupSeriesVersions(parseItems(resposta));
}

QList<JfItem> semColecoes(QList<JfItem> itens)
{
    itens.removeIf([](const JfItem& i) { return i.collectionType == QLatin1String("boxsets"); });
    return itens;
}

QList<JfItem> ultimosDe(const QJsonArray& lista)
{
    return JfItem::groupSeriesVersions(JfItem::listaDeJson(lista));
}

// Only ObjetoEncerrado is swallowed. Anything else thrown by the callback passes on to the
// coroutine that called this.
void entregar(const JellyfinClient::AoReceberItens& onData, QList<JfItem> itens)
{
    try {
        onData(std::move(itens));
    } catch (const ObjetoEncerrado&) {
        // the screen that wanted the row has gone
    }
}

// The latest row: the server answers it with a bare array, so it has a
// reading of its own beside the cached-then-fresh reads of the other rows.
QCoro::Task<void> buscarUltimos(Estado estado, QString path, net::Consulta query, QString chave,
                                std::shared_ptr<bool> frescoChegou, JellyfinClient::AoReceberItens onData)
{
    // At most two requests are made, with the wait only before the second. Delivery sits outside
    // the try block, so an exception from the callback is not mistaken for a failed request and
    // does not cause another one.
    for (int tentativa = 1; tentativa <= 2; ++tentativa) {
        if (tentativa == 2)
            co_await esperar(JellyfinClient::esperaNovaTentativa);
        std::optional<QJsonArray> lista;
        try {
            const QJsonValue resposta = co_await detail::getRaw(estado, path, query, std::nullopt);
            if (!resposta.isArray())
                throw json::ErroTipo("the latest items are not a list");
            lista = resposta.toArray();
        } catch (const ObjetoEncerrado&) {
            co_return;   // as for the other rows: no second try
        } catch (...) {
            continue;   // a failure of the second try is dropped as well
        }
        *frescoChegou = true;
        // The cache holds objects only, so the bare array is wrapped as {"Items": [...]}. That is
        // the shape parseItems expects, which lets lerUltimos read the saved copy through
        // agrupados. The flag is set before this point so that a disk read still under way cannot
        // deliver older items after the fresh ones.
        semEsperar(ApiCache::gravar(chave, QJsonObject{{QStringLiteral("Items"), *lista}}));
        entregar(onData, ultimosDe(*lista));
        co_return;
    }
}

// Runs the request and the disk read side by side. The callback may run twice, saved items first
// and fresh ones after, or once when only one source answers or the server wins, or not at all
// when both fail.
QCoro::Task<void> lerUltimos(Estado estado, QString path, net::Consulta query, QString chave,
                             JellyfinClient::AoReceberItens onData)
{
    // Nothing is delivered before the caller has returned.
    QTimer volta;
    volta.setSingleShot(true);
    volta.start(0);
    co_await volta;

    // Shared ownership, because either coroutine may finish first and the flag must outlive both.
    auto frescoChegou = std::make_shared<bool>(false);
    // The key and the callback are copied here, not moved, since both are used again below for the
    // saved copy.
    semEsperar(buscarUltimos(std::move(estado), std::move(path), std::move(query), chave, frescoChegou, onData));
    const std::optional<QJsonObject> guardado = co_await ApiCache::ler(chave);
    // Tested after the wait for the disk: if the server answered meanwhile, the saved copy is
    // dropped rather than painted over newer items.
    if (guardado && !*frescoChegou)
        entregar(onData, agrupados(*guardado));
}

// The one source of this query for both episodes() and episodesFromCache(). The query is part of
// the cache key, so building it separately in each could make the reader look under a key that was
// never written.
net::Consulta consultaEpisodios(const MediaSession& session, const QString& temporada)
{
    return {{QStringLiteral("userId"), session.userId},
            {QStringLiteral("seasonId"), temporada},
            {QStringLiteral("fields"), camposEpisodio},
            {QStringLiteral("isMissing"), QStringLiteral("false")}};
}

// Without "isMissing=false" the server adds the seasons and episodes it
// knows of but has no file for (when the user's display setting asks for
// them): they cannot play, so none shows in a season nor comes next.
net::Consulta consultaTemporadas(const MediaSession& session)
{
    return {{QStringLiteral("userId"), session.userId}, {QStringLiteral("isMissing"), QStringLiteral("false")}};
}

QString caminhoTemporadas(const QString& serie)
{
    return QStringLiteral("/Shows/") + net::segmento(serie) + QStringLiteral("/Seasons");
}

QString caminhoEpisodios(const QString& serie)
{
    return QStringLiteral("/Shows/") + net::segmento(serie) + QStringLiteral("/Episodes");
}

// Shared by item(), itemFromCache() and rawItem(). The user id is part of the path and so of the
// cache key, which keeps two users' copies of one title apart.
QString caminhoItem(const MediaSession& session, const QString& item)
{
    return doUsuario(session) + QStringLiteral("/Items/") + net::segmento(item);
}

// None means there is nothing usable on disk, which differs from a stored list that is empty. A
// saved reply of the wrong shape counts as nothing stored, so the caller can still turn to the
// server. The key is taken by value because the callers pass a temporary.
QCoro::Task<std::optional<QList<JfItem>>> listaGuardada(QString chave)
{
    const std::optional<QJsonObject> guardado = co_await ApiCache::ler(std::move(chave));
    if (!guardado)
        co_return std::nullopt;
    try {
        co_return parseItems(*guardado);
    } catch (const json::ErroTipo&) {
        co_return std::nullopt;
    }
}

} // namespace

// Uses parseItems without grouping, so each title to resume stays an entry of its own.
void JellyfinClient::resumeCached(AoReceberItens onData)
{
    cached(doUsuario(session()) + QStringLiteral("/Items/Resume"),
           {{QStringLiteral("limit"), QStringLiteral("12")},
            {QStringLiteral("mediaTypes"), QStringLiteral("Video")},
            {QStringLiteral("fields"), camposContinuar}},
           parseItems, std::move(onData));
}

// This address has no user in its path, so the user goes in the query instead.
void JellyfinClient::nextUpCached(AoReceberItens onData)
{
    cached(QStringLiteral("/Shows/NextUp"),
           {{QStringLiteral("userId"), session().userId},
            {QStringLiteral("limit"), QStringLiteral("12")},
            {QStringLiteral("fields"), camposContinuar}},
           parseItems, std::move(onData));
}

// Asks for the last 80 episodes played, most recent first, and turns off the total count and the
// images to keep the reply small. No extra fields are requested, so items parsed from it carry
// only what the server sends by default.
void JellyfinClient::vistosRecentesCached(AoReceberItens onData)
{
    cached(doUsuario(session()) + QStringLiteral("/Items"),
           {{QStringLiteral("recursive"), QStringLiteral("true")},
            {QStringLiteral("includeItemTypes"), QStringLiteral("Episode")},
            {QStringLiteral("filters"), QStringLiteral("IsPlayed")},
            {QStringLiteral("sortBy"), QStringLiteral("DatePlayed")},
            {QStringLiteral("sortOrder"), QStringLiteral("Descending")},
            {QStringLiteral("limit"), QStringLiteral("80")},
            {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")},
            {QStringLiteral("enableImages"), QStringLiteral("false")}},
           parseItems, std::move(onData));
}

// Takes a callback for failure besides the one for items. The std::nullopt before it fills the
// place where recentSeriesCached passes its own time limit.
void JellyfinClient::favoritesCached(AoReceberItens onData, std::function<void()> aoFalhar)
{
    cached(doUsuario(session()) + QStringLiteral("/Items"),
           {{QStringLiteral("filters"), QStringLiteral("IsFavorite")},
            {QStringLiteral("includeItemTypes"), QStringLiteral("Movie,Series")},
            {QStringLiteral("recursive"), QStringLiteral("true")},
            {QStringLiteral("sortBy"), QStringLiteral("DateCreated")},
            {QStringLiteral("sortOrder"), QStringLiteral("Descending")},
            {QStringLiteral("limit"), QStringLiteral("50")},
            {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")},
            {QStringLiteral("fields"), camposMinhaLista}},
           parseItems, std::move(onData), std::nullopt, std::move(aoFalhar));
}

// The box sets entry is taken out as the reply is parsed, matching what views() does for its own
// list. Collections come from collectionsCached instead.
void JellyfinClient::viewsCached(AoReceberItens onData)
{
    cached(doUsuario(session()) + QStringLiteral("/Views"), {},
           [](const QJsonObject& resposta) { return semColecoes(parseItems(resposta)); }, std::move(onData));
}

// Sends the same query as consultaColecoes, with no limit, so the whole list comes in one reply.
void JellyfinClient::collectionsCached(AoReceberItens onData)
{
    cached(doUsuario(session()) + QStringLiteral("/Items"),
           {{QStringLiteral("includeItemTypes"), QStringLiteral("BoxSet")},
            {QStringLiteral("recursive"), QStringLiteral("true")},
            {QStringLiteral("sortBy"), QStringLiteral("SortName")},
            {QStringLiteral("fields"), QStringLiteral("ProviderIds")}},
           parseItems, std::move(onData));
}

// Allows 50 items where itensDaColecao asks for 12.
void JellyfinClient::collectionItemsCached(QString collectionId, AoReceberItens onData)
{
    cached(doUsuario(session()) + QStringLiteral("/Items"),
           {{QStringLiteral("parentId"), collectionId},
            {QStringLiteral("limit"), QStringLiteral("50")},
            {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")},
            {QStringLiteral("fields"), camposFileira}},
           agrupados, std::move(onData));
}

// Sorts by premiere date, with the production year and then the name deciding between equals. The
// descending order applies to the whole list of sort keys.
void JellyfinClient::newestMoviesCached(QString libraryId, AoReceberItens onData)
{
    cached(doUsuario(session()) + QStringLiteral("/Items"),
           {{QStringLiteral("parentId"), libraryId},
            {QStringLiteral("recursive"), QStringLiteral("true")},
            {QStringLiteral("includeItemTypes"), QStringLiteral("Movie")},
            {QStringLiteral("sortBy"), QStringLiteral("PremiereDate,ProductionYear,SortName")},
            {QStringLiteral("sortOrder"), QStringLiteral("Descending")},
            {QStringLiteral("limit"), QStringLiteral("30")},
            {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")},
            {QStringLiteral("fields"), camposFileira}},
           agrupados, std::move(onData));
}

void JellyfinClient::recentSeriesCached(QString libraryId, AoReceberItens onData)
{
    // A large series library takes the server a long time to sort by date.
    cached(doUsuario(session()) + QStringLiteral("/Items"),
           {{QStringLiteral("parentId"), libraryId},
            {QStringLiteral("recursive"), QStringLiteral("true")},
            {QStringLiteral("includeItemTypes"), QStringLiteral("Series")},
            {QStringLiteral("sortBy"), QStringLiteral("DateCreated")},
            {QStringLiteral("sortOrder"), QStringLiteral("Descending")},
            {QStringLiteral("limit"), QStringLiteral("30")},
            {QStringLiteral("enableTotalRecordCount"), QStringLiteral("false")},
            {QStringLiteral("fields"), camposFileira}},
           agrupados, std::move(onData), limiteSeriesRecentes);
}

// Builds its own cache key instead of using chaveCache, for example "u1|latest|lib9|all", or
// "u1|latest|lib9|Movie" when a type is given. The limit and the fields are not part of it, so
// after a change to either, replies saved earlier are still found under the same key until they
// expire.
void JellyfinClient::latestCached(QString libraryId, AoReceberItens onData, std::optional<QString> tipos)
{
    net::Consulta query{{QStringLiteral("parentId"), libraryId},
                        {QStringLiteral("limit"), QStringLiteral("30")},
                        {QStringLiteral("fields"), camposFileira}};
    // With a type given, grouping is turned off as well, so the server lists the items themselves
    // rather than folding them into their parents.
    if (tipos) {
        query.append({QStringLiteral("includeItemTypes"), *tipos});
        query.append({QStringLiteral("groupItems"), QStringLiteral("false")});
    }
    // One copy of the session serves both the key and the path, so the two always name the same
    // user.
    const MediaSession s = session();
    QString chave = s.userId + QStringLiteral("|latest|") + libraryId + QLatin1Char('|')
        + tipos.value_or(QStringLiteral("all"));
    semEsperar(lerUltimos(m_estado, doUsuario(s) + QStringLiteral("/Items/Latest"), std::move(query), std::move(chave),
                          std::move(onData)));
}

// Always asks the server; a failed request throws to the caller and leaves the saved copy alone.
// The state is copied before the first wait and `this` is not used afterwards.
QCoro::Task<JfItem> JellyfinClient::item(QString itemId)
{
    Estado estado = m_estado;
    const QString path = caminhoItem(estado->session, itemId);
    const QString chave = chaveCache(path, {});
    const QJsonObject resposta = co_await detail::getJson(estado, path, {}, std::nullopt);
    // Saved without waiting, so a slow disk does not delay the title.
    semEsperar(ApiCache::gravar(chave, resposta));
    co_return JfItem::fromJson(resposta);
}

// Must form its key exactly as item() does, with the same path and an empty query, or it finds
// nothing.
QCoro::Task<std::optional<JfItem>> JellyfinClient::itemFromCache(QString itemId)
{
    const QString chave = chaveCache(caminhoItem(session(), itemId), {});
    const std::optional<QJsonObject> guardado = co_await ApiCache::ler(chave);
    if (!guardado)
        co_return std::nullopt;
    try {
        // A saved object that no longer parses is treated like an absent one, not as an error.
        co_return JfItem::fromJson(*guardado);
    } catch (const json::ErroTipo&) {
        co_return std::nullopt;
    }
}

// Returns the reply as received, for callers that need what JfItem does not keep. It neither reads
// nor writes the cache.
QCoro::Task<QJsonObject> JellyfinClient::rawItem(QString itemId)
{
    Estado estado = m_estado;
    co_return co_await detail::getJson(estado, caminhoItem(estado->session, itemId), {}, std::nullopt);
}

// The path and query feed both the key and the request, so seasonsFromCache finds what is saved
// here. The reply is saved before it is parsed, but only once the request has succeeded.
QCoro::Task<QList<JfItem>> JellyfinClient::seasons(QString seriesId)
{
    Estado estado = m_estado;
    const QString path = caminhoTemporadas(seriesId);
    const net::Consulta query = consultaTemporadas(estado->session);
    const QString chave = chaveCache(path, query);
    const QJsonObject resposta = co_await detail::getJson(estado, path, query, std::nullopt);
    semEsperar(ApiCache::gravar(chave, resposta));
    co_return parseItems(resposta);
}

// Not a coroutine itself: the key is worked out during the call, and the returned task no longer
// depends on this client.
QCoro::Task<std::optional<QList<JfItem>>> JellyfinClient::seasonsFromCache(QString seriesId)
{
    return listaGuardada(chaveCache(caminhoTemporadas(seriesId), consultaTemporadas(session())));
}

// The season is part of the query and therefore of the key, so each season of a series has its own
// saved reply.
QCoro::Task<QList<JfItem>> JellyfinClient::episodes(QString seriesId, QString seasonId)
{
    Estado estado = m_estado;
    const QString path = caminhoEpisodios(seriesId);
    const net::Consulta query = consultaEpisodios(estado->session, seasonId);
    const QString chave = chaveCache(path, query);
    const QJsonObject resposta = co_await detail::getJson(estado, path, query, std::nullopt);
    semEsperar(ApiCache::gravar(chave, resposta));
    co_return parseItems(resposta);
}

// Needs the same series and season ids as the episodes() call that saved the list. None means
// nothing usable is stored, while an empty list means the saved reply had no episodes.
QCoro::Task<std::optional<QList<JfItem>>> JellyfinClient::episodesFromCache(QString seriesId, QString seasonId)
{
    return listaGuardada(chaveCache(caminhoEpisodios(seriesId), consultaEpisodios(session(), seasonId)));
}

} // namespace telvio
