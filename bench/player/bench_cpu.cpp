// CPU time (user + system, every thread) of the player page playing a local
// 1080p H.264 file at 25 fps for 10 s, against its floor, mpv's own player
// on the same file (--vo=gpu, same window size, no audio output; --gpu-sw
// lets it take Mesa's software OpenGL, as the page's window has), the two
// taken in turns on the same cores; and the frames the page's window
// presented a second, which should be the video's rate while nothing else
// on the page moves. Goal: at most 1.3x mpv's CPU.
//
// Run under a display, e.g.
//   scripts/with-display.sh build-rel/bench/player_bench_cpu [seconds] [runs]
// (defaults 10 and 5; TELVIO_BENCH_NUCLEOS names the cores, "0,1" unless set).

#include "Fixados.h"
#include "PaginaDeArquivo.h"
#include "ProgramaAcompanhado.h"
#include "Razao.h"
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
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unistd.h>

using namespace telvio;

namespace {

// User plus system time of process `pid`, every thread, in seconds; -1 when unreadable.
double cpuDe(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray texto = stat.readAll();
    // The fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> campos = texto.mid(texto.lastIndexOf(')') + 2).split(' ');
    if (campos.size() < 13)
        return -1;
    // utime and stime are the 14th and 15th fields of the line, the 12th and 13th after the name.
    return double(campos.at(11).toLongLong() + campos.at(12).toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

void esperar(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, Qt::PreciseTimer, &laco, &QEventLoop::quit);
    laco.exec();
}

// The measured process: the player page in a 1280x720 window, as the
// program opens it for a local file. Writes "playing" once its bars have hidden
// (the pointer stays still) and faded out, then "frames <n>" after `segundos`
// more, and ends.
int pagina(const QString& video, int segundos)
{
    PlayerScreenState::definirAjusteMotor(
        [](MotorMpv& motor) { motor.definirPropriedade(QStringLiteral("ao"), QStringLiteral("null")); });
    testes::Palco palco(QSize(1280, 720));
    const PlayerScreen p = bench::paginaDeArquivo(video);
    QQuickItem* tela = p.criar(palco.navegacao());
    semEsperar(palco.navegacao().abrir(tela));
    auto* estado = estadoDaTela<PlayerScreenState>(tela);
    if (!estado || !QTest::qWaitFor([&] { return estado->motor()->posicao() > 1 && !estado->controlesVisiveis(); }, 30000))
        return 1;
    // The bars' fade-out is over.
    esperar(1000);
    int quadros = 0;
    QObject::connect(palco.janela.get(), &QQuickWindow::frameSwapped, palco.janela.get(), [&] { ++quadros; },
                     Qt::DirectConnection);
    std::printf("playing\n");
    std::fflush(stdout);
    esperar(segundos * 1000);
    std::printf("frames %d\n", quadros);
    std::fflush(stdout);
    return 0;
}

struct Medida {
    double cpu = -1;
    double porSegundo = -1; // frames presented a second; the page only
};

// CPU over the measured window, scaled to `segundos` of wall time.
Medida medirPagina(const QString& video, int segundos)
{
    bench::ProgramaAcompanhado programa(QProcessEnvironment::systemEnvironment());
    const auto [comando, argumentos] = bench::fixado(
        QCoreApplication::applicationFilePath(), {QStringLiteral("--pagina"), video, QString::number(segundos)});
    Medida m;
    if (!programa.iniciar(comando, argumentos))
        return m;
    const int tocando = programa.esperar([](const QByteArray& l) { return l == "playing"; });
    if (tocando < 0)
        return m;
    const double antes = cpuDe(programa.pid());
    QElapsedTimer relogio;
    relogio.start();
    const int fim = programa.esperar([](const QByteArray& l) { return l.startsWith("frames "); }, tocando + 1,
                                     segundos * 1000 + 30000);
    if (fim < 0)
        return m;
    const double depois = cpuDe(programa.pid());
    const double passados = relogio.nsecsElapsed() / 1e9;
    m.cpu = (depois - antes) * segundos / passados;
    m.porSegundo = programa.linha(fim).mid(7).toDouble() / passados;
    return m;
}

Medida medirMpv(const QString& mpv, const QString& video, int segundos)
{
    bench::ProgramaAcompanhado programa(QProcessEnvironment::systemEnvironment());
    const auto [comando, argumentos] = bench::fixado(
        mpv, {QStringLiteral("--no-config"), QStringLiteral("--ao=null"), QStringLiteral("--vo=gpu"),
              // Here the only OpenGL is Mesa's software one, which mpv refuses unless told.
              QStringLiteral("--gpu-sw"), QStringLiteral("--geometry=1280x720"), QStringLiteral("--msg-level=all=error,cplayer=v"), video});
    Medida m;
    if (!programa.iniciar(comando, argumentos))
        return m;
    if (programa.esperar([](const QByteArray& l) { return l.contains("first video frame after restart shown"); }) < 0)
        return m;
    // The page's window starts once its bars have hidden and faded, about 4 s in.
    esperar(4000);
    const double antes = cpuDe(programa.pid());
    QElapsedTimer relogio;
    relogio.start();
    esperar(segundos * 1000);
    const double depois = cpuDe(programa.pid());
    m.cpu = (depois - antes) * segundos / (relogio.nsecsElapsed() / 1e9);
    return m;
}

} // namespace

int main(int argc, char* argv[])
{
    usarOpenGlNoQtQuick();
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::strcmp(argv[1], "--pagina") == 0)
        return BibliotecaMpv::carregar() ? pagina(QString::fromLocal8Bit(argv[2]), std::max(1, atoi(argv[3]))) : 1;
    const int segundos = argc > 1 ? std::max(2, atoi(argv[1])) : 10;
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));
    if (mpv.isEmpty()) {
        std::printf("mpv is not installed: no floor to measure against\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString video = bench::prepararVideo1080(dir.path(), segundos + 10);
    if (video.isEmpty())
        return 1;

    bench::Comparacao cpu;
    QList<double> porSegundo;
    for (int i = 0; i < execucoes; ++i) {
        // In turns, each pair starting with the other one.
        Medida nossa, deles;
        if (i % 2 == 1)
            deles = medirMpv(mpv, video, segundos);
        nossa = medirPagina(video, segundos);
        if (i % 2 == 0)
            deles = medirMpv(mpv, video, segundos);
        std::printf("run %d: player page %.2f s CPU, %.1f frames presented a second; mpv %.2f s CPU\n", i + 1,
                    nossa.cpu, nossa.porSegundo, deles.cpu);
        cpu.adicionar(nossa.cpu, deles.cpu);
        if (nossa.porSegundo > 0)
            porSegundo << nossa.porSegundo;
    }
    std::printf("%d s of local 1080p H.264 at 25 fps, %d runs, on cores %s\n", segundos, execucoes,
                qPrintable(bench::nucleos()));
    cpu.imprimir("CPU time (user + system) of the player page, against mpv's own player", "s", 1.3);
    if (!porSegundo.isEmpty()) {
        std::sort(porSegundo.begin(), porSegundo.end());
        std::printf("frames the player page presented a second: %.1f (median; %.1f to %.1f); goal: the video's 25\n",
                    bench::Comparacao::mediana(porSegundo), porSegundo.first(), porSegundo.last());
    }
    return 0;
}
