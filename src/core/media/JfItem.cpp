/*
 * Turns the server's JSON into catalogue entries, answers questions about their quality and times,
 * and tidies whole lists for display. A list reply goes through `listaDeJson`, which calls
 * `fromJson` per element, and `groupSeriesVersions` then works on the finished entries. Quality is
 * judged in two separate ways: an entry by its path, a media source by its picture height. Times
 * stay in server ticks in the fields and are converted to microseconds when asked for.
 */
#include "core/media/JfItem.h"

#include "core/async/SemEsperar.h"
#include "core/media/LeituraJson.h"

#include <QHash>
#include <QSet>
#include <QStringView>
#include <algorithm>

namespace telvio {
namespace {

// Counts the actors kept, not the people read, so crew listed first does not use up places.
constexpr int maximoElenco = 15;

// A collection named "★ Clássicos" is listed as "Clássicos".
QString semSimbolosIniciais(const QString& nome)
{
    // Steps by whole code points: a symbol stored as a surrogate pair takes two units, and
    // skipping just one would leave half a character at the start. Letters and digits of any
    // script end the skipping.
    qsizetype i = 0;
    while (i < nome.size()) {
        char32_t ponto = nome.at(i).unicode();
        qsizetype largura = 1;
        if (nome.at(i).isHighSurrogate() && i + 1 < nome.size() && nome.at(i + 1).isLowSurrogate()) {
            ponto = QChar::surrogateToUcs4(nome.at(i), nome.at(i + 1));
            largura = 2;
        }
        if (QChar::isLetterOrNumber(ponto))
            break;
        i += largura;
    }
    return nome.mid(i);
}

bool mediaSource4k(const JfVersion& versao)
{
    // A source without a height counts as 0 and so as not 4K; 2160 passes, 1080 does not.
    return versao.height.value_or(0) >= 2000;
}

} // namespace

// Only "Id" is mandatory. A value of the wrong kind in most other fields throws and so loses the
// whole entry, which `listaDeJson` then leaves out.
JfItem JfItem::fromJson(const QJsonObject& json)
{
    JfItem item;
    item.id = json::textoObrigatorio(json, QStringLiteral("Id"));
    item.type = json::texto(json, QStringLiteral("Type")).value_or(QString());
    item.name = json::texto(json, QStringLiteral("Name")).value_or(QString());
    // Needs `type`, so it must stay after that read; names of other types keep their leading
    // symbols.
    if (item.type == QLatin1String("BoxSet"))
        item.name = semSimbolosIniciais(item.name);
    item.collectionType = json::texto(json, QStringLiteral("CollectionType"));
    item.overview = json::texto(json, QStringLiteral("Overview"));
    item.productionYear = json::inteiroCurto(json, QStringLiteral("ProductionYear"));

    // An empty object stands in for a missing one, so the reads below simply find nothing.
    const QJsonObject imagens = json::objeto(json, QStringLiteral("ImageTags")).value_or(QJsonObject());
    item.primaryTag = json::texto(imagens, QStringLiteral("Primary"));
    item.logoTag = json::texto(imagens, QStringLiteral("Logo"));
    // Just the first backdrop is used, so just that element is checked; an empty list leaves the
    // tag unset.
    if (const auto fundos = json::lista(json, QStringLiteral("BackdropImageTags")); fundos && !fundos->isEmpty()) {
        if (!fundos->first().isString())
            throw json::ErroTipo("an element of \"BackdropImageTags\" is not a text");
        item.backdropTag = fundos->first().toString();
    }

    item.mediaSourceCount = json::inteiroCurto(json, QStringLiteral("MediaSourceCount"));
    item.seriesName = json::texto(json, QStringLiteral("SeriesName"));
    item.seriesId = json::texto(json, QStringLiteral("SeriesId"));
    item.seriesPrimaryImageTag = json::texto(json, QStringLiteral("SeriesPrimaryImageTag"));
    item.seasonId = json::texto(json, QStringLiteral("SeasonId"));
    item.indexNumber = json::inteiroCurto(json, QStringLiteral("IndexNumber"));
    item.parentIndexNumber = json::inteiroCurto(json, QStringLiteral("ParentIndexNumber"));
    item.runTimeTicks = json::inteiro(json, QStringLiteral("RunTimeTicks"));

    const QJsonObject usuario = json::objeto(json, QStringLiteral("UserData")).value_or(QJsonObject());
    item.playedPercentage = json::real(usuario, QStringLiteral("PlayedPercentage"));
    item.playbackPositionTicks = json::inteiro(usuario, QStringLiteral("PlaybackPositionTicks"));
    const bool visto = json::booleano(usuario, QStringLiteral("Played")).value_or(false);
    // Watched with no position left means played; watched with a position means being seen again.
    // With "Played" true, 0 ticks gives `played`, while 3000000000 ticks (five minutes) gives
    // `rewatching`. The two flags are never both true after this read.
    const qint64 posicao = item.playbackPositionTicks.value_or(0);
    item.played = visto && posicao <= 0;
    item.rewatching = visto && posicao > 0;
    // Only shown and sorted by, never relied on: a date of any other kind is none.
    if (const QJsonValue data = usuario.value(QStringLiteral("LastPlayedDate")); data.isString())
        item.lastPlayedDate = json::dataIso(data.toString());
    item.isFavorite = json::booleano(usuario, QStringLiteral("IsFavorite")).value_or(false);

    item.communityRating = json::real(json, QStringLiteral("CommunityRating"));
    item.officialRating = json::texto(json, QStringLiteral("OfficialRating"));
    for (const QJsonValue& fonte : json::lista(json, QStringLiteral("MediaSources")).value_or(QJsonArray()))
        item.mediaSources.append(JfVersion::fromJson(json::comoObjeto(fonte, "MediaSources")));
    item.path = json::texto(json, QStringLiteral("Path"));

    const QJsonObject provedores = json::objeto(json, QStringLiteral("ProviderIds")).value_or(QJsonObject());
    // Read leniently because an id may come as text or number: 603 and "603" both give "603", so
    // both land in the same group in `groupSeriesVersions`.
    item.tmdbId = json::comoTexto(provedores, QStringLiteral("Tmdb"));
    item.telvioLib = json::comoTexto(provedores, QStringLiteral("TelvioLib"));

    for (const QJsonValue& genero : json::lista(json, QStringLiteral("Genres")).value_or(QJsonArray())) {
        if (!genero.isString())
            throw json::ErroTipo("an element of \"Genres\" is not a text");
        item.genres.append(genero.toString());
    }
    for (const QJsonValue& elemento : json::lista(json, QStringLiteral("People")).value_or(QJsonArray())) {
        // Checked before the cast limit, so a malformed person fails the entry even when the cast
        // is already full.
        const QJsonObject pessoa = json::comoObjeto(elemento, "People");
        if (item.cast.size() < maximoElenco && json::texto(pessoa, QStringLiteral("Type")) == QStringLiteral("Actor"))
            item.cast.append(JfPerson::fromJson(pessoa));
    }
    return item;
}

QList<JfItem> JfItem::listaDeJson(const QJsonArray& itens)
{
    QList<JfItem> lidos;
    lidos.reserve(itens.size());
    bool relatado = false;
    for (const QJsonValue& elemento : itens) {
        // The try sits inside the loop so that a failure costs one element.
        // `std::current_exception` has to be called within the handler, while the exception is
        // still active.
        try {
            lidos.append(fromJson(json::comoObjeto(elemento, "Items")));
        } catch (const std::exception&) {
            if (!relatado)
                relatarErroAssincrono(std::current_exception());
            relatado = true;
        }
    }
    return lidos;
}

bool JfItem::is4k() const
{
    // Looks at the whole path, folders included, in any letter case; an entry without a path is
    // not 4K.
    return path.value_or(QString()).toLower().contains(QLatin1String("4k"));
}

bool JfItem::tem4k() const
{
    // One sign is enough, and more than one media source counts as such a sign whatever the
    // heights. Merged copies are asked `is4k`, so the search does not go down into their own
    // sources.
    return is4k() || mediaSourceCount.value_or(0) > 1 || std::any_of(mediaSources.begin(), mediaSources.end(), mediaSource4k)
        || std::any_of(versions.begin(), versions.end(), [](const JfItem& v) { return v.is4k(); });
}

std::optional<std::chrono::microseconds> JfItem::runtime() const
{
    if (!runTimeTicks)
        return std::nullopt;
    // A tick is 100 ns, so ten make a microsecond: 72000000000 ticks become 7200000000
    // microseconds, two hours.
    return std::chrono::microseconds(*runTimeTicks / 10);
}

std::chrono::microseconds JfItem::resumePosition() const
{
    // No stored position means the start, unlike `runtime`, where a missing value stays missing.
    return std::chrono::microseconds(playbackPositionTicks.value_or(0) / 10);
}

QString JfItem::versionLabel() const
{
    return is4k() ? QStringLiteral("4K") : QStringLiteral("Full HD");
}

std::optional<QString> JfItem::versaoNaQualidade(std::optional<bool> quer4k) const
{
    if (!quer4k || mediaSources.size() < 2)
        return std::nullopt;
    // The first source on the wished side of the height limit wins. With heights 1080 and 2160, a
    // wish for 4K gives the second id; with 1080 twice it falls back to the first.
    for (const JfVersion& versao : mediaSources) {
        if (mediaSource4k(versao) == *quer4k)
            return versao.id;
    }
    return mediaSources.first().id;
}

std::optional<bool> JfItem::versao4k(const std::optional<QString>& mediaSourceId) const
{
    if (mediaSources.isEmpty())
        return std::nullopt;
    for (const JfVersion& versao : mediaSources) {
        // An id that matches no source is treated like no id and falls through to the first
        // source.
        if (mediaSourceId && versao.id == *mediaSourceId)
            return mediaSource4k(versao);
    }
    return mediaSource4k(mediaSources.first());
}

// Works in three passes: collect the positions of each title, build the merged list, then drop
// repeated episodes. Order follows the input, a merged title standing where its first copy stood.
QList<JfItem> JfItem::groupSeriesVersions(const QList<JfItem>& itens)
{
    const auto agrupavel = [](const JfItem& item) {
        return (item.type == QLatin1String("Series") || item.type == QLatin1String("Movie")) && item.tmdbId.has_value();
    };
    // Dereferences the Tmdb id, so call it only after `agrupavel` has said yes. The type in the
    // key keeps a movie and a series with the same number apart.
    const auto chaveDe = [](const JfItem& item) { return item.type + QLatin1Char(':') + *item.tmdbId; };

    QHash<QString, QList<qsizetype>> grupos;
    for (qsizetype i = 0; i < itens.size(); ++i) {
        if (agrupavel(itens[i]))
            grupos[chaveDe(itens[i])].append(i);
    }

    QList<JfItem> agrupados;
    agrupados.reserve(itens.size());
    QSet<QString> postos;
    for (const JfItem& item : itens) {
        if (!agrupavel(item)) {
            agrupados.append(item);
            continue;
        }
        const QString chave = chaveDe(item);
        // The first pass entered every key asked for here, so this lookup inserts nothing.
        const QList<qsizetype>& membros = grupos[chave];
        const bool algum4k = std::any_of(membros.begin(), membros.end(), [&](qsizetype m) { return itens[m].is4k(); });
        // Copies without a 4K one among them are not merged: each stays as its own entry.
        if (membros.size() < 2 || !algum4k) {
            agrupados.append(item);
            continue;
        }
        if (postos.contains(chave))
            continue;
        postos.insert(chave);
        // The first copy that is not 4K represents the title; when all are 4K, the first copy
        // does.
        qsizetype representante = membros.first();
        for (qsizetype m : membros) {
            if (!itens[m].is4k()) {
                representante = m;
                break;
            }
        }
        JfItem escolhido = itens[representante];
        // Cleared first so that an entry merged earlier does not keep old copies. The new list
        // holds all members, the representative included.
        escolhido.versions.clear();
        for (qsizetype m : membros)
            escolhido.versions.append(itens[m]);
        agrupados.append(std::move(escolhido));
    }

    // The same episode listed twice (two copies of a file) shows once.
    const QString semValor = QStringLiteral("\x01");
    const auto parte = [&](const std::optional<int>& n) { return n ? QString::number(*n) : semValor; };
    QList<JfItem> resultado;
    resultado.reserve(agrupados.size());
    QSet<QString> episodios;
    for (JfItem& item : agrupados) {
        if (item.isEpisode()) {
            // The series name goes before the id. The separators keep season 1 episode 11 apart
            // from season 11 episode 1, which would both read "111" without them.
            const QString serie = item.seriesName ? *item.seriesName : item.seriesId.value_or(semValor);
            const QString chave = serie + QLatin1Char('\x1f') + parte(item.parentIndexNumber) + QLatin1Char('\x1f')
                + parte(item.indexNumber);
            if (episodios.contains(chave))
                continue;
            episodios.insert(chave);
        }
        // The move empties the entry, so its key must be built before this point.
        resultado.append(std::move(item));
    }
    return resultado;
}

bool JfItem::operator==(const JfItem&) const = default;

} // namespace telvio
