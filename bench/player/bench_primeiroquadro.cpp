// Time from opening a player page to its first drawn frame of a local 1080p
// H.264 file, against mpv's own command-line player on the same file, as a
// ratio in one run. Goal: within 1.3x of mpv's own.
//
// Run under a display, e.g.
//   DISPLAY=:52 QT_QPA_PLATFORM=xcb build/bench/player_bench_primeiroquadro [repetitions]

#include "Mediana.h"
#include "PrimeiroQuadroDesktop.h"
#include "Video1080.h"


#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <optional>

#include <qcoro/qcorotask.h>

using namespace telvio;

using bench::mediana;

namespace {

// mpv reports, at verbose level, when the first frame after the start is shown.
std::optional<double> referencia(const QString& mpv, const QString& video)
{
    QProcess processo;
    processo.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer relogio;
    bool mostrou = false;
    double ms = 0;
    QByteArray acumulado;
    QObject::connect(&processo, &QProcess::readyRead, &processo, [&] {
        acumulado += processo.readAll();
        if (!mostrou && acumulado.contains("first video frame after restart shown")) {
            mostrou = true;
            ms = relogio.nsecsElapsed() / 1e6;
        }
    });
    relogio.start();
    processo.start(mpv, {QStringLiteral("--no-config"), QStringLiteral("--ao=null"), QStringLiteral("--frames=1"),
                         QStringLiteral("--geometry=1280x720"), QStringLiteral("--msg-level=all=error,cplayer=v"), video});
    if (!QTest::qWaitFor([&] { return mostrou || processo.state() == QProcess::NotRunning; }, 30000))
        processo.kill();
    processo.waitForFinished(30000);
    return mostrou ? std::optional<double>(ms) : std::nullopt;
}

} // namespace

int main(int argc, char* argv[])
{
    usarOpenGlNoQtQuick();
    QGuiApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString video = bench::prepararVideo1080(dir.path(), 5);
    if (video.isEmpty())
        return 1;
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));

    QList<double> nossos, deles;
    bench::primeiroQuadroDesktop(video, true);   // warm the disk cache and the decoder's libraries for both
    if (!mpv.isEmpty())
        referencia(mpv, video);
    for (int i = 0; i < repeticoes; ++i) {
        if (const auto t = bench::primeiroQuadroDesktop(video, true))
            nossos << *t;
        if (!mpv.isEmpty()) {
            if (const auto t = referencia(mpv, video))
                deles << *t;
        }
    }
    std::printf("first drawn frame, local 1080p H.264, median of %d\n", repeticoes);
    if (nossos.isEmpty()) {
        std::printf("  player page: not measured (it drew no frame)\n");
        return 1;
    }
    std::printf("  player page: %.1f ms (%lld runs)\n", mediana(nossos), static_cast<long long>(nossos.size()));
    if (deles.isEmpty()) {
        std::printf("  mpv: not measured (%s)\n", mpv.isEmpty() ? "mpv not installed" : "mpv showed no frame");
        return 0;
    }
    const double razao = mediana(nossos) / mediana(deles);
    std::printf("  mpv command line: %.1f ms (%lld runs)\n", mediana(deles), static_cast<long long>(deles.size()));
    std::printf("  ratio: %.2fx (goal: at most 1.30x) %s\n", razao, razao <= 1.3 ? "within goal" : "ABOVE GOAL");
    return 0;
}
