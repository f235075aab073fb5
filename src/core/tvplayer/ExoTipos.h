#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <chrono>
#include <optional>
#include <stdexcept>

namespace telvio {

// A reply of the native player that does not have the shape the bridge reads.
class RespostaNativaInvalida : public std::runtime_error {
public:
    explicit RespostaNativaInvalida(const QString& motivo);
};

// One reading of the native player.
struct ExoState {
    // Longer than any title: readings are bounded by it where they enter, so
    // that every sum and product the player makes of them fits 64 bits.
    static constexpr std::chrono::milliseconds duracaoMaxima = std::chrono::hours(24 * 365);

    std::chrono::microseconds position{0};
    std::chrono::microseconds duration{0};
    bool playing = false;
    bool buffering = false;
    bool ended = false;

    // From a "state" reply; null reads as the start, nothing playing.
    static ExoState de(const QVariant& resposta);
};

// One audio or subtitle track of the native player.
struct ExoTrack {
    int group = 0;   // what "setAudio" and "setSubtitle" take
    std::optional<QString> label;
    std::optional<QString> lang;
    std::optional<int> channels;
    bool selected = false;
    bool forced = false;
    bool sdh = false;

    static ExoTrack de(const QVariant& mapa);
};

struct ExoTracks {
    QList<ExoTrack> audio;
    QList<ExoTrack> subtitle;

    // From a "tracks" reply; a missing list or a null reply is an empty list.
    static ExoTracks de(const QVariant& resposta);
};

} // namespace telvio
