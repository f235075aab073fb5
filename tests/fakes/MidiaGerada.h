#pragma once

#include <QString>
#include <QList>
#include <QStringList>

namespace telvio::fakes {

// One audio or subtitle track of a generated video. An empty language or
// title writes none.
struct FaixaDeTeste {
    QString idioma;
    QString titulo{};
    // Audio only.
    int canais = 1;
    // Subtitles only: the "forced" disposition.
    bool forcada = false;
    // The track's whole disposition as ffmpeg writes it ("default", "forced",
    // "0" for none), in place of `forcada`; empty leaves ffmpeg's own.
    QString disposicao{};
};

// Describes a small video that ffmpeg makes at test time: H.264 whose upper half
// is red and lower half blue (so a grabbed frame shows both presence and
// orientation), AAC tracks (by default Portuguese and English) and SubRip tracks
// (by default one, Portuguese), all subtitle tracks with the same text.
struct VideoDeTeste {
    int largura = 320;
    int altura = 180;
    int segundos = 4;
    QString legenda = QStringLiteral("Olá <b>mundo</b>");
    QString container = QStringLiteral("mkv");
    // ffmpeg's encoder. "a64multi" writes a video no decoder here can read.
    QString codecVideo = QStringLiteral("libx264");
    // Empty: Portuguese and English audio, one Portuguese subtitle track.
    QList<FaixaDeTeste> audios{};
    QList<FaixaDeTeste> legendas{};
};

// Writes the file into `pasta` and gives its path; empty when ffmpeg failed
// (the reason goes to the test log).
QString gerarVideo(const QString& pasta, const QString& nome, const VideoDeTeste& v = {});

// Cuts an existing file into an HLS playlist "<nome>.m3u8" with one-second
// MPEG-TS segments beside it; gives the playlist's path.
QString gerarHls(const QString& origem, const QString& pasta, const QString& nome);

} // namespace telvio::fakes
