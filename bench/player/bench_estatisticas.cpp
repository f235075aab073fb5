// Frame intervals of the player page playing a local 1080p H.264 file with
// the statistics overlay hidden and shown (read every second): the 99th
// percentile shown against hidden. Goal: within 1.1x.
//
// The machine's load drifts over a run, so the two states alternate in short
// blocks of equal length, each run starting with the other state than the
// one before; the first second after each switch is left out, so that the
// measured frames are the overlay's steady state and not its first build.
// Each run opens its own page; the figures are the medians over the runs.
//
// Run under a display, e.g.
//   DISPLAY=:52 QT_QPA_PLATFORM=xcb build/bench/player_bench_estatisticas [seconds] [runs]
// where seconds is each state's share of a run (default 8) and runs defaults to 5.

#include "PaginaDeArquivo.h"
#include "Video1080.h"

#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "motor/MotorMpv.h"
#include "motor/NucleoMpv.h"
#include "features/player/PlayerScreen.h"
#include "motor/VideoMpv.h"
#include "support/Palco.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <optional>

using namespace telvio;

namespace {

constexpr int blocoMs = 4000;
constexpr int descarteMs = 1000;

double percentil(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(std::min<qsizetype>(v.size() - 1, qsizetype(p * double(v.size()))));
}

// The event loop itself, not QTest::qWait: that one sleeps 10 ms whenever
// it finds no event, which would delay the frames being measured.
void esperar(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, Qt::PreciseTimer, &laco, &QEventLoop::quit);
    laco.exec();
}

// Appends to `v` the intervals between frames the window presents over `ms`.
void medir(QQuickWindow& janela, int ms, QList<double>& v)
{
    QElapsedTimer relogio;
    relogio.start();
    qint64 ultimo = -1;
    const auto conexao = QObject::connect(&janela, &QQuickWindow::frameSwapped, &janela, [&] {
        const qint64 agora = relogio.nsecsElapsed();
        if (ultimo >= 0)
            v << (agora - ultimo) / 1e6;
        ultimo = agora;
    }, Qt::DirectConnection);
    esperar(ms);
    QObject::disconnect(conexao);
}

struct Rodada {
    QList<double> escondidas;
    QList<double> mostradas;
    int leituras = 0;   // statistics refreshes within the measured shown time
};

std::optional<Rodada> rodar(const QString& video, int blocos, bool comecaMostrando)
{
    Rodada r;
    testes::Palco palco(QSize(1280, 720));
    const PlayerScreen p = bench::paginaDeArquivo(video);
    QQuickItem* pagina = p.criar(palco.navegacao());
    semEsperar(palco.navegacao().abrir(pagina));
    auto* estado = estadoDaTela<PlayerScreenState>(pagina);
    if (!estado || !QTest::qWaitFor([&] { return estado->motor()->posicao() > 1; }, 30000))
        return std::nullopt;
    bool medindoMostradas = false;
    QObject::connect(estado, &PlayerScreenState::statsMudaram, estado, [&] { r.leituras += medindoMostradas; });
    if (comecaMostrando)
        estado->alternarStats();
    for (int i = 0; i < 2 * blocos; ++i) {
        esperar(descarteMs);
        medindoMostradas = estado->mostrarStats();
        medir(*palco.janela, blocoMs - descarteMs, estado->mostrarStats() ? r.mostradas : r.escondidas);
        medindoMostradas = false;
        estado->alternarStats();
    }
    return r;
}

double mediana(QList<double> v) { return percentil(std::move(v), 0.5); }

} // namespace

int main(int argc, char* argv[])
{
    usarOpenGlNoQtQuick();
    QGuiApplication app(argc, argv);
    const int segundos = argc > 1 ? std::max(4, atoi(argv[1])) : 8;
    const int rodadas = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const int blocos = std::max(1, segundos * 1000 / blocoMs);
    QTemporaryDir dir;
    const QString video = bench::prepararVideo1080(dir.path(), 2 * blocos * blocoMs / 1000 + 6);
    if (video.isEmpty())
        return 1;
    PlayerScreenState::definirAjusteMotor(
        [](MotorMpv& motor) { motor.definirPropriedade(QStringLiteral("ao"), QStringLiteral("null")); });

    std::printf("frame intervals, local 1080p H.264 at 25 fps: %d runs, each %d blocks of %d s per state, "
                "alternating, the first %d s after each switch left out\n",
                rodadas, blocos, blocoMs / 1000, descarteMs / 1000);
    QList<double> p99Escondidas, p99Mostradas, razoes, medianasEscondidas, medianasMostradas;
    QList<double> todasEscondidas, todasMostradas;
    for (int i = 0; i < rodadas; ++i) {
        const std::optional<Rodada> r = rodar(video, blocos, i % 2 == 1);
        aguardarEncerramentosMpv(std::chrono::seconds(20));
        if (!r) {
            std::fprintf(stderr, "run %d: the file did not play\n", i + 1);
            continue;
        }
        const double e = percentil(r->escondidas, 0.99);
        const double m = percentil(r->mostradas, 0.99);
        p99Escondidas << e;
        p99Mostradas << m;
        razoes << (e > 0 ? m / e : 0);
        medianasEscondidas << mediana(r->escondidas);
        medianasMostradas << mediana(r->mostradas);
        todasEscondidas << r->escondidas;
        todasMostradas << r->mostradas;
        std::printf("  run %d (%s first): hidden p99 %.1f ms (%lld frames), shown p99 %.1f ms (%lld frames, "
                    "%d refreshes in %d s), ratio %.2fx\n",
                    i + 1, i % 2 == 1 ? "shown" : "hidden", e, static_cast<long long>(r->escondidas.size()), m,
                    static_cast<long long>(r->mostradas.size()), r->leituras,
                    blocos * (blocoMs - descarteMs) / 1000, razoes.last());
    }
    if (razoes.isEmpty())
        return 1;
    const auto [menor, maior] = std::minmax_element(razoes.cbegin(), razoes.cend());
    std::printf("  statistics hidden: median interval %.1f ms, p99 %.1f ms (median of runs)\n",
                mediana(medianasEscondidas), mediana(p99Escondidas));
    std::printf("  statistics shown:  median interval %.1f ms, p99 %.1f ms (median of runs)\n",
                mediana(medianasMostradas), mediana(p99Mostradas));
    const double razao = mediana(razoes);
    std::printf("  p99 ratio: median %.2fx, runs %.2fx to %.2fx (goal: at most 1.10x) %s\n", razao, *menor, *maior,
                razao <= 1.1 ? "within goal" : "ABOVE GOAL");
    // One run's 99th percentile is its second or third longest interval; all
    // runs' frames together give it more to stand on.
    const double todasE = percentil(todasEscondidas, 0.99);
    const double todasM = percentil(todasMostradas, 0.99);
    std::printf("  all runs' frames together: hidden p99 %.1f ms (%lld), shown p99 %.1f ms (%lld), ratio %.2fx\n",
                todasE, static_cast<long long>(todasEscondidas.size()), todasM,
                static_cast<long long>(todasMostradas.size()), todasE > 0 ? todasM / todasE : 0);
    return 0;
}
