// Frame intervals of the player page playing a local 1080p H.264 file with
// the statistics overlay hidden and then shown (read every second): the 99th
// percentile of the shown run against the hidden one. Goal: within 1.1x.
//
// Run under a display, e.g.
//   DISPLAY=:52 QT_QPA_PLATFORM=xcb build/bench/player_bench_estatisticas [seconds]

#include "core/jellyfin/JellyfinClient.h"
#include "core/async/SemEsperar.h"
#include "features/player/BibliotecaMpv.h"
#include "features/player/MotorMpv.h"
#include "features/player/NucleoMpv.h"
#include "features/player/PlayerScreen.h"
#include "features/player/VideoMpv.h"
#include "support/MidiaGerada.h"
#include "support/Palco.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace telvio;

namespace {

double percentil(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(std::min<qsizetype>(v.size() - 1, qsizetype(p * double(v.size()))));
}

// The intervals between presented frames over `segundos` of playback.
QList<double> intervalos(QQuickWindow& janela, int segundos)
{
    QList<double> v;
    QElapsedTimer relogio;
    relogio.start();
    qint64 ultimo = -1;
    const auto conexao = QObject::connect(&janela, &QQuickWindow::frameSwapped, &janela, [&] {
        const qint64 agora = relogio.nsecsElapsed();
        if (ultimo >= 0)
            v << (agora - ultimo) / 1e6;
        ultimo = agora;
    }, Qt::DirectConnection);
    QTest::qWait(segundos * 1000);
    QObject::disconnect(conexao);
    return v;
}

} // namespace

int main(int argc, char* argv[])
{
    usarOpenGlNoQtQuick();
    QGuiApplication app(argc, argv);
    const int segundos = argc > 1 ? std::max(2, atoi(argv[1])) : 8;
    if (!BibliotecaMpv::carregar()) {
        std::fprintf(stderr, "%s\n", qPrintable(BibliotecaMpv::erro()));
        return 1;
    }
    QTemporaryDir dir;
    testes::VideoDeTeste v;
    v.largura = 1920;
    v.altura = 1080;
    v.segundos = 2 * segundos + 6;
    const QString video = testes::gerarVideo(dir.path(), QStringLiteral("bench1080"), v);
    if (video.isEmpty())
        return 1;

    PlayerScreenState::definirAjusteMotor(
        [](MotorMpv& motor) { motor.definirPropriedade(QStringLiteral("ao"), QStringLiteral("null")); });
    QList<double> escondidas, mostradas;
    {
        testes::Palco palco(QSize(1280, 720));
        PlayerScreen p;
        p.client = std::make_shared<JellyfinClient>(MediaSession{});
        p.item.id = QStringLiteral("bench");
        p.item.name = QStringLiteral("Bench");
        p.item.type = QStringLiteral("Movie");
        p.filePath = video;
        QQuickItem* pagina = p.criar(palco.navegacao());
        semEsperar(palco.navegacao().abrir(pagina));
        auto* estado = estadoDaTela<PlayerScreenState>(pagina);
        if (!estado || !QTest::qWaitFor([&] { return estado->motor()->posicao() > 1; }, 30000)) {
            std::fprintf(stderr, "the file did not play\n");
            return 1;
        }
        escondidas = intervalos(*palco.janela, segundos);
        estado->alternarStats();
        mostradas = intervalos(*palco.janela, segundos);
    }
    aguardarEncerramentosMpv(std::chrono::seconds(20));

    const double p99Escondidas = percentil(escondidas, 0.99);
    const double p99Mostradas = percentil(mostradas, 0.99);
    const double razao = p99Escondidas > 0 ? p99Mostradas / p99Escondidas : 0;
    std::printf("frame intervals, local 1080p H.264 at 25 fps, %d s each\n", segundos);
    std::printf("  statistics hidden: median %.1f ms, p99 %.1f ms (%lld frames)\n", percentil(escondidas, 0.5),
                p99Escondidas, static_cast<long long>(escondidas.size()));
    std::printf("  statistics shown:  median %.1f ms, p99 %.1f ms (%lld frames)\n", percentil(mostradas, 0.5),
                p99Mostradas, static_cast<long long>(mostradas.size()));
    std::printf("  p99 ratio: %.2fx (goal: at most 1.10x) %s\n", razao, razao <= 1.1 ? "within goal" : "ABOVE GOAL");
    return 0;
}
