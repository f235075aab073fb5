#pragma once

#include "motor/BibliotecaMpv.h"
#include "fakes/MidiaGerada.h"

#include <QString>
#include <cstdio>

namespace telvio::bench {

// Loads libmpv and writes a local 1080p H.264 file of `segundos` into
// `pasta`, giving its path; empty, with the reason on stderr, when either
// fails.
inline QString prepararVideo1080(const QString& pasta, int segundos)
{
    if (!BibliotecaMpv::carregar()) {
        std::fprintf(stderr, "%s\n", qPrintable(BibliotecaMpv::erro()));
        return {};
    }
    fakes::VideoDeTeste v;
    v.largura = 1920;
    v.altura = 1080;
    v.segundos = segundos;
    const QString video = fakes::gerarVideo(pasta, QStringLiteral("bench1080"), v);
    if (video.isEmpty())
        std::fprintf(stderr, "ffmpeg could not write the 1080p file\n");
    return video;
}

} // namespace telvio::bench
