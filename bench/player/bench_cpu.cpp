// CPU time (user + system, every thread) of the player page playing a local
// 1080p H.264 file at 25 fps for 10 s, in both presentations (the desktop
// player page; the TV player page, whose picture is the stand-in TV host's
// player view), against two floors on the same file: mpv's own player
// (--vo=gpu, same window size, no audio output; --gpu-sw lets it take Mesa's
// software OpenGL, as the page's window has) and libmpv's render API in a
// bare Qt Quick window (bench/pisos/piso_video), which shows the page's own
// cost apart from libmpv's. All four are taken in turns on the same cores,
// each run starting with the next one. Each prints the frames its window
// presented a second; a pair whose floor presented fewer than the video's
// rate is left out of the ratio, as the floor then did less work. Goal: at
// most 1.05x mpv's CPU in both presentations.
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
#include "core/Globais.h"
#include "core/tvplayer/ExoController.h"
#include "features/player/PlayerScreen.h"
#include "features/player/TvPlayerScreen.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"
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

// Writes "playing", waits `segundos`, then writes "frames <n>": the frames
// `janela` presented in between.
void contarQuadros(QQuickWindow& janela, int segundos)
{
    int quadros = 0;
    QObject::connect(&janela, &QQuickWindow::frameSwapped, &janela, [&] { ++quadros; }, Qt::DirectConnection);
    std::printf("playing\n");
    std::fflush(stdout);
    esperar(segundos * 1000);
    std::printf("frames %d\n", quadros);
    std::fflush(stdout);
}

// A measured process: the desktop player page in a 1280x720 window, as the
// program opens it for a local file. Counts once its bars have hidden (the
// pointer stays still) and faded out.
int paginaDesktop(const QString& video, int segundos)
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
    contarQuadros(*palco.janela, segundos);
    return 0;
}

// The other: the TV player page in a window of the same size, as the TV
// program opens it for a downloaded file, its picture drawn by the stand-in
// host's player view. Counts once its overlay has hidden and faded out.
int paginaTv(const QString& video, int segundos)
{
    globais().ehTv = true;
    instalarAnfitriaoMpv({});
    int r = 1;
    {
        testes::Palco palco(QSize(1280, 720));
        TvPlayerScreen t;
        t.client = std::make_shared<JellyfinClient>(MediaSession{});
        t.item = bench::paginaDeArquivo(video).item;
        t.filePath = video;
        QQuickItem* tela = t.criar(palco.navegacao());
        semEsperar(palco.navegacao().abrir(tela));
        auto* estado = estadoDaTela<TvPlayerScreenState>(tela);
        if (estado && QTest::qWaitFor([&] {
                return estado->exo() && estado->exo()->primeiroQuadro() && estado->tocando()
                       && estado->posicaoMs() > 1000 && !estado->overlayVisivel();
            }, 30000)) {
            esperar(1000);
            contarQuadros(*palco.janela, segundos);
            r = 0;
        }
    }
    anfitriaoTv::desinstalar();
    return r;
}

struct Medida {
    double cpu = -1;
    double porSegundo = -1; // frames the window presented a second
};

// CPU over the measured window of a program that writes "playing" and then
// "frames <n>" (a page, or the Qt Quick floor), scaled to `segundos` of wall time.
Medida medirContado(const QString& programa, const QStringList& argumentos, int segundos)
{
    bench::ProgramaAcompanhado acompanhado(QProcessEnvironment::systemEnvironment());
    const auto [comando, args] = bench::fixado(programa, argumentos);
    Medida m;
    if (!acompanhado.iniciar(comando, args))
        return m;
    const int tocando = acompanhado.esperar([](const QByteArray& l) { return l == "playing"; });
    if (tocando < 0)
        return m;
    const double antes = cpuDe(acompanhado.pid());
    QElapsedTimer relogio;
    relogio.start();
    const int fim = acompanhado.esperar([](const QByteArray& l) { return l.startsWith("frames "); }, tocando + 1,
                                        segundos * 1000 + 30000);
    if (fim < 0)
        return m;
    const double depois = cpuDe(acompanhado.pid());
    const double passados = relogio.nsecsElapsed() / 1e9;
    m.cpu = (depois - antes) * segundos / passados;
    m.porSegundo = acompanhado.linha(fim).mid(7).toDouble() / passados;
    return m;
}

// The buffer swaps mpv's player has made so far, as the preloaded counter wrote them.
long trocasEm(const QString& arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readLine().trimmed().toLong() : 0;
}

Medida medirMpv(const QString& mpv, const QString& video, int segundos, const QString& pasta)
{
    const QString trocas = pasta + QStringLiteral("/trocas");
    QFile::remove(trocas);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(TELVIO_CONTA_TROCAS));
    ambiente.insert(QStringLiteral("TELVIO_TROCAS"), trocas);
    bench::ProgramaAcompanhado programa(ambiente);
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
    const long trocasAntes = trocasEm(trocas);
    QElapsedTimer relogio;
    relogio.start();
    esperar(segundos * 1000);
    const double depois = cpuDe(programa.pid());
    const long trocasDepois = trocasEm(trocas);
    const double passados = relogio.nsecsElapsed() / 1e9;
    m.cpu = (depois - antes) * segundos / passados;
    if (trocasDepois > 0)
        m.porSegundo = double(trocasDepois - trocasAntes) / passados;
    return m;
}

// The video's rate; a floor counts as presenting it from 98 % of it on, as a
// window's count can miss the frame at either of its ends.
constexpr double kQuadrosPorSegundo = 25;
bool apresentouTudo(const Medida& m)
{
    return m.porSegundo >= kQuadrosPorSegundo * 0.98;
}

enum Quem { Desktop, Tv, Mpv, PisoQt, Quantos };
constexpr const char* kNomes[Quantos] = {"desktop page", "TV page", "mpv", "Qt Quick + libmpv"};

} // namespace

int main(int argc, char* argv[])
{
    usarOpenGlNoQtQuick();
    QGuiApplication app(argc, argv);
    if (argc == 4 && (std::strcmp(argv[1], "--pagina") == 0 || std::strcmp(argv[1], "--tv") == 0)) {
        if (!BibliotecaMpv::carregar())
            return 1;
        const QString video = QString::fromLocal8Bit(argv[2]);
        const int segundos = std::max(1, atoi(argv[3]));
        return std::strcmp(argv[1], "--tv") == 0 ? paginaTv(video, segundos) : paginaDesktop(video, segundos);
    }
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

    const QString eu = QCoreApplication::applicationFilePath();
    const QString segundosTexto = QString::number(segundos);
    auto medir = [&](Quem quem) {
        switch (quem) {
        case Desktop: return medirContado(eu, {QStringLiteral("--pagina"), video, segundosTexto}, segundos);
        case Tv: return medirContado(eu, {QStringLiteral("--tv"), video, segundosTexto}, segundos);
        case Mpv: return medirMpv(mpv, video, segundos, dir.path());
        default: return medirContado(QStringLiteral(TELVIO_PISO_VIDEO), {video, segundosTexto}, segundos);
        }
    };

    bench::Comparacao comparacoes[2][2];   // [page][floor]: desktop, TV against mpv, Qt Quick
    int deixados[2] = {0, 0};               // runs left out, per floor, for its frames
    QList<double> porSegundo[Quantos];
    for (int i = 0; i < execucoes; ++i) {
        // In turns, each run starting with the next of the four.
        Medida m[Quantos];
        for (int k = 0; k < Quantos; ++k) {
            const Quem quem = Quem((i + k) % Quantos);
            m[quem] = medir(quem);
        }
        std::printf("run %d:", i + 1);
        for (int k = 0; k < Quantos; ++k) {
            std::printf(" %s %.2f s CPU, %.1f frames/s%s", kNomes[k], m[k].cpu, m[k].porSegundo, k + 1 < Quantos ? ";" : "\n");
            if (m[k].porSegundo > 0)
                porSegundo[k] << m[k].porSegundo;
        }
        for (int piso = 0; piso < 2; ++piso) {
            const Medida& f = m[piso == 0 ? Mpv : PisoQt];
            if (!apresentouTudo(f)) {
                ++deixados[piso];
                continue;
            }
            comparacoes[0][piso].adicionar(m[Desktop].cpu, f.cpu);
            comparacoes[1][piso].adicionar(m[Tv].cpu, f.cpu);
        }
    }
    std::fflush(stdout);
    std::printf("%d s of local 1080p H.264 at 25 fps, %d runs, on cores %s\n", segundos, execucoes,
                qPrintable(bench::nucleos()));
    for (int piso = 0; piso < 2; ++piso) {
        if (deixados[piso] > 0)
            std::printf("%d of %d runs left out against %s: it presented fewer than 25 frames a second\n",
                        deixados[piso], execucoes, kNomes[piso == 0 ? Mpv : PisoQt]);
    }
    comparacoes[0][0].imprimir("CPU time (user + system) of the desktop player page, against mpv's own player", "s", 1.05);
    comparacoes[1][0].imprimir("CPU time (user + system) of the TV player page, against mpv's own player", "s", 1.05);
    comparacoes[0][1].imprimir("the desktop player page against libmpv in a bare Qt Quick window", "s", 1.05);
    comparacoes[1][1].imprimir("the TV player page against libmpv in a bare Qt Quick window", "s", 1.05);
    for (int k = 0; k < Quantos; ++k) {
        QList<double>& v = porSegundo[k];
        if (v.isEmpty()) {
            std::printf("frames %s presented a second: not measured\n", kNomes[k]);
            continue;
        }
        std::sort(v.begin(), v.end());
        std::printf("frames %s presented a second: %.1f (median; %.1f to %.1f); the video's rate: 25\n", kNomes[k],
                    bench::Comparacao::mediana(v), v.first(), v.last());
    }
    return 0;
}
