/*
 * Makes small test videos by running the ffmpeg program, and repackages existing files as HLS.
 * `gerarVideo` writes a temporary subtitle file, builds one argument list from synthetic picture
 * and tone sources, and runs it; `gerarHls` copies streams without encoding again. Both go through
 * `rodarFfmpeg`, which blocks until the process ends, and both return an empty path on failure. No
 * state is kept between calls, so the same folder and name overwrite the earlier result.
 */
#include "fakes/MidiaGerada.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtDebug>

namespace telvio::fakes {

namespace {

// `-y` overwrites an existing output instead of asking, which nobody could answer here. Merged
// channels put ffmpeg's error text into what `readAll` logs.
bool rodarFfmpeg(const QStringList& argumentos)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                                       QStringLiteral("error"), QStringLiteral("-y")} + argumentos);
    // The wait is limited to two minutes and also fails when ffmpeg cannot be started. A process
    // still running then is killed when `ffmpeg` goes out of scope.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg failed:" << ffmpeg.readAll();
        return false;
    }
    return true;
}

// Formats a SubRip time: 75 gives "00:01:15,000". The hour is fixed at 00, so durations must stay
// under 3600 seconds.
QString tempo(int segundos)
{
    return QStringLiteral("00:%1:%2,000").arg(segundos / 60, 2, 10, QLatin1Char('0')).arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The order of ffmpeg's inputs matters here: 0 is the picture, 1 to n are the tones, and n + 1 is
// the subtitle file. The `-map` arguments below rely on it.
QString gerarVideo(const QString& pasta, const QString& nome, const VideoDeTeste& v)
{
    const QDir dir(pasta);
    const QString srt = dir.filePath(nome + QStringLiteral(".srt"));
    QFile arquivo(srt);
    if (!arquivo.open(QIODevice::WriteOnly))
        return {};
    // A single cue spans the whole video, so the caption is due at whatever moment a test looks.
    arquivo.write(QStringLiteral("1\n%1 --> %2\n%3\n\n").arg(tempo(0), tempo(v.segundos), v.legenda).toUtf8());
    // Closing flushes the text to disk before ffmpeg opens the file.
    arquivo.close();

    const QString d = QString::number(v.segundos);
    const QString imagem = QStringLiteral("color=c=blue:s=%1x%2:r=25:d=%3,drawbox=x=0:y=0:w=iw:h=ih/2:color=red:t=fill,format=yuv420p")
                               .arg(v.largura).arg(v.altura).arg(d);
    const QString saida = dir.filePath(nome + QLatin1Char('.') + v.container);
    // An empty list stands for the defaults, so it cannot ask for a video without sound.
    const QList<FaixaDeTeste> audios =
        v.audios.isEmpty() ? QList<FaixaDeTeste>{{QStringLiteral("por")}, {QStringLiteral("eng")}} : v.audios;
    const QList<FaixaDeTeste> legendas = v.legendas.isEmpty() ? QList<FaixaDeTeste>{{QStringLiteral("por")}} : v.legendas;
    QStringList argumentos{QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), imagem};
    for (int i = 0; i < audios.size(); ++i) {
        // Each track gets its own pitch, 440 Hz, 880 Hz, 1320 Hz and so on, so the tracks can be
        // told apart by their sound.
        argumentos << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i")
                   << QStringLiteral("sine=frequency=%1:duration=%2").arg(440 * (i + 1)).arg(d);
    }
    argumentos << QStringLiteral("-i") << srt << QStringLiteral("-map") << QStringLiteral("0:v");
    for (int i = 0; i < audios.size(); ++i)
        argumentos << QStringLiteral("-map") << QStringLiteral("%1:a").arg(i + 1);
    // With two audio tracks the subtitle input is number 3, giving "3:s". It is mapped once per
    // requested track, which is why they share one text.
    const QString entradaLegenda = QString::number(audios.size() + 1) + QStringLiteral(":s");
    for (int i = 0; i < legendas.size(); ++i)
        argumentos << QStringLiteral("-map") << entradaLegenda;
    // At 25 frames per second, `-g 25` puts a keyframe at least once a second, which `gerarHls`
    // needs for one-second cuts. MP4 takes `mov_text` because it cannot carry SubRip.
    argumentos << QStringLiteral("-c:v") << v.codecVideo << QStringLiteral("-preset") << QStringLiteral("ultrafast")
               << QStringLiteral("-g") << QStringLiteral("25") << QStringLiteral("-c:a") << QStringLiteral("aac")
               << QStringLiteral("-c:s")
               << (v.container == QLatin1String("mp4") ? QStringLiteral("mov_text") : QStringLiteral("srt"));
    // `fluxo` names an output stream: "a:0" with language "por" becomes `-metadata:s:a:0
    // language=por`.
    const auto metadados = [&argumentos](const QString& fluxo, const FaixaDeTeste& f) {
        if (!f.idioma.isEmpty())
            argumentos << QStringLiteral("-metadata:s:") + fluxo << QStringLiteral("language=") + f.idioma;
        if (!f.titulo.isEmpty())
            argumentos << QStringLiteral("-metadata:s:") + fluxo << QStringLiteral("title=") + f.titulo;
    };
    const auto disposicao = [&argumentos](const QString& fluxo, const FaixaDeTeste& f) {
        const QString valor = !f.disposicao.isEmpty() ? f.disposicao
                              : f.forcada         ? QStringLiteral("forced")
                                                  : QString();
        if (!valor.isEmpty())
            argumentos << QStringLiteral("-disposition:") + fluxo << valor;
    };
    for (int i = 0; i < audios.size(); ++i) {
        const QString fluxo = QStringLiteral("a:%1").arg(i);
        metadados(fluxo, audios[i]);
        disposicao(fluxo, audios[i]);
        // The sine source is already mono, so one channel needs no argument.
        if (audios[i].canais != 1)
            argumentos << QStringLiteral("-ac:") + fluxo << QString::number(audios[i].canais);
    }
    for (int i = 0; i < legendas.size(); ++i) {
        const QString fluxo = QStringLiteral("s:%1").arg(i);
        metadados(fluxo, legendas[i]);
        disposicao(fluxo, legendas[i]);
    }
    argumentos << saida;
    const bool ok = rodarFfmpeg(argumentos);
    // Left beside the video, mpv would load it as an extra external track.
    QFile::remove(srt);
    return ok ? saida : QString();
}

// Takes the video and the first audio track; subtitles are left out. Copied streams can be cut
// only at keyframes, so a source with sparser ones gives segments longer than a second.
QString gerarHls(const QString& origem, const QString& pasta, const QString& nome)
{
    const QDir dir(pasta);
    const QString playlist = dir.filePath(nome + QStringLiteral(".m3u8"));
    const QStringList argumentos{
        QStringLiteral("-i"), origem, QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("0:a:0"),
        QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("hls"),
        QStringLiteral("-hls_time"), QStringLiteral("1"), QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
        QStringLiteral("-hls_segment_filename"), dir.filePath(nome + QStringLiteral("%03d.ts")), playlist,
    };
    return rodarFfmpeg(argumentos) ? playlist : QString();
}

} // namespace telvio::fakes
