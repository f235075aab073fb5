#pragma once

#include <QString>
#include <optional>

namespace telvio::demo {

// The demo's film: a real video file and the same film cut for HLS, as the
// server's transcoder would hand it out. The source is smaller than every
// quality the program asks for, and a transcoder never scales up, so one
// cut serves them all.
struct MidiaDemo {
    QString arquivo;    // the file (direct play and downloads)
    QString playlist;   // "main.m3u8"'s playlist, its segments beside it
    int segundos = 0;
};

// The film of `segundos` seconds kept in `pasta`, made there with ffmpeg the
// first time only (a run that stops halfway leaves nothing that counts as
// made). None when ffmpeg could not make it.
std::optional<MidiaDemo> midiaDemo(const QString& pasta, int segundos);

} // namespace telvio::demo
