// Series navigation, other copies of a title and Dolby Atmos sources.
#include "core/jellyfin/CatalogoInterno.h"
#include "core/media/LeituraJson.h"

#include <QJsonArray>
#include <algorithm>

namespace telvio {

using namespace detail::catalogo;
using detail::Estado;

namespace {

// Gives text for any JSON value, so that the caller can join fields without checking each one:
// numbers are converted, and an absent value becomes the word "null".
QString textoOuNull(const QJsonObject& objeto, const QString& chave)
{
    const QJsonValue valor = objeto.value(chave);
    if (json::ausente(valor))
        return QStringLiteral("null");
    return valor.isString() ? valor.toString() : valor.toVariant().toString();
}

// True when at least one audio stream mentions "atmos", in any letter case, in one of three
// descriptive fields. A source without MediaStreams yields an empty array and so false.
bool temAtmos(const QJsonObject& fonte)
{
    const QJsonArray fluxos = fonte.value(QStringLiteral("MediaStreams")).toArray();
    return std::any_of(fluxos.begin(), fluxos.end(), [](const QJsonValue& v) {
        const QJsonObject fluxo = v.toObject();
        if (fluxo.value(QStringLiteral("Type")).toString() != QLatin1String("Audio"))
            return false;
        // The spaces stop a match from forming across two fields. With only a DisplayTitle of
        // "TrueHD Atmos 7.1" the text is "null TrueHD Atmos 7.1 null", which matches once lowered.
        const QString descricao = textoOuNull(fluxo, QStringLiteral("Profile")) + QLatin1Char(' ')
            + textoOuNull(fluxo, QStringLiteral("DisplayTitle")) + QLatin1Char(' ')
            + textoOuNull(fluxo, QStringLiteral("Title"));
        return descricao.toLower().contains(QLatin1String("atmos"));
    });
}

} // namespace

// Returns no value both when the series has nothing next and when the read or the parsing fails,
// so callers cannot tell these apart.
QCoro::Task<std::optional<JfItem>> JellyfinClient::nextUpOf(QString seriesId)
{
    Estado estado = m_estado;
    try {
        const net::Consulta query{{QStringLiteral("userId"), estado->session.userId},
                                  {QStringLiteral("seriesId"), seriesId},
                                  {QStringLiteral("limit"), QStringLiteral("1")},
                                  {QStringLiteral("enableResumable"), QStringLiteral("true")},
                                  {QStringLiteral("enableRewatching"), QStringLiteral("false")},
                                  {QStringLiteral("fields"), camposEpisodio}};
        const QJsonObject resposta = co_await detail::getJson(estado, QStringLiteral("/Shows/NextUp"), query, std::nullopt);
        const QJsonArray lista = json::lista(resposta, QStringLiteral("Items")).value_or(QJsonArray());
        if (lista.isEmpty())
            co_return std::nullopt;
        // Parsing stays inside the try, so a malformed first element also ends as no value.
        co_return JfItem::fromJson(json::comoObjeto(lista.first(), "Items"));
    } catch (...) {
        co_return std::nullopt;
    }
}

// Finds the episode by id in the series' list and returns the first later one with other numbers.
// It relies on the order in which the server lists them. A failed read is thrown to the caller,
// unlike in nextUpOf.
QCoro::Task<std::optional<JfItem>> JellyfinClient::nextEpisode(JfItem episode)
{
    if (!episode.seriesId)
        co_return std::nullopt;
    Estado estado = m_estado;
    const QString path = QStringLiteral("/Shows/") + net::segmento(*episode.seriesId) + QStringLiteral("/Episodes");
    // A missing episode has no file: it is never the next one.
    const net::Consulta query{{QStringLiteral("userId"), estado->session.userId},
                              {QStringLiteral("fields"), QStringLiteral("Path,MediaSources")},
                              {QStringLiteral("isMissing"), QStringLiteral("false")}};
    // The unmerged list is needed here: merging could fold the current copy into another, and the
    // search by id would then miss it.
    const QList<JfItem> lista = itensObrigatorios(co_await detail::getJson(estado, path, query, std::nullopt));
    const auto atual = std::find_if(lista.begin(), lista.end(), [&](const JfItem& e) { return e.id == episode.id; });
    if (atual == lista.end())
        co_return std::nullopt;
    // Other copies of the same episode carry its numbers and are passed over.
    const auto seguinte = std::find_if(std::next(atual), lista.end(), [&](const JfItem& e) {
        // With the list E3, E3 (copy), E4, starting at the first E3 passes over the copy and gives
        // E4. Comparing the season too lets the last episode of one season lead to the first of
        // the next.
        return e.parentIndexNumber != episode.parentIndexNumber || e.indexNumber != episode.indexNumber;
    });
    if (seguinte == lista.end())
        co_return std::nullopt;
    co_return *seguinte;
}

// Returns the copies of a title, the title itself included, but only when there are at least two
// and one of them is 4K. Two copies without 4K give an empty list, as do a failure and a title
// without tmdbId.
QCoro::Task<QList<JfItem>> JellyfinClient::seriesVersionsOf(JfItem title)
{
    if (!title.tmdbId)
        co_return QList<JfItem>{};
    Estado estado = m_estado;
    try {
        const net::Consulta query{{QStringLiteral("recursive"), QStringLiteral("true")},
                                  {QStringLiteral("includeItemTypes"),
                                   title.isSeries() ? QStringLiteral("Series") : QStringLiteral("Movie")},
                                  {QStringLiteral("searchTerm"), title.name},
                                  {QStringLiteral("limit"), QStringLiteral("20")},
                                  {QStringLiteral("fields"), QStringLiteral("Path,ProviderIds,MediaSourceCount")}};
        // Read without merging, because itens would fold the very copies being looked for into
        // one.
        QList<JfItem> copias = itensObrigatorios(
            co_await detail::getJson(estado, doUsuario(estado->session) + QStringLiteral("/Items"), query, std::nullopt));
        // The search goes by name and can bring in other titles that share it, so only the same
        // tmdbId and type are kept.
        copias.removeIf([&](const JfItem& c) { return c.tmdbId != title.tmdbId || c.type != title.type; });
        if (copias.size() >= 2 && std::any_of(copias.begin(), copias.end(), [](const JfItem& c) { return c.is4k(); }))
            co_return copias;
    } catch (...) {
    }
    co_return QList<JfItem>{};
}

// Collects the ids of the item's media sources that have an Atmos audio stream. A failed read
// gives an empty set, the same as an item without Atmos.
QCoro::Task<QSet<QString>> JellyfinClient::atmosVersionIds(QString itemId)
{
    Estado estado = m_estado;
    QSet<QString> ids;
    try {
        // A path to a single item is not one that getRaw batches, so this read goes out directly.
        const QString path = doUsuario(estado->session) + QStringLiteral("/Items/") + net::segmento(itemId);
        const QJsonObject resposta = co_await detail::getJson(estado, path, {}, std::nullopt);
        for (const QJsonValue& v : resposta.value(QStringLiteral("MediaSources")).toArray()) {
            const QJsonObject fonte = v.toObject();
            const QJsonValue id = fonte.value(QStringLiteral("Id"));
            // A source whose Id is missing or not a string is skipped, since it could not be
            // matched to a version.
            if (temAtmos(fonte) && id.isString())
                ids.insert(id.toString());
        }
    } catch (...) {
        co_return QSet<QString>{};
    }
    co_return ids;
}

} // namespace telvio
