/*
 * Makes media for tests by running the ffmpeg command, found through the PATH. gerarVideo writes a
 * temporary subtitle file, builds one argument list from the VideoDeTeste fields and hands it to
 * rodarFfmpeg; gerarHls repackages a finished file without encoding it again. Both block until
 * ffmpeg ends and turn its result into a path or an empty string. The target folder must exist
 * beforehand.
 */
#include "support/MidiaGerada.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtDebug>

namespace telvio::testes {

namespace {

bool rodarFfmpeg(const QStringList& argumentos)
{
    QProcess ffmpeg;
    // ffmpeg reports errors on stderr; merged, they come out of readAll() below.
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                                       QStringLiteral("error"), QStringLiteral("-y")} + argumentos);
    // waitForFinished is also false when ffmpeg could not start or two minutes passed; a process
    // still running then is killed by the QProcess destructor.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg failed:" << ffmpeg.readAll();
        return false;
    }
    return true;
}

QString tempo(int segundos)
{
    // 75 gives 00:01:15,000. The hours stay 00, so this suits durations under one hour.
    return QStringLiteral("00:%1:%2,000").arg(segundos / 60, 2, 10, QLatin1Char('0')).arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString gerarVideo(const QString& pasta, const QString& nome, const VideoDeTeste& v)
{
    const QDir dir(pasta);
    const QString srt = dir.filePath(nome + QStringLiteral(".srt"));
    QFile arquivo(srt);
    if (!arquivo.open(QIODevice::WriteOnly))
        return {};
    // One cue spans the whole video. A single arg() call fills all three places, so a %1 inside
    // the subtitle text stays as written.
    arquivo.write(QStringLiteral("1\n%1 --> %2\n%3\n\n").arg(tempo(0), tempo(v.segundos), v.legenda).toUtf8());
    arquivo.close();

    const QString d = QString::number(v.segundos);
    const QString imagem = QStringLiteral("color=c=blue:s=%1x%2:r=25:d=%3,drawbox=x=0:y=0:w=iw:h=ih/2:color=red:t=fill,format=yuv420p")
                               .arg(v.largura).arg(v.altura).arg(d);
    const QString saida = dir.filePath(nome + QLatin1Char('.') + v.container);
    QStringList disposicoes;
    for (int i = 0; i < v.disposicoesAudio.size(); ++i)
        disposicoes << QStringLiteral("-disposition:a:%1").arg(i) << v.disposicoesAudio.at(i);
    if (!v.disposicaoLegenda.isEmpty())
        disposicoes << QStringLiteral("-disposition:s:0") << v.disposicaoLegenda;
    // Maps input 3 again, after the first subtitle's -map, so this copy becomes output subtitle 1,
    // the index its options use.
    if (!v.idiomaSegundaLegenda.isEmpty()) {
        disposicoes << QStringLiteral("-map") << QStringLiteral("3:s") << QStringLiteral("-metadata:s:s:1")
                    << QStringLiteral("language=") + v.idiomaSegundaLegenda;
        if (!v.disposicaoSegundaLegenda.isEmpty())
            disposicoes << QStringLiteral("-disposition:s:1") << v.disposicaoSegundaLegenda;
    }
    // Inputs count from 0 in this order: picture, 440 Hz tone, 880 Hz tone, subtitles. The -map
    // order sets the output order, so audio 0 (por) is the 440 Hz tone. At 25 frames a second, -g
    // 25 keeps keyframes at most one second apart, which gerarHls relies on for its cuts. MP4 does
    // not take SubRip, hence mov_text.
    QStringList argumentos{
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), imagem,
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=440:duration=") + d,
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("sine=frequency=880:duration=") + d,
        QStringLiteral("-i"), srt,
        QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("1:a"),
        QStringLiteral("-map"), QStringLiteral("2:a"), QStringLiteral("-map"), QStringLiteral("3:s"),
        QStringLiteral("-c:v"), v.codecVideo, QStringLiteral("-preset"), QStringLiteral("ultrafast"),
        QStringLiteral("-g"), QStringLiteral("25"), QStringLiteral("-c:a"), QStringLiteral("aac"),
        QStringLiteral("-c:s"), v.container == QLatin1String("mp4") ? QStringLiteral("mov_text") : QStringLiteral("srt"),
        QStringLiteral("-metadata:s:a:0"), QStringLiteral("language=por"),
        QStringLiteral("-metadata:s:a:1"), QStringLiteral("language=eng"),
        QStringLiteral("-metadata:s:s:0"), QStringLiteral("language=por"),
    };
    // Output options: before the output file.
    argumentos << disposicoes << saida;
    const bool ok = rodarFfmpeg(argumentos);
    // Left beside the video, mpv would load it as an extra external track.
    QFile::remove(srt);
    return ok ? saida : QString();
}

QString gerarHls(const QString& origem, const QString& pasta, const QString& nome)
{
    const QDir dir(pasta);
    const QString playlist = dir.filePath(nome + QStringLiteral(".m3u8"));
    // Copied video can be cut only at keyframes it already has. The first audio track alone is
    // taken, and ffmpeg replaces %03d with the segment number.
    const QStringList argumentos{
        QStringLiteral("-i"), origem, QStringLiteral("-map"), QStringLiteral("0:v"), QStringLiteral("-map"), QStringLiteral("0:a:0"),
        QStringLiteral("-c"), QStringLiteral("copy"), QStringLiteral("-f"), QStringLiteral("hls"),
        QStringLiteral("-hls_time"), QStringLiteral("1"), QStringLiteral("-hls_playlist_type"), QStringLiteral("vod"),
        QStringLiteral("-hls_segment_filename"), dir.filePath(nome + QStringLiteral("%03d.ts")), playlist,
    };
    return rodarFfmpeg(argumentos) ? playlist : QString();
}

} // namespace telvio::testes
