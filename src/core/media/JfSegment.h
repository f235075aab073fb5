#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

namespace telvio {

// An intro or outro stretch of a video, which the players offer to skip.
struct JfSegment {
    QString type{};   // "Intro" or "Outro"
    std::chrono::microseconds start{0};
    std::chrono::microseconds end{0};

    // From one media-segment record (ticks of 100 ns). None for other types,
    // and for a stretch that does not end after it starts: an outro at 0
    // would mark every playback as played.
    static std::optional<JfSegment> fromMediaSegment(const QJsonObject& json);
    // From the intro-skipper record: its "Introduction" and "Credits", in seconds.
    static QList<JfSegment> fromIntroSkipper(const QJsonObject& json);

    bool contains(std::chrono::microseconds posicao) const { return start <= posicao && posicao < end; }
    bool isIntro() const { return type == QLatin1String("Intro"); }
};

} // namespace telvio
