// Time from creating the TV player's native view to its first frame of a
// local 1080p H.264 file, beside the desktop player's surface on the same
// file in the same run, as a ratio. Goal: the TV view within 1.2x of the
// desktop surface.
//
// Run under a display, e.g.
//   scripts/with-display.sh build-rel/bench/player_bench_tvprimeiroquadro [repetitions]

#include "Mediana.h"
#include "PrimeiroQuadroDesktop.h"
#include "Video1080.h"

#include "core/tvplayer/ExoController.h"
#include "motor/NucleoMpv.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace telvio;

using bench::mediana;

namespace {

const QSize kTamanho(1280, 720);

// The TV: from creating the view (engine, window, native view, its
// controller, "open") to its "primeiroQuadro" call.
std::optional<double> tv(const QString& video)
{
    QElapsedTimer relogio;
    relogio.start();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto janela = std::make_unique<QQuickWindow>();
    janela->resize(kTamanho);
    QQmlComponent componente(&engine);
    componente.setData("import Telvio.TvHost\nTvNativeView { viewType: \"telvio/exo-view\";"
                       " creationParams: ({modo: \"auto\", dv: \"auto\", audio: \"pcm\"}) }",
                       QUrl());
    auto* vista = qobject_cast<QQuickItem*>(componente.create());
    if (!vista) {
        std::fprintf(stderr, "%s\n", qPrintable(componente.errorString()));
        return std::nullopt;
    }
    vista->setParentItem(janela->contentItem());
    vista->setSize(kTamanho);
    auto exo = std::make_unique<ExoController>(vista->property("viewId").toInt());
    auto abertura = exo->open(QStringLiteral("file://") + video);
    janela->show();
    const bool ok = QTest::qWaitFor([&] { return exo->primeiroQuadro(); }, 30000);
    const double ms = relogio.nsecsElapsed() / 1e6;
    exo.reset();
    delete vista;
    janela.reset();
    aguardarEncerramentosMpv(std::chrono::seconds(20));
    return ok ? std::optional<double>(ms) : std::nullopt;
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
    instalarAnfitriaoMpv({});

    QList<double> tvs, desktops;
    // Warms the disk cache and the decoder's libraries for both.
    tv(video);
    bench::primeiroQuadroDesktop(video, false);
    for (int i = 0; i < repeticoes; ++i) {
        if (const auto t = tv(video))
            tvs << *t;
        if (const auto t = bench::primeiroQuadroDesktop(video, false))
            desktops << *t;
    }
    anfitriaoTv::desinstalar();
    std::printf("first frame, local 1080p H.264, median of %d\n", repeticoes);
    if (tvs.isEmpty() || desktops.isEmpty()) {
        std::printf("  not measured: the %s drew no frame\n", tvs.isEmpty() ? "TV view" : "desktop surface");
        return 1;
    }
    const double razao = mediana(tvs) / mediana(desktops);
    std::printf("  TV native view: %.1f ms (%lld runs)\n", mediana(tvs), static_cast<long long>(tvs.size()));
    std::printf("  desktop surface: %.1f ms (%lld runs)\n", mediana(desktops), static_cast<long long>(desktops.size()));
    std::printf("  ratio: %.2fx (goal: at most 1.20x) %s\n", razao, razao <= 1.2 ? "within goal" : "ABOVE GOAL");
    return 0;
}
