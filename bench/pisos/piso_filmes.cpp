// The long run's floor for films: one bare Qt Quick window on OpenGL, kept
// for the whole run as the program keeps its window, in which film after film
// gets a libmpv core and render context of its own, plays a few seconds and
// is freed again, with libmpv's defaults and no sound. What the program's
// private memory grows per film beyond this floor's is the program's own;
// what this floor grows is libmpv's and the OpenGL driver's.
//
//   piso_filmes <file> <films> <seconds>
// prints the private memory (RssAnon) before the first film and after every
// fifth.

#include "MemoriaDoProcesso.h"
#include "RenderMpv.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include <mpv/client.h>

namespace {

using namespace telvio::bench;

double mibPrivados()
{
    return double(telvio::bench::kibDoStatus("RssAnon:")) / 1024.0;
}

struct Piso {
    std::unique_ptr<QQuickWindow> janela = std::make_unique<QQuickWindow>();
    const char* arquivo = nullptr;
    // Set on the GUI thread, read on the render thread.
    std::atomic<mpv_handle*> mpv{nullptr};
    std::atomic<bool> liberar{false};
    mpv_render_context* render = nullptr;   // render thread only

    // Render thread, inside the window's pass: the window's context is
    // current and its own framebuffer bound.
    void desenhar()
    {
        if (!mpv)
            return;
        if (liberar) {
            // As a page's scene item goes: on the render thread, before the core.
            mpv_render_context_free(render);
            render = nullptr;
            liberar = false;
            mpv_handle* core = mpv.exchange(nullptr);
            QMetaObject::invokeMethod(janela.get(), [this, core] { terminarFilme(core); }, Qt::QueuedConnection);
            return;
        }
        if (!render) {
            render = criarRenderMpv(mpv.load(), janela.get());
            mpv_handle* core = mpv.load();
            const char* nome = arquivo;
            QMetaObject::invokeMethod(janela.get(), [core, nome] {
                const char* comando[] = {"loadfile", nome, nullptr};
                mpv_command(core, comando);
            }, Qt::QueuedConnection);
        }
        desenharMpv(render, janela.get());
    }

    // GUI thread: a new core; the render thread makes its render context at
    // the next frame.
    void comecarFilme()
    {
        mpv_handle* core = criarNucleoMpv();
        if (!core)
            std::exit(1);
        mpv = core;
        janela->update();
    }

    // GUI thread, once the render context is gone.
    void terminarFilme(mpv_handle* core)
    {
        mpv_terminate_destroy(core);
        emitirFim();
    }

    std::function<void()> emitirFim;
};

} // namespace

int main(int argc, char* argv[])
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QGuiApplication app(argc, argv);
    if (argc != 4) {
        std::fprintf(stderr, "usage: piso_filmes <file> <films> <seconds>\n");
        return 2;
    }
    const int filmes = std::max(2, std::atoi(argv[2]));
    const double segundos = std::max(1, std::atoi(argv[3]));
    Piso piso;
    piso.arquivo = argv[1];
    piso.janela->setColor(Qt::black);
    piso.janela->resize(1280, 720);
    QObject::connect(piso.janela.get(), &QQuickWindow::beforeRenderPassRecording, piso.janela.get(),
                     [&piso] { piso.desenhar(); }, Qt::DirectConnection);
    piso.janela->show();

    const auto ler = [](int filme) {
        std::printf("film %3d: RssAnon %.1f MiB\n", filme, mibPrivados());
        std::fflush(stdout);
    };
    int feitos = 0;
    QTimer vigia;
    piso.emitirFim = [&] {
        ++feitos;
        if (feitos % 5 == 0)
            ler(feitos);
        if (feitos == filmes) {
            app.quit();
            return;
        }
        piso.comecarFilme();
        vigia.start(50);
    };
    // Each film plays its seconds, then its render context is freed on the
    // render thread at the next frame.
    QObject::connect(&vigia, &QTimer::timeout, &app, [&] {
        double tempo = 0;
        if (!piso.mpv || mpv_get_property(piso.mpv, "playback-time", MPV_FORMAT_DOUBLE, &tempo) < 0 || tempo < segundos)
            return;
        vigia.stop();
        piso.liberar = true;
        piso.janela->update();
    });
    QTimer::singleShot(500, &app, [&] {
        ler(0);
        piso.comecarFilme();
        vigia.start(50);
    });
    const int r = app.exec();
    piso.janela.reset();
    return r;
}
