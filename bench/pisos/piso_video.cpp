// The playback floor inside Qt Quick: a bare Qt Quick window of the player
// page's size on OpenGL, in which libmpv's render API draws every picture
// straight into the window's own pass, with libmpv's defaults and no sound.
// Nothing else is drawn, nothing else runs. What a page that plays the same
// file costs beyond this is the page's own, not libmpv's.
//
//   piso_video <file> <seconds>
// writes "playing" once a second of the file has played and one more second
// has gone by, then, after <seconds> more, "frames <n>" (the frames the
// window presented in between), and ends.

#include "RenderMpv.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <memory>

#include <mpv/client.h>

namespace {

using namespace telvio::bench;

struct Piso {
    std::unique_ptr<QQuickWindow> janela = std::make_unique<QQuickWindow>();
    mpv_handle* mpv = nullptr;
    mpv_render_context* render = nullptr;
    std::atomic<int> quadros{0};
    const char* arquivo = nullptr;

    // Render thread, the window's context current.
    void criarRender()
    {
        render = criarRenderMpv(mpv, janela.get());
        // libmpv opens its video output on loading: the render context must exist by then.
        QMetaObject::invokeMethod(janela.get(), [this] {
            const char* comando[] = {"loadfile", arquivo, nullptr};
            mpv_command(mpv, comando);
        }, Qt::QueuedConnection);
    }

    // Render thread, inside the window's pass.
    void desenhar()
    {
        if (!render)
            criarRender();
        desenharMpv(render, janela.get());
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: piso_video <file> <seconds>\n");
        return 2;
    }
    const int segundos = std::max(1, std::atoi(argv[2]));
    Piso piso;
    piso.arquivo = argv[1];
    piso.mpv = criarNucleoMpv();
    if (!piso.mpv)
        return 1;

    piso.janela->setColor(Qt::black);
    piso.janela->resize(1280, 720);
    QObject::connect(piso.janela.get(), &QQuickWindow::beforeRenderPassRecording, piso.janela.get(), [&piso] { piso.desenhar(); },
                     Qt::DirectConnection);
    QObject::connect(piso.janela.get(), &QQuickWindow::frameSwapped, piso.janela.get(), [&piso] { ++piso.quadros; },
                     Qt::DirectConnection);
    // The render context goes with the window's scene, on its thread.
    QObject::connect(piso.janela.get(), &QQuickWindow::sceneGraphInvalidated, piso.janela.get(), [&piso] {
        if (piso.render)
            mpv_render_context_free(piso.render);
        piso.render = nullptr;
    }, Qt::DirectConnection);
    piso.janela->show();

    // Once a second of the file has played, one more second, then the count.
    QTimer espera;
    QObject::connect(&espera, &QTimer::timeout, &app, [&] {
        double tempo = 0;
        if (mpv_get_property(piso.mpv, "playback-time", MPV_FORMAT_DOUBLE, &tempo) < 0 || tempo < 1)
            return;
        espera.stop();
        QTimer::singleShot(1000, Qt::PreciseTimer, &app, [&] {
            const int inicio = piso.quadros;
            std::printf("playing\n");
            std::fflush(stdout);
            QTimer::singleShot(segundos * 1000, Qt::PreciseTimer, &app, [&, inicio] {
                std::printf("frames %d\n", piso.quadros - inicio);
                std::fflush(stdout);
                app.quit();
            });
        });
    });
    espera.start(50);
    const int r = app.exec();
    // The window's scene, and with it the render context, goes before the core.
    piso.janela.reset();
    mpv_terminate_destroy(piso.mpv);
    return r;
}
