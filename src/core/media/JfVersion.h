#pragma once

#include "core/media/JfTrack.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace telvio {

// One media source of an item: one copy or version of the video.
struct JfVersion {
    QString id{};
    std::optional<int> height{};
    std::optional<int> width{};
    std::optional<qint64> bitrate{};
    std::optional<QString> hdr{};   // display label of the video range
    QList<JfTrack> audios{};
    QList<JfTrack> legendas{};

    // From one element of "MediaSources"; a missing id fails with json::ErroTipo.
    static JfVersion fromJson(const QJsonObject& json);

    // "4K", "1080p", "720p", the height followed by "p", or "?" without a picture.
    QString resolutionLabel() const;

    // The track marked default, else the first; none for an empty list.
    static std::optional<JfTrack> padraoDe(const QList<JfTrack>& faixas);

    bool operator==(const JfVersion&) const = default;
};

} // namespace telvio
