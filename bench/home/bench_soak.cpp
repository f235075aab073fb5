// A long run of the real program against the demo service, on the desktop,
// by keys only: from its home, a poster's details page opened and closed
// again and again, and every fourth time the film played from that page and
// left. Every sixteenth of the run it prints the program's private memory
// (RssAnon) beside what its memory image cache holds, so a growth that the
// cache does not explain shows.
//
//     scripts/with-display.sh taskset -c 2,3 build-rel/bench/home_bench_soak 400
//
// The argument is the number of details pages opened (400: the film is
// played 100 times, memory read every 25). libmpv and the OpenGL driver
// themselves take some 50 films to warm up, so a run of fewer than 300
// measures their warm-up. A second argument "--sem-filmes" plays none, to
// tell what the films leave from what the pages leave. The program signs in
// through the device activation as a new user would (about 10 s), in a
// scratch home with a D-Bus session and a keyring of its own. After the run
// the floor for films (bench/pisos/piso_filmes) plays the demo's film as many
// times, and its own growth is printed beside the program's.

#include "MemoriaDoProcesso.h"
#include "e2e/Motorista.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cstdio>
#include <utility>
#include <vector>

using telvio::testes::Motorista;

namespace {

// The program's process: below this one, running the build's program.
qint64 pidDoPrograma()
{
    const QString alvo = QFileInfo(QStringLiteral(TELVIO_PROGRAMA)).canonicalFilePath();
    const auto pai = [](qint64 pid) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return qint64(-1);
        const QByteArray texto = stat.readAll();
        // "pid (name) state ppid ...": the name may hold spaces.
        return texto.mid(texto.lastIndexOf(')') + 2).split(' ').value(1).toLongLong();
    };
    const qint64 eu = QCoreApplication::applicationPid();
    for (const QString& nome : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numero = false;
        const qint64 pid = nome.toLongLong(&numero);
        if (!numero || QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() != alvo)
            continue;
        for (qint64 p = pai(pid); p > 1; p = pai(p)) {
            if (p == eu)
                return pid;
        }
    }
    return -1;
}

struct Leitura {
    int ciclo = 0;
    int filmes = 0;
    double privada = 0;
    double cache = 0;
    int imagens = 0;
};

// The last report of the memory image cache the program wrote.
void lerCache(const QStringList& linhas, Leitura& l)
{
    static const QRegularExpression relato(QStringLiteral("memory cache holds ([0-9]+) bytes in ([0-9]+) pictures"));
    for (qsizetype i = linhas.size() - 1; i >= 0; --i) {
        const auto c = relato.match(linhas.at(i));
        if (c.hasMatch()) {
            l.cache = c.captured(1).toDouble() / (1024.0 * 1024.0);
            l.imagens = c.captured(2).toInt();
            return;
        }
    }
}

// The slope of the line that best fits the points (least squares), 0 for
// fewer than two distinct abscissas.
double inclinacao(const std::vector<std::pair<double, double>>& pontos)
{
    double mx = 0, my = 0;
    for (const auto& [x, y] : pontos) {
        mx += x;
        my += y;
    }
    mx /= double(std::max<std::size_t>(1, pontos.size()));
    my /= double(std::max<std::size_t>(1, pontos.size()));
    double sxy = 0, sxx = 0;
    for (const auto& [x, y] : pontos) {
        sxy += (x - mx) * (y - my);
        sxx += (x - mx) * (x - mx);
    }
    return sxx > 0 ? sxy / sxx : 0.0;
}

// The floor for films: the same film, as many times, each with a libmpv core
// and render context of its own in a bare Qt Quick window kept for the run;
// its private memory after every fifth film. Empty when it did not run.
std::vector<std::pair<double, double>> pisoDosFilmes(int filmes)
{
    const QString filme = QFileInfo(QStringLiteral(TELVIO_SERVICO_DEMO)).absolutePath()
        + QStringLiteral("/demo-media/filme-12s/filme.mkv");
    QProcess piso;
    piso.setProcessChannelMode(QProcess::SeparateChannels);
    piso.start(QStringLiteral(TELVIO_PISO_FILMES), {filme, QString::number(filmes), QStringLiteral("2")});
    std::vector<std::pair<double, double>> leituras;
    if (!piso.waitForFinished(filmes * 30000) || piso.exitCode() != 0)
        return leituras;
    static const QRegularExpression linha(QStringLiteral("^film +([0-9]+): RssAnon ([0-9.]+) MiB$"),
                                          QRegularExpression::MultilineOption);
    for (auto it = linha.globalMatch(QString::fromUtf8(piso.readAllStandardOutput())); it.hasNext();) {
        const auto c = it.next();
        leituras.emplace_back(c.captured(1).toDouble(), c.captured(2).toDouble());
    }
    return leituras;
}

bool falhou(const char* passo, const Motorista& m)
{
    const QStringList& linhas = m.linhasPrograma();
    std::printf("the run stopped: %s; the program's last lines:\n%s\n", passo,
                qPrintable(linhas.mid(std::max<qsizetype>(0, linhas.size() - 30)).join(QLatin1Char('\n'))));
    return false;
}

// From the home with a poster focused: its details page, and back.
bool abrirEFechar(Motorista& m, bool tocar)
{
    if (!m.teclar({QStringLiteral("Return")}) || !m.esperarTela(QStringLiteral("DetailsScreen")))
        return falhou("the details page did not open", m);
    if (tocar) {
        // The page is whole once its similar titles show. Its actions can
        // still be made anew after that, and the focus then leaves the main
        // button for the block around it: the button is sought again.
        if (!m.esperarCartazes(2) || !m.esperarFoco(QStringLiteral("layout")))
            return falhou("the page did not settle", m);
        const QString mostrado = QStringLiteral("telvio.telas.mostradas: shown PlayerScreen");
        bool tocou = false;
        for (int tentativa = 0; tentativa < 5 && !tocou; ++tentativa) {
            tocou = m.teclarAteFoco(QStringLiteral("Tab"), QStringLiteral("botaoPrincipal"), 12)
                && m.teclarAteRegistro(QStringLiteral("Return"), {mostrado}, mostrado, 1);
        }
        if (!tocou || !m.esperarPedidoMidia("POST", QStringLiteral("/Sessions/Playing")))
            return falhou("the film did not start", m);
        if (!m.teclar({QStringLiteral("Escape")}) || !m.esperarPedidoMidia("POST", QStringLiteral("/Sessions/Playing/Stopped"))
            || !m.esperarTela(QStringLiteral("DetailsScreen")))
            return falhou("the player did not close", m);
    }
    if (!m.teclar({QStringLiteral("Escape")}) || !m.esperarTela(QStringLiteral("HomeScreen"))
        || !m.esperarFoco(QStringLiteral("PosterCard")))
        return falhou("the home did not come back with its poster focused", m);
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const int ciclos = argc > 1 ? std::max(8, atoi(argv[1])) : 400;
    const int leituraCada = std::max(1, ciclos / 16);
    const bool comFilmes = !(argc > 2 && qstrcmp(argv[2], "--sem-filmes") == 0);

    // The program's cache reports, beside the rules the driver sets.
    QTemporaryFile regras;
    if (!regras.open() || regras.write("[Rules]\ntelvio.imagens.memoria.info=true\n") < 0 || !regras.flush())
        return 1;
    qputenv("QT_LOGGING_CONF", QFile::encodeName(regras.fileName()));

    Motorista m;
    // The activation confirms at the program's second poll (it polls every 3 s).
    if (!m.iniciarServico(4000) || !m.iniciarPrograma(false))
        {
        falhou("the demo service or the program did not start", m);
        return 1;
    }
    if (!m.esperarTela(QStringLiteral("ProfilePickerScreen")) || !m.esperarFoco(QStringLiteral("perfil0"))
        || !m.teclar({QStringLiteral("Return")}) || !m.esperarTela(QStringLiteral("HomeScreen")) || !m.esperarCartazes(6))
        {
        falhou("the activation did not reach the home", m);
        return 1;
    }
    if (!m.teclarAteFoco(QStringLiteral("Tab"), QStringLiteral("PosterCard"), 40))
        {
        falhou("no poster took the focus", m);
        return 1;
    }
    const qint64 pid = pidDoPrograma();
    if (pid < 0)
        {
        falhou("the program's process was not found", m);
        return 1;
    }

    std::vector<Leitura> leituras;
    QElapsedTimer relogio;
    relogio.start();
    const auto ler = [&](int ciclo, int filmes) {
        Leitura l;
        l.ciclo = ciclo;
        l.filmes = filmes;
        l.privada = double(telvio::bench::kibDoStatus("RssAnon:", pid)) / 1024.0;
        lerCache(m.linhasPrograma(), l);
        leituras.push_back(l);
        std::printf("cycle %3d (%2d films, %3lld s): RssAnon %.1f MiB, memory image cache %.1f MiB (%d pictures), "
                    "the rest %.1f MiB\n",
                    ciclo, filmes, static_cast<long long>(relogio.elapsed() / 1000), l.privada, l.cache, l.imagens,
                    l.privada - l.cache);
        std::fflush(stdout);
    };
    ler(0, 0);
    int filmes = 0;
    for (int ciclo = 1; ciclo <= ciclos; ++ciclo) {
        const bool tocar = comFilmes && ciclo % 4 == 0;
        if (!abrirEFechar(m, tocar))
            return 1;
        filmes += tocar;
        if (ciclo % leituraCada == 0)
            ler(ciclo, filmes);
    }
    // The growth beyond the cache's, per 100 cycles: over the whole run, and
    // once warm, over its second half (the first films load libmpv's
    // decoders and their threads, and the first pages the QML types).
    const auto crescimento = [&](const Leitura& de, const Leitura& ate) {
        return ate.ciclo > de.ciclo
            ? ((ate.privada - ate.cache) - (de.privada - de.cache)) * 100.0 / double(ate.ciclo - de.ciclo)
            : 0.0;
    };
    const Leitura& fim = leituras.back();
    const std::size_t meio = leituras.size() / 2;
    const Leitura& metade = leituras.at(meio);
    // Once warm the readings move up and down by a few MiB from one to the
    // next: the line that fits all of the second half's tells the trend
    // better than its two ends.
    std::vector<std::pair<double, double>> quentes;
    for (std::size_t i = meio; i < leituras.size(); ++i)
        quentes.emplace_back(leituras[i].ciclo, leituras[i].privada - leituras[i].cache);
    std::printf("growth beyond the memory image cache, per 100 cycles: from cycle %d to %d %.2f MiB; "
                "warm, from cycle %d to %d %.2f MiB between its ends, %.2f MiB by the line through its %zu readings "
                "(goal: at most 2 MiB)\n",
                leituras.front().ciclo, fim.ciclo, crescimento(leituras.front(), fim), metade.ciclo, fim.ciclo,
                crescimento(metade, fim), inclinacao(quentes) * 100.0, quentes.size());
    std::fflush(stdout);
    if (filmes > 0) {
        const auto piso = pisoDosFilmes(filmes);
        if (piso.size() < 3) {
            std::printf("the floor for films did not run\n");
            return 1;
        }
        const std::vector<std::pair<double, double>> pisoQuente(piso.begin() + std::ptrdiff_t(piso.size() / 2), piso.end());
        std::printf("floor: the same %d films, each its own libmpv core and render context in a bare Qt Quick window: "
                    "%.1f MiB before the first, %.1f MiB after the last; warm, from film %.0f to %d, %.2f MiB per %d "
                    "films (as many as 100 cycles play) by the line through its %zu readings\n",
                    filmes, piso.front().second, piso.back().second, pisoQuente.front().first, filmes,
                    inclinacao(pisoQuente) * 100.0 * filmes / ciclos, 100 * filmes / ciclos, pisoQuente.size());
    }
    return 0;
}
