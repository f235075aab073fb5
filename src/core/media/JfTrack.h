#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace telvio {

// One audio or subtitle stream of a version, as the track lists show it.
struct JfTrack {
    QString rotulo{};
    std::optional<QString> language{};
    bool forced = false;
    bool isDefault = false;

    // From one element of "MediaStreams" of type "Audio" or "Subtitle".
    static JfTrack fromAudio(const QJsonObject& stream);
    static JfTrack fromSubtitle(const QJsonObject& stream);

    bool operator==(const JfTrack&) const = default;
};

} // namespace telvio
