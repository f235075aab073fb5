// Time from pushing a details page opened with a title (as a poster card
// opens it) to the first frame that shows that title, against its floor,
// pushing an empty page to its first frame. The goal is set on the GUI
// thread's share, the time to that frame's sync: at most 1.2x the empty
// page's in 95 % of pushes, each push against the empty push of its round.
// Against the machine's load: the two pushes alternate which goes first and
// every push starts with the renderer idle.
//
// Run under a display, e.g.
//   DISPLAY=:52 QT_QPA_PLATFORM=xcb build/bench/catalog_bench_detalhes [repetitions]
//
// Under callgrind (--separate-threads=yes) each push writes the GUI thread's
// counts, named "vazia" or "detalhes", from the push's start to the moment
// that thread hands its first frame to the renderer: instructions, free of
// the machine's load.

#include "Mediana.h"
#include "jellyfin/Aguardar.h"
#include "support/Palco.h"
#include "support/SessaoFalsa.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "app/tema/Tema.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/ApiCache.h"
#include "core/settings/Preferencias.h"
#include "fakes/JellyfinFalso.h"
#include "features/catalog/DetailsScreen.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(nome) ((void)(nome))
#endif

using namespace telvio;

using bench::mediana;

namespace {

struct Tempo {
    double sincronia = 0; // until the GUI thread hands that frame to the renderer: the page's own work
    double quadro = 0;    // until that frame's end
};

// From building the page to the end of the first frame whose scene held the
// page with `mostra` true; then the page is closed again. The scene is read
// while the window synchronises (the GUI thread waits then), and that same
// frame's end is the time: a frame already under way when the page was made
// does not count, whichever thread renders.
std::optional<Tempo> medir(testes::Palco& palco, const char* nome, const std::function<QQuickItem*()>& criar,
                           const std::function<bool(QQuickItem*)>& mostra)
{
    QQuickWindow* janela = palco.janela.get();
    QQuickItem* pagina = nullptr;
    bool quadroComPagina = false; // the renderer's, between its sync and its frame's end
    std::atomic<qint64> sincronia{-1};
    std::atomic<qint64> fim{-1};
    QElapsedTimer relogio;
    const auto conexaoSincronia = QObject::connect(
        janela, &QQuickWindow::beforeSynchronizing, janela,
        [&] {
            quadroComPagina = pagina && pagina->window() == janela && pagina->isVisible() && mostra(pagina);
            if (quadroComPagina && sincronia.load() < 0)
                sincronia = relogio.nsecsElapsed();
        },
        Qt::DirectConnection);
    // The GUI thread's last step before it waits for the sync, on that thread:
    // a callgrind request counts only the thread that makes it.
    bool contado = false;
    const auto conexaoContagem = QObject::connect(janela, &QQuickWindow::afterAnimating, janela, [&] {
        if (!contado && pagina && pagina->window() == janela && pagina->isVisible() && mostra(pagina)) {
            contado = true;
            CALLGRIND_DUMP_STATS_AT(nome);
        }
    });
    const auto conexaoFim = QObject::connect(
        janela, &QQuickWindow::afterFrameEnd, janela,
        [&] {
            if (quadroComPagina && fim.load() < 0) {
                fim = relogio.nsecsElapsed();
                // Wakes the waiting loop below, which sleeps until an event comes.
                QMetaObject::invokeMethod(janela, [] {}, Qt::QueuedConnection);
            }
        },
        Qt::DirectConnection);
    CALLGRIND_ZERO_STATS;
    relogio.start();
    pagina = criar();
    if (!pagina)
        return std::nullopt;
    semEsperar(palco.navegacao().abrir(pagina));
    // The loop blocks only for new events: QTest::qWaitFor would sleep 10 ms
    // between its checks, and that pause would be measured as the page's.
    QTimer limite;
    limite.setSingleShot(true);
    limite.start(10000);
    bench::aguardar([&] { return fim.load() >= 0 || !limite.isActive(); });
    const bool ok = fim.load() >= 0;
    const Tempo tempo{sincronia.load() / 1e6, fim.load() / 1e6};
    QObject::disconnect(conexaoSincronia);
    QObject::disconnect(conexaoContagem);
    QObject::disconnect(conexaoFim);
    QPointer<QQuickItem> saindo = pagina;
    qobject_cast<Pagina*>(pagina)->navegacao()->fechar();
    // Until its exit has run and it is gone: the next push starts on a still stack.
    const bool fechou = QTest::qWaitFor([&] { return palco.navegador->profundidade() == 1 && !saindo; }, 5000);
    // And with the renderer idle: the frame that drew the stack without the
    // page is over, so it does not delay the next push's first frame.
    std::atomic<bool> ocioso{false};
    const auto conexaoOcioso = QObject::connect(
        janela, &QQuickWindow::afterFrameEnd, janela, [&] { ocioso = true; }, Qt::DirectConnection);
    janela->update();
    const bool parou = QTest::qWaitFor([&] { return ocioso.load(); }, 5000);
    QObject::disconnect(conexaoOcioso);
    return ok && fechou && parou ? std::optional<Tempo>(tempo) : std::nullopt;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const int repeticoes = argc > 1 ? std::max(1, atoi(argv[1])) : 30;
    QTemporaryDir dir;
    Preferencias::usarArquivo(dir.filePath(QStringLiteral("p.ini")));
    ApiCache::usarPasta(dir.filePath(QStringLiteral("cache")));
    fakes::JellyfinFalso jf;
    if (!jf.iniciar())
        return 1;
    const auto client = testes::clienteDo(jf);
    CacheImagens memoria;
    testes::Palco palco(QSize(1280, 800));
    // The program's window is drawn in the page colour; so is this one.
    palco.janela->setColor(buildTelvioTheme().fundoPagina);
    palco.engine.addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(dir.filePath(QStringLiteral("img")), memoria));
    const QString id = jf.idDe(QStringLiteral("A Travessia"));
    const JfItem titulo = JfItem::fromJson(jf.item(id));

    QQmlComponent vazia(&palco.engine);
    vazia.setData("import Telvio\nPagina {}", QUrl(QStringLiteral("file:///bench/Vazia.qml")));

    QList<double> quadroVazia;
    QList<double> quadroDetalhes;
    QList<double> sincroniaVazia;
    QList<double> sincroniaDetalhes;
    const auto empurrarVazia = [&] {
        return medir(palco, "vazia", [&] { return qobject_cast<QQuickItem*>(vazia.create()); },
                     [](QQuickItem*) { return true; });
    };
    const auto empurrarDetalhes = [&] {
        return medir(
            palco, "detalhes", [&] { return DetailsScreen{client, id, titulo, {}, false}.criar(palco.navegacao()); },
            [&](QQuickItem* pagina) {
                auto* estado = estadoDaTela<DetailsScreenState>(pagina);
                return estado && estado->temItem() && estado->titulo() == titulo.name
                    && pagina->findChild<QObject*>(QStringLiteral("layout"))
                    && pagina->findChild<QObject*>(QStringLiteral("layout"))->property("status").toInt() == 1;
            });
    };
    for (int i = 0; i < repeticoes + 1; ++i) {
        // Each round swaps which page goes first, so neither always follows the other.
        std::optional<Tempo> a;
        std::optional<Tempo> b;
        if (i % 2 == 0) {
            a = empurrarVazia();
            b = empurrarDetalhes();
        } else {
            b = empurrarDetalhes();
            a = empurrarVazia();
        }
        if (!a || !b) {
            std::fprintf(stderr, "a page did not show\n");
            return 1;
        }
        // The first round warms the component caches of both.
        std::fprintf(stderr, "%.1f %.1f (sync %.1f %.1f)\n", a->quadro, b->quadro, a->sincronia, b->sincronia);
        if (i > 0) {
            quadroVazia << a->quadro;
            quadroDetalhes << b->quadro;
            sincroniaVazia << a->sincronia;
            sincroniaDetalhes << b->sincronia;
        }
    }
    const double v = mediana(quadroVazia);
    const double d = mediana(quadroDetalhes);
    std::printf("to the first frame's end: empty page %.1f ms, details page %.1f ms, ratio %.2fx\n", v, d,
                v > 0 ? d / v : 0.0);
    // The GUI thread's share, push by push: each details push against the
    // empty push of the same round, the two taken back to back.
    QList<double> razoes;
    for (qsizetype i = 0; i < sincroniaVazia.size(); ++i)
        razoes << sincroniaDetalhes.at(i) / sincroniaVazia.at(i);
    std::sort(razoes.begin(), razoes.end());
    const auto dentro = std::count_if(razoes.cbegin(), razoes.cend(), [](double r) { return r <= 1.2; });
    const double p95 = razoes.at(std::min<qsizetype>(razoes.size() - 1, qsizetype(0.95 * double(razoes.size()))));
    std::printf("GUI-thread time to the first sync: empty page (floor) %.1f ms, details page %.1f ms (medians); "
                "ratio per push: median %.2fx, 95th percentile %.2fx, %lld of %lld pushes within 1.2x; "
                "goal 1.2x in 95 %% of pushes: %s\n",
                mediana(sincroniaVazia), mediana(sincroniaDetalhes), mediana(razoes), p95,
                static_cast<long long>(dentro), static_cast<long long>(razoes.size()),
                p95 <= 1.2 ? "met" : "NOT MET");
    return 0;
}
