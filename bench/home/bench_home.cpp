// The real program on its desktop home, against the fake backend and media
// server of the tests, served from this process. Two measures:
//
//   inicio  start to home from a warm cache: a first run fills the API cache,
//           the image cache and the keyring; then, with both fakes answering
//           only after 2 s, each run times from process start to the first
//           frame after the first row's pictures are drawn, beside the start
//           gate's first frame of the same run.
//   memoria private (RssAnon) and total (VmRSS) memory of the program on the
//           home of a generated catalogue (120 films with posters), once the
//           mouse wheel has scrolled the rows until 100 and more posters were
//           decoded, beside a bare Qt Quick window's figures.
//
// Run inside a D-Bus session with the keyring, on an X display:
//
//     dbus-run-session -- scripts/with-keyring.sh build-rel/bench/home_bench_home inicio 5
//
// The program runs in a scratch home; the keyring entries it uses are put back at the end.

#include "MemoriaDoProcesso.h"
#include "ProgramaAcompanhado.h"
#include "jellyfin/Aguardar.h"
#include "core/secrets/Cofre.h"
#include "fakes/BackendFalso.h"
#include "fakes/JellyfinFalso.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <optional>
#include <vector>

using namespace telvio;

namespace {

const QStringList entradasCofre{QStringLiteral("telvio_app_token"), QStringLiteral("telvio_media_session")};
constexpr int atrasoMs = 2000;

bool imagensDesenhadas(const QByteArray& linha)
{
    return linha.contains("telvio.home: the first row's pictures are drawn");
}

// The program's environment: its own home (preferences, caches), this
// process's fakes as its service, the desktop presentation.
QProcessEnvironment ambienteDoPrograma(const QString& casa, const QUrl& servico)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* nome : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        ambiente.remove(QString::fromLatin1(nome));
    ambiente.insert(QStringLiteral("HOME"), casa);
    ambiente.insert(QStringLiteral("TELVIO_SERVICE_URL"), servico.toString());
    ambiente.insert(QStringLiteral("TELVIO_TV"), QStringLiteral("0"));
    ambiente.insert(QStringLiteral("QT_LOGGING_RULES"),
                    QStringLiteral("qt.scenegraph.time.renderloop.debug=true;telvio.home.info=true"));
    return ambiente;
}

// Runs the event loop until no request has reached either fake for `calmaMs`
// (the program has settled), at most `limiteMs`.
void esperarCalma(fakes::BackendFalso& backend, fakes::JellyfinFalso& jellyfin, int calmaMs, int limiteMs)
{
    QElapsedTimer desde;
    desde.start();
    QElapsedTimer total;
    total.start();
    const auto conexoes = {
        QObject::connect(&backend.servidor(), &fakes::ServidorFalso::pedidoRecebido, [&] { desde.restart(); }),
        QObject::connect(&jellyfin.servidor(), &fakes::ServidorFalso::pedidoRecebido, [&] { desde.restart(); })};
    QTimer despertar;
    despertar.start(50);
    bench::aguardar([&] { return desde.elapsed() >= calmaMs || total.elapsed() >= limiteMs; });
    for (const auto& c : conexoes)
        QObject::disconnect(c);
}

bool xdotool(const QStringList& argumentos)
{
    QProcess p;
    p.start(QStringLiteral("xdotool"), argumentos);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The distinct images the media server was asked for: posters only, or every kind.
int imagensPedidas(fakes::JellyfinFalso& jellyfin, bool soPosters)
{
    static const QRegularExpression imagem(QStringLiteral("^/Items/([^/]+)/Images/([^/]+)$"));
    QSet<QString> pedidas;
    for (const fakes::PedidoRecebido& p : jellyfin.servidor().pedidos()) {
        const auto c = imagem.match(p.caminho);
        if (c.hasMatch() && (!soPosters || c.captured(2) == QLatin1String("Primary")))
            pedidas.insert(c.captured(1) + QLatin1Char('/') + c.captured(2));
    }
    return int(pedidas.size());
}

struct Inicio {
    qint64 portao = -1;
    qint64 home = -1;
    int imagensDaRede = 0;
};

Inicio medirInicio(const QString& casa, fakes::BackendFalso& backend, fakes::JellyfinFalso& jellyfin)
{
    jellyfin.servidor().limparPedidos();
    bench::ProgramaAcompanhado programa(ambienteDoPrograma(casa, backend.url()));
    Inicio m;
    if (!programa.iniciar(QStringLiteral(TELVIO_PROGRAMA)))
        return m;
    m.portao = programa.ms(programa.esperar(bench::quadroDesenhado));
    const int desenhadas = programa.esperar(imagensDesenhadas);
    if (desenhadas >= 0)
        m.home = programa.ms(programa.esperar(bench::quadroDesenhado, desenhadas + 1));
    m.imagensDaRede = imagensPedidas(jellyfin, false);
    return m;
}

void inicio(int execucoes, fakes::BackendFalso& backend, fakes::JellyfinFalso& jellyfin)
{
    QTemporaryDir casa;
    {
        // The first run signs in with the stored token, chooses the only
        // profile and fills the caches; it ends once the program has settled.
        bench::ProgramaAcompanhado primeira(ambienteDoPrograma(casa.path(), backend.url()));
        primeira.iniciar(QStringLiteral(TELVIO_PROGRAMA));
        if (primeira.esperar(imagensDesenhadas, 0, 60000) < 0) {
            std::printf("the first run never drew its first row\n");
            return;
        }
        esperarCalma(backend, jellyfin, 3000, 30000);
    }
    jellyfin.latenciaMs = atrasoMs;
    for (const char* ponto : {"media", "account", "aviso", "profiles", "erros"})
        backend.falhar(QString::fromLatin1(ponto), fakes::FalhaBackend::atraso(atrasoMs));

    std::vector<qint64> portao, home;
    std::vector<double> razoes;
    for (int i = 0; i < execucoes; ++i) {
        const Inicio m = medirInicio(casa.path(), backend, jellyfin);
        std::printf("run %d: gate's first frame %lld ms, first row's pictures %lld ms, images fetched %d\n", i + 1,
                    static_cast<long long>(m.portao), static_cast<long long>(m.home), m.imagensDaRede);
        portao.push_back(m.portao);
        home.push_back(m.home);
        if (m.portao > 0 && m.home > 0)
            razoes.push_back(double(m.home) / double(m.portao));
    }
    std::sort(razoes.begin(), razoes.end());
    std::printf("runs: %d, fakes answering after %d ms\n", execucoes, atrasoMs);
    std::printf("process start to the start gate's first frame: %lld ms (median; %lld to %lld)\n",
                static_cast<long long>(bench::mediana(portao)),
                static_cast<long long>(*std::min_element(portao.begin(), portao.end())),
                static_cast<long long>(*std::max_element(portao.begin(), portao.end())));
    std::printf("process start to the frame with the first row's pictures: %lld ms (median; %lld to %lld)\n",
                static_cast<long long>(bench::mediana(home)),
                static_cast<long long>(*std::min_element(home.begin(), home.end())),
                static_cast<long long>(*std::max_element(home.begin(), home.end())));
    if (!razoes.empty())
        std::printf("ratio: %.2fx (median; %.2f to %.2f; goal: at most 1.25x)\n", razoes[razoes.size() / 2],
                    razoes.front(), razoes.back());
}

struct Memoria {
    qint64 privada = -1;
    qint64 total = -1;
    int posters = 0;
};

Memoria medirMemoria(fakes::BackendFalso& backend, fakes::JellyfinFalso& jellyfin)
{
    jellyfin.servidor().limparPedidos();
    QTemporaryDir casa;
    bench::ProgramaAcompanhado programa(ambienteDoPrograma(casa.path(), backend.url()));
    Memoria m;
    if (!programa.iniciar(QStringLiteral(TELVIO_PROGRAMA)) || programa.esperar(imagensDesenhadas, 0, 60000) < 0)
        return m;
    QProcess busca;
    busca.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), QStringLiteral("^Telvio\\+$")});
    busca.waitForFinished(30000);
    const QString janela = QString::fromLatin1(busca.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
    if (janela.isEmpty() || !xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela}))
        return m;
    // The wheel under the pointer: sideways along the row below it, then down to the next rows.
    if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela, QStringLiteral("700"), QStringLiteral("560")}))
        return m;
    for (int lote = 0; lote < 30 && imagensPedidas(jellyfin, true) < 110; ++lote) {
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("20"), QStringLiteral("--delay"),
                 QStringLiteral("20"), QStringLiteral("7")});
        xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
                 QStringLiteral("20"), QStringLiteral("5")});
        esperarCalma(backend, jellyfin, 300, 5000);
    }
    esperarCalma(backend, jellyfin, 3000, 20000);
    m.posters = imagensPedidas(jellyfin, true);
    m.privada = bench::kibDoStatus("RssAnon:", programa.pid());
    m.total = bench::kibDoStatus("VmRSS:", programa.pid());
    return m;
}

// This benchmark again, as a bare Qt Quick window: the floor any Qt Quick program stands on.
Memoria medirJanelaVazia(const QString& estePrograma)
{
    auto ambiente = QProcessEnvironment::systemEnvironment();
    bench::ProgramaAcompanhado janela(ambiente);
    Memoria m;
    if (!janela.iniciar(estePrograma, {QStringLiteral("--janela-vazia")})
        || janela.esperar([](const QByteArray& l) { return l.contains("bare window shown"); }) < 0)
        return m;
    QTimer pausa;
    pausa.setSingleShot(true);
    pausa.start(2000);
    bench::aguardar([&] { return !pausa.isActive(); });
    m.privada = bench::kibDoStatus("RssAnon:", janela.pid());
    m.total = bench::kibDoStatus("VmRSS:", janela.pid());
    return m;
}

int janelaVazia(QGuiApplication& app)
{
    QQmlApplicationEngine engine;
    engine.loadData("import QtQuick\nWindow { visible: true; width: 1280; height: 800; color: \"#07070C\" }");
    auto* janela = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!janela)
        return 1;
    QObject::connect(janela, &QQuickWindow::frameSwapped, janela, [] {
        static bool dito = false;
        if (!dito) {
            dito = true;
            std::printf("bare window shown\n");
            std::fflush(stdout);
        }
    });
    return app.exec();
}

double mib(qint64 kib)
{
    return kib / 1024.0;
}

void memoria(int execucoes, const QString& estePrograma, fakes::BackendFalso& backend, fakes::JellyfinFalso& jellyfin)
{
    jellyfin.adicionarAcervo(4, 30);
    std::vector<qint64> privada, total, privadaVazia, totalVazia;
    for (int i = 0; i < execucoes; ++i) {
        const Memoria home = medirMemoria(backend, jellyfin);
        const Memoria vazia = medirJanelaVazia(estePrograma);
        std::printf("run %d: home with %d posters fetched: RssAnon %.1f MiB, VmRSS %.1f MiB; "
                    "bare window: RssAnon %.1f MiB, VmRSS %.1f MiB\n",
                    i + 1, home.posters, mib(home.privada), mib(home.total), mib(vazia.privada), mib(vazia.total));
        privada.push_back(home.privada);
        total.push_back(home.total);
        privadaVazia.push_back(vazia.privada);
        totalVazia.push_back(vazia.total);
    }
    const auto faixa = [](const std::vector<qint64>& v) {
        return QStringLiteral("%1 MiB (median; %2 to %3)")
            .arg(mib(bench::mediana(v)), 0, 'f', 1)
            .arg(mib(*std::min_element(v.begin(), v.end())), 0, 'f', 1)
            .arg(mib(*std::max_element(v.begin(), v.end())), 0, 'f', 1);
    };
    std::printf("runs: %d\n", execucoes);
    std::printf("desktop home, RssAnon: %s (goal: at most 120 MiB)\n", qPrintable(faixa(privada)));
    std::printf("desktop home, VmRSS: %s\n", qPrintable(faixa(total)));
    std::printf("bare Qt Quick window, RssAnon: %s\n", qPrintable(faixa(privadaVazia)));
    std::printf("bare Qt Quick window, VmRSS: %s\n", qPrintable(faixa(totalVazia)));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("inicio");
    if (modo == QLatin1String("--janela-vazia"))
        return janelaVazia(app);
    QCoreApplication::setOrganizationName(QStringLiteral("Telvio"));
    QCoreApplication::setApplicationName(QStringLiteral("telvio"));
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    if (modo != QLatin1String("inicio") && modo != QLatin1String("memoria")) {
        std::printf("usage: %s [inicio|memoria] [runs]\n", argv[0]);
        return 1;
    }

    fakes::BackendFalso backend;
    fakes::JellyfinFalso jellyfin;
    if (!backend.iniciar() || !jellyfin.iniciar())
        return 1;
    backend.definirServidorMidia(jellyfin.url().toString());
    backend.definirPerfis({fakes::PerfilFalso{QStringLiteral("p1"), QStringLiteral("Ana"), 3, true,
                                              fakes::JellyfinFalso::usuarioPadrao(), fakes::JellyfinFalso::tokenPadrao()}});

    std::vector<std::optional<QString>> anteriores;
    for (const QString& entrada : entradasCofre) {
        anteriores.push_back(bench::concluir(Cofre::ler(entrada)));
        bench::concluir(Cofre::apagar(entrada));
    }
    bench::concluir(Cofre::gravar(entradasCofre.first(), backend.emitirToken()));

    if (modo == QLatin1String("inicio"))
        inicio(execucoes, backend, jellyfin);
    else
        memoria(execucoes, QCoreApplication::applicationFilePath(), backend, jellyfin);

    for (qsizetype i = 0; i < entradasCofre.size(); ++i) {
        if (anteriores[size_t(i)])
            bench::concluir(Cofre::gravar(entradasCofre[i], *anteriores[size_t(i)]));
        else
            bench::concluir(Cofre::apagar(entradasCofre[i]));
    }
    return 0;
}
