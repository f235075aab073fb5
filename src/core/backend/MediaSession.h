#pragma once

#include <QJsonObject>
#include <QString>
#include <stdexcept>

namespace telvio {

// The media-server session the backend hands out for the chosen profile.
struct MediaSession {
    QString serverUrl;
    QString userId;
    QString accessToken;

    // Throws std::invalid_argument unless all three keys hold texts without a
    // quote, carriage return or line feed.
    static MediaSession fromJson(const QJsonObject& json);

    bool operator==(const MediaSession&) const = default;
};

} // namespace telvio
