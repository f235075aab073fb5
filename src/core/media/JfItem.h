#pragma once

#include "core/media/JfPerson.h"
#include "core/media/JfVersion.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

namespace telvio {

// One catalogue entry of the media server: a movie, series, season, episode,
// collection, library or person. Built once from the server's JSON (or
// directly, as the downloads screen does offline) and never changed, but for
// the merged copies that `groupSeriesVersions` puts on a representative.
struct JfItem {
    QString id{};
    QString name{};
    QString type{};
    std::optional<QString> collectionType{};
    std::optional<QString> overview{};
    std::optional<int> productionYear{};
    std::optional<QString> primaryTag{};
    std::optional<QString> backdropTag{};
    std::optional<int> mediaSourceCount{};
    std::optional<QString> logoTag{};
    std::optional<QString> seriesName{};
    std::optional<QString> seriesId{};
    std::optional<QString> seriesPrimaryImageTag{};
    std::optional<QString> seasonId{};
    std::optional<int> indexNumber{};
    std::optional<int> parentIndexNumber{};
    std::optional<qint64> runTimeTicks{};
    std::optional<double> playedPercentage{};
    std::optional<qint64> playbackPositionTicks{};
    bool played = false;
    bool rewatching = false;
    std::optional<QDateTime> lastPlayedDate{};
    bool isFavorite = false;
    std::optional<double> communityRating{};
    std::optional<QString> officialRating{};
    QList<JfVersion> mediaSources{};
    std::optional<QString> path{};
    std::optional<QString> tmdbId{};
    std::optional<QString> telvioLib{};
    QStringList genres{};
    QList<JfPerson> cast{};
    QList<JfItem> versions{};

    // Fails with json::ErroTipo when "Id" is missing or a present value has
    // the wrong kind; null counts as absent.
    static JfItem fromJson(const QJsonObject& json);
    // Every element of a list reply; a malformed element is left out and the
    // first such failure is reported, so one bad entry does not empty a row.
    static QList<JfItem> listaDeJson(const QJsonArray& itens);

    bool isSeries() const { return type == QLatin1String("Series"); }
    bool isEpisode() const { return type == QLatin1String("Episode"); }
    bool is4k() const;
    bool tem4k() const;
    std::optional<std::chrono::microseconds> runtime() const;
    std::chrono::microseconds resumePosition() const;
    QString versionLabel() const;
    // The media source to play for a wish of 4K or not; none without a wish
    // or with fewer than two sources.
    std::optional<QString> versaoNaQualidade(std::optional<bool> quer4k) const;
    // Whether the media source with that id (else the first) is 4K; none
    // without media sources.
    std::optional<bool> versao4k(const std::optional<QString>& mediaSourceId) const;

    // Merges copies of one title (same type and Tmdb id, one of them 4K) into
    // one entry carrying all of them in `versions`, and drops repeated episodes.
    static QList<JfItem> groupSeriesVersions(const QList<JfItem>& itens);

    // Field by field: a reloaded row that compares equal needs no repaint.
    // Defaulted in JfItem.cpp, not here: comparing `versions` asks whether
    // JfItem compares, which cannot be answered while JfItem is incomplete.
    bool operator==(const JfItem&) const;
};

} // namespace telvio
