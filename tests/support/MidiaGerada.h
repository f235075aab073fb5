#pragma once

#include <QString>
#include <QStringList>

namespace telvio::testes {

// Describes a small video that ffmpeg makes at test time: H.264 whose upper half
// is red and lower half blue (so a grabbed frame shows both presence and
// orientation), two AAC tracks in Portuguese and English, and one SubRip track.
struct VideoDeTeste {
    int largura = 320;
    int altura = 180;
    int segundos = 4;
    QString legenda = QStringLiteral("Olá <b>mundo</b>");
    QString container = QStringLiteral("mkv");
    // Disposition of the two audio tracks and of the subtitle ("default",
    // "forced", "0" for none); empty leaves ffmpeg's own.
    QStringList disposicoesAudio;
    QString disposicaoLegenda;
    // A second subtitle track (the same text) in this language; empty: none.
    QString idiomaSegundaLegenda;
    QString disposicaoSegundaLegenda;
    // ffmpeg's encoder. "a64multi" writes a video no decoder here can read.
    QString codecVideo = QStringLiteral("libx264");
};

// Writes the file into `pasta` and gives its path; empty when ffmpeg failed
// (the reason goes to the test log).
QString gerarVideo(const QString& pasta, const QString& nome, const VideoDeTeste& v = {});

// Cuts an existing file into an HLS playlist "<nome>.m3u8" with one-second
// MPEG-TS segments beside it; gives the playlist's path.
QString gerarHls(const QString& origem, const QString& pasta, const QString& nome);

} // namespace telvio::testes
