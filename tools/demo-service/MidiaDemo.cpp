#include "MidiaDemo.h"

#include "fakes/MidiaGerada.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace telvio::demo {
namespace {

const QString kNome = QStringLiteral("filme");
constexpr int kSegundosDoClipe = 20;
// Written last: a folder without it was never finished.
const QString kPronto = QStringLiteral("pronto");

MidiaDemo naPasta(const QDir& pasta, int segundos)
{
    return {pasta.filePath(kNome + QStringLiteral(".mkv")), pasta.filePath(QStringLiteral("conversoes")), segundos};
}

bool rodarFfmpeg(const QStringList& argumentos)
{
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                             QStringLiteral("-y")} + argumentos);
    return ffmpeg.waitForFinished(300000) && ffmpeg.exitStatus() == QProcess::NormalExit && ffmpeg.exitCode() == 0;
}

bool fazer(const QString& pasta, int segundos)
{
    // A short clip encoded once and repeated without encoding again: a film
    // of minutes in a few seconds of work.
    fakes::VideoDeTeste video;
    video.segundos = std::min(segundos, kSegundosDoClipe);
    video.legenda = QStringLiteral("Legenda de demonstração");
    const QString clipe = fakes::gerarVideo(pasta, QStringLiteral("clipe"), video);
    if (clipe.isEmpty())
        return false;
    const QDir dir(pasta);
    const QString arquivo = dir.filePath(kNome + QStringLiteral(".mkv"));
    const int voltas = (segundos + video.segundos - 1) / video.segundos - 1;
    if (!rodarFfmpeg({QStringLiteral("-stream_loop"), QString::number(voltas), QStringLiteral("-i"), clipe,
                      QStringLiteral("-map"), QStringLiteral("0"), QStringLiteral("-c"), QStringLiteral("copy"),
                      QStringLiteral("-t"), QString::number(segundos), arquivo}))
        return false;
    QFile::remove(clipe);
    QFile pronto(dir.filePath(kPronto));
    return pronto.open(QIODevice::WriteOnly);
}

} // namespace

std::optional<MidiaDemo> midiaDemo(const QString& pasta, int segundos)
{
    QDir raiz(pasta);
    const QString nomeFinal = QStringLiteral("filme-%1s").arg(segundos);
    const QDir final(raiz.filePath(nomeFinal));
    if (final.exists(kPronto))
        return naPasta(final, segundos);

    if (!raiz.mkpath(QStringLiteral(".")))
        return std::nullopt;
    QTextStream(stderr) << "making the demo's film of " << segundos << " s in " << final.path()
                        << " (the first time only)" << Qt::endl;
    // Made aside and moved in whole, so a service stopped halfway, or two
    // starting at once, never leave a film that only looks finished.
    QTemporaryDir obra(raiz.filePath(QStringLiteral(".fazendo-XXXXXX")));
    if (!obra.isValid() || !fazer(obra.path(), segundos))
        return std::nullopt;
    if (final.exists() && !final.exists(kPronto))
        QDir(final.path()).removeRecursively();
    // Another service may have finished first: its film is as good.
    if (!raiz.rename(QDir(obra.path()).dirName(), nomeFinal) && !final.exists(kPronto))
        return std::nullopt;
    return naPasta(final, segundos);
}

} // namespace telvio::demo
