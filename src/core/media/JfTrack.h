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
    // The server's number for the stream across the whole source (video, audio and
    // subtitles share one numbering), which its conversion and subtitle addresses take;
    // not the track's position among its own type.
    std::optional<int> index{};
    // A text subtitle the server can hand out on its own, beside a converted stream;
    // an image subtitle can only be burnt into the picture.
    bool texto = false;
    // A subtitle for the deaf and hard of hearing.
    bool surdos = false;

    // From one element of "MediaStreams" of type "Audio" or "Subtitle".
    static JfTrack fromAudio(const QJsonObject& stream);
    static JfTrack fromSubtitle(const QJsonObject& stream);

    bool operator==(const JfTrack&) const = default;
};

} // namespace telvio
