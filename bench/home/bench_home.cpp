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
//           decoded, and each frame's own time while the wheel turned; beside
//           the same figures of its floor (pisos/piso_grade: the same picture
//           files at the same sizes in a plain Qt Quick grid of the home's
//           geometry, scrolled the same way), the two taken in turns on the
//           same cores.
//   tv      the same on the TV home, moved through with the remote's arrow
//           keys, beside the floor at the TV home's geometry (piso_grade --tv).
//
// Run inside a D-Bus session with the keyring, on an X display:
//
//     dbus-run-session -- scripts/with-keyring.sh build-rel/bench/home_bench_home inicio 5
//
// The program runs in a scratch home; the keyring entries it uses are put back at the end.

#include "Fixados.h"
#include "MemoriaDoProcesso.h"
#include "ProgramaAcompanhado.h"
#include "Razao.h"
#include "jellyfin/Aguardar.h"
#include "core/secrets/Cofre.h"
#include "fakes/BackendFalso.h"
#include "fakes/JellyfinFalso.h"

#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

using namespace telvio;

namespace {

const QStringList entradasCofre{QStringLiteral("telvio_app_token"), QStringLiteral("telvio_media_session")};
constexpr int atrasoMs = 2000;

// The program measured: this build's, or another build's named by
// TELVIO_BENCH_PROGRAMA (the build before a change, run in turns with it).
QString programaMedido()
{
    const QString outro = qEnvironmentVariable("TELVIO_BENCH_PROGRAMA");
    return outro.isEmpty() ? QStringLiteral(TELVIO_PROGRAMA) : outro;
}

bool imagensDesenhadas(const QByteArray& linha)
{
    return linha.contains("telvio.home: the first row's pictures are drawn");
}

// The program's environment: its own home (preferences, caches), this
// process's fakes as its service, the desktop presentation.
QProcessEnvironment ambienteDoPrograma(const QString& casa, const QUrl& servico, bool tv = false)
{
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    for (const char* nome : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        ambiente.remove(QString::fromLatin1(nome));
    ambiente.insert(QStringLiteral("HOME"), casa);
    ambiente.insert(QStringLiteral("TELVIO_SERVICE_URL"), servico.toString());
    ambiente.insert(QStringLiteral("TELVIO_TV"), tv ? QStringLiteral("1") : QStringLiteral("0"));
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
    const auto [comando, argumentos] = bench::fixado(programaMedido());
    if (!programa.iniciar(comando, argumentos))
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
        primeira.iniciar(programaMedido());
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
        std::printf("ratio: %.2fx (median; %.2f to %.2f; goal: at most 1.15x)\n", razoes[razoes.size() / 2],
                    razoes.front(), razoes.back());
}

// How far a scroll got, and what it cost: the posters decoded, each frame's
// own time while the wheel turned, then the memory once all had settled.
struct Memoria {
    qint64 privada = -1;
    qint64 total = -1;
    // Of the private memory, what anonymous executable mappings hold: the
    // software rasteriser's compiled shaders.
    qint64 codigo = -1;
    int posters = 0;
    // The wheel's batches it took.
    int lotes = 0;
    QList<double> quadros;
};

// Waits until `contar` has not changed for `calmaMs`, at most `limiteMs`.
void esperarEstavel(const std::function<int()>& contar, int calmaMs, int limiteMs)
{
    QElapsedTimer desde;
    desde.start();
    QElapsedTimer total;
    total.start();
    int ultimo = contar();
    QTimer despertar;
    despertar.start(50);
    bench::aguardar([&] {
        const int agora = contar();
        if (agora != ultimo) {
            ultimo = agora;
            desde.restart();
        }
        return desde.elapsed() >= calmaMs || total.elapsed() >= limiteMs;
    });
}

// One batch of the scroll: on the desktop the wheel under the pointer turns
// sideways along the row below it, then down to the next rows; on TV the
// remote's Right moves along a row eight cards, then Down to the next row.
void virar(bool tv)
{
    if (tv) {
        xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80"), QStringLiteral("Right"),
                 QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"),
                 QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Down")});
        return;
    }
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("20"), QStringLiteral("--delay"),
             QStringLiteral("20"), QStringLiteral("7")});
    xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QStringLiteral("2"), QStringLiteral("--delay"),
             QStringLiteral("20"), QStringLiteral("5")});
}

// The window named `nome` takes the focus and the pointer; batches of the
// scroll turn until `contar` reaches `alvo` (at most 30 batches), or `lotes`
// batches when it is given: the floor decodes every poster of its short rows
// before any turn, so it turns as many times as the program did. Returns the
// batches turned, -1 when the window was not found.
int rolar(const QString& nome, const std::function<int()>& contar, int alvo, bool tv, int lotes = -1)
{
    QProcess busca;
    busca.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), nome});
    busca.waitForFinished(30000);
    const QString janela = QString::fromLatin1(busca.readAllStandardOutput()).split(QLatin1Char('\n')).value(0).trimmed();
    if (janela.isEmpty() || !xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), janela}))
        return -1;
    if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), janela, QStringLiteral("700"), QStringLiteral("560")}))
        return -1;
    int lote = 0;
    for (; lotes >= 0 ? lote < lotes : lote < 30 && contar() < alvo; ++lote) {
        virar(tv);
        esperarEstavel(contar, 300, 5000);
    }
    return lote;
}

void lerMemoria(const bench::ProgramaAcompanhado& programa, Memoria& m)
{
    m.privada = bench::kibDoStatus("RssAnon:", programa.pid());
    m.total = bench::kibDoStatus("VmRSS:", programa.pid());
    m.codigo = bench::kibDeCodigoAnonimo(programa.pid());
}

Memoria medirMemoria(fakes::BackendFalso& backend, fakes::JellyfinFalso& jellyfin, int alvo, bool tv)
{
    jellyfin.servidor().limparPedidos();
    // A token of its own for each run: a run stopped while the keyring was
    // still writing what it keeps there could leave the next one without a
    // token, on the activation screen instead of its home.
    for (const QString& entrada : entradasCofre)
        bench::concluir(Cofre::apagar(entrada));
    bench::concluir(Cofre::gravar(entradasCofre.first(), backend.emitirToken()));
    QTemporaryDir casa;
    bench::ProgramaAcompanhado programa(ambienteDoPrograma(casa.path(), backend.url(), tv));
    Memoria m;
    const auto [comando, argumentos] = bench::fixado(programaMedido());
    if (!programa.iniciar(comando, argumentos) || programa.esperar(imagensDesenhadas, 0, 60000) < 0)
        return m;
    esperarCalma(backend, jellyfin, 1000, 10000);
    const int inicio = programa.linhas();
    m.lotes = rolar(QStringLiteral("^Telvio\\+$"), [&] { return imagensPedidas(jellyfin, true); }, alvo, tv);
    if (m.lotes < 0)
        return m;
    m.quadros = bench::temposDosQuadros(programa, inicio, programa.linhas());
    esperarCalma(backend, jellyfin, 3000, 20000);
    m.posters = imagensPedidas(jellyfin, true);
    lerMemoria(programa, m);
    return m;
}

// The floor's list (pisos/piso_grade): every picture the program's home
// asked for, fetched again from the fake into files, as it served them.
// Backdrops with their logos for the strip; posters in rows of 8, in the
// order they were asked for: a row of 8 cards lies within its list's width
// and cache, so every picture the program decoded is decoded here too, and
// the wheel scrolls rows of the home's height and width.
QString prepararPiso(fakes::JellyfinFalso& jellyfin, const QString& pasta)
{
    static const QRegularExpression imagem(QStringLiteral("^/Items/([^/]+)/Images/([^/]+)$"));
    QNetworkAccessManager rede;
    QHash<QString, QString> arquivos; // "id/type" -> file
    QStringList ordemPosters, ordemFundos;
    QHash<QString, QString> logos;    // id -> file
    const QList<fakes::PedidoRecebido> pedidos = jellyfin.servidor().pedidos();
    for (const fakes::PedidoRecebido& p : pedidos) {
        const auto c = imagem.match(p.caminho);
        const QString chave = c.captured(1) + QLatin1Char('/') + c.captured(2);
        if (!c.hasMatch() || arquivos.contains(chave))
            continue;
        QUrl url = jellyfin.url();
        url.setPath(QString::fromLatin1(p.caminhoBruto), QUrl::TolerantMode);
        url.setQuery(QString::fromLatin1(p.consultaBruta), QUrl::TolerantMode);
        QNetworkReply* resposta = rede.get(QNetworkRequest(url));
        bench::aguardar([&] { return resposta->isFinished(); });
        const QByteArray dados = resposta->readAll();
        const bool ok = resposta->error() == QNetworkReply::NoError && !dados.isEmpty();
        resposta->deleteLater();
        if (!ok)
            continue;
        const QString arquivo = QStringLiteral("%1/%2.img").arg(pasta).arg(arquivos.size());
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size())
            continue;
        arquivos.insert(chave, arquivo);
        if (c.captured(2) == QLatin1String("Backdrop"))
            ordemFundos << c.captured(1);
        else if (c.captured(2) == QLatin1String("Logo"))
            logos.insert(c.captured(1), arquivo);
        else
            ordemPosters << arquivo;
    }
    jellyfin.servidor().limparPedidos();
    QString texto;
    for (const QString& id : ordemFundos)
        texto += QStringLiteral("destaque %1 %2\n").arg(arquivos.value(id + QStringLiteral("/Backdrop")), logos.value(id, QStringLiteral("-")));
    for (qsizetype i = 0; i < ordemPosters.size(); i += 8)
        texto += QStringLiteral("fileira ") + ordemPosters.mid(i, 8).join(QLatin1Char(' ')) + QLatin1Char('\n');
    const QString lista = pasta + QStringLiteral("/piso.txt");
    QFile f(lista);
    if (ordemPosters.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(texto.toUtf8()) < 0)
        return {};
    return lista;
}

// The floor scrolled by as many batches of the same turns.
Memoria medirPiso(const QString& lista, int lotes, bool tv)
{
    auto ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.scenegraph.time.renderloop.debug=true"));
    bench::ProgramaAcompanhado piso(ambiente);
    Memoria m;
    QStringList argumentosPiso{lista};
    if (tv)
        argumentosPiso << QStringLiteral("--tv");
    const auto [comando, argumentos] = bench::fixado(QStringLiteral(TELVIO_PISO_GRADE), argumentosPiso);
    const auto posters = [&] {
        int n = 0;
        for (int i = 0; i < piso.linhas(); ++i)
            n += piso.linha(i).contains("floor poster loaded");
        return n;
    };
    if (!piso.iniciar(comando, argumentos) || piso.esperar(bench::quadroDesenhado) < 0)
        return m;
    esperarEstavel(posters, 1000, 10000);
    const int inicio = piso.linhas();
    m.lotes = rolar(QStringLiteral("^Piso$"), posters, 0, tv, lotes);
    if (m.lotes < 0)
        return m;
    m.quadros = bench::temposDosQuadros(piso, inicio, piso.linhas());
    esperarEstavel(posters, 3000, 20000);
    m.posters = posters();
    lerMemoria(piso, m);
    return m;
}

double mib(qint64 kib)
{
    return kib / 1024.0;
}

double percentil(QList<double> v, double p)
{
    if (v.isEmpty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.at(std::min<qsizetype>(v.size() - 1, qsizetype(p * double(v.size()))));
}

void memoria(int execucoes, fakes::BackendFalso& backend, fakes::JellyfinFalso& jellyfin, bool tv)
{
    jellyfin.adicionarAcervo(4, 30);
    constexpr int alvo = 110;
    QTemporaryDir pasta;
    // A first run of the program names the pictures; the floor shows the same files.
    const Memoria primeira = medirMemoria(backend, jellyfin, alvo, tv);
    const QString lista = prepararPiso(jellyfin, pasta.path());
    if (primeira.posters == 0 || lista.isEmpty()) {
        std::printf("the program's home showed no posters\n");
        return;
    }
    bench::Comparacao privada, total, p95, maior;
    QList<double> todosPrograma, todosPiso;
    for (int i = 0; i < execucoes; ++i) {
        // In turns, each pair starting with the other one; the floor turns the wheel as often as the program
        // did (the first run, when the floor goes first).
        Memoria programa, piso;
        if (i % 2 == 1)
            piso = medirPiso(lista, primeira.lotes, tv);
        programa = medirMemoria(backend, jellyfin, alvo, tv);
        if (i % 2 == 0)
            piso = medirPiso(lista, programa.lotes, tv);
        std::printf("run %d: program %d posters, RssAnon %.1f MiB (compiled shaders %.1f), VmRSS %.1f MiB, frames p95 %.0f ms, "
                    "longest %.0f ms (%lld frames, %d batches); floor %d posters, RssAnon %.1f MiB (compiled shaders %.1f), "
                    "VmRSS %.1f MiB, frames p95 %.0f ms, longest %.0f ms (%lld frames, %d batches)\n",
                    i + 1, programa.posters, mib(programa.privada), mib(programa.codigo), mib(programa.total),
                    percentil(programa.quadros, 0.95),
                    percentil(programa.quadros, 1), static_cast<long long>(programa.quadros.size()), programa.lotes, piso.posters,
                    mib(piso.privada), mib(piso.codigo), mib(piso.total), percentil(piso.quadros, 0.95),
                    percentil(piso.quadros, 1),
                    static_cast<long long>(piso.quadros.size()), piso.lotes);
        privada.adicionar(mib(programa.privada), mib(piso.privada));
        total.adicionar(mib(programa.total), mib(piso.total));
        p95.adicionar(percentil(programa.quadros, 0.95), percentil(piso.quadros, 0.95));
        maior.adicionar(percentil(programa.quadros, 1), percentil(piso.quadros, 1));
        todosPrograma << programa.quadros;
        todosPiso << piso.quadros;
    }
    std::printf("runs: %d, on cores %s\n", execucoes, qPrintable(bench::nucleos()));
    privada.imprimir(tv ? "TV home with 100+ posters, private memory (RssAnon)"
                        : "desktop home with 100+ posters, private memory (RssAnon)",
                     "MiB", 1.3);
    total.imprimir("the same, all resident memory (VmRSS)", "MiB", 99);
    p95.imprimir(tv ? "moving through it with the remote's arrows, each frame's own time, 95th percentile"
                    : "scrolling with the wheel, each frame's own time, 95th percentile",
                 "ms", 1.2);
    maior.imprimir("the same, longest frame", "ms", 2.0);
    std::printf("all runs' frames together: program p95 %.0f ms, longest %.0f ms (%lld frames); "
                "floor p95 %.0f ms, longest %.0f ms (%lld frames)\n",
                percentil(todosPrograma, 0.95), percentil(todosPrograma, 1), static_cast<long long>(todosPrograma.size()),
                percentil(todosPiso, 0.95), percentil(todosPiso, 1), static_cast<long long>(todosPiso.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString modo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("inicio");
    QCoreApplication::setOrganizationName(QStringLiteral("Telvio"));
    QCoreApplication::setApplicationName(QStringLiteral("telvio"));
    const int execucoes = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    if (modo != QLatin1String("inicio") && modo != QLatin1String("memoria") && modo != QLatin1String("tv")) {
        std::printf("usage: %s [inicio|memoria|tv] [runs]\n", argv[0]);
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
        memoria(execucoes, backend, jellyfin, modo == QLatin1String("tv"));

    for (qsizetype i = 0; i < entradasCofre.size(); ++i) {
        if (anteriores[size_t(i)])
            bench::concluir(Cofre::gravar(entradasCofre[i], *anteriores[size_t(i)]));
        else
            bench::concluir(Cofre::apagar(entradasCofre[i]));
    }
    return 0;
}
