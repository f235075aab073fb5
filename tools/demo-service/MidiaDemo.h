#pragma once

#include <QString>
#include <optional>

namespace telvio::demo {

// The demo's film: a real video file, and the folder where the media
// server's conversions of it (one per audio and burnt-in subtitle) are kept
// from one run to the next, so only the first ask of each waits on ffmpeg.
// The source is smaller than every quality the program asks for, and a
// transcoder never scales up, so one conversion serves every quality.
struct MidiaDemo {
    QString arquivo;      // the file (direct play, conversions and downloads)
    QString conversoes;
    int segundos = 0;
};

// The film of `segundos` seconds kept in `pasta`, made there with ffmpeg the
// first time only (a run that stops halfway leaves nothing that counts as
// made). None when ffmpeg could not make it.
std::optional<MidiaDemo> midiaDemo(const QString& pasta, int segundos);

} // namespace telvio::demo
