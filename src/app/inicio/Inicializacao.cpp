#include "app/inicio/Inicializacao.h"

#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "app/inicio/RelatorioErro.h"
#include "app/inicio/ReparoCacheImagens.h"
#include "core/Globais.h"
#include "core/async/FilaOrdenada.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/backend/TelvioApi.h"
#include "core/jellyfin/ApiCache.h"
#include "platform/Host.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLocale>
#include <QLoggingCategory>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QUrl>
#include <stdexcept>

#include <qcoro/qcoroqml.h>
#include <qcoro/qcorosignal.h>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcInicio, "telvio.inicio")

QCoro::Task<QString> versaoDoHost()
{
    co_return host::versaoAplicacao();
}

// The sign-in token for the start gate, the cached media session for the home.
QCoro::Task<void> lerSegredosGuardados()
{
    co_await TelvioApi::savedToken();
    co_await TelvioApi::cachedMediaSession();
}

QCoro::Task<void> lerEAbrir(std::function<QCoro::Task<void>()> ler, std::shared_ptr<PortaDaFila> lidos)
{
    try {
        co_await ler();
    } catch (...) {
        // The screens read them again and say why.
    }
    lidos->abrir();
}

QCoro::Task<void> abrirApos(std::chrono::milliseconds limite, std::shared_ptr<PortaDaFila> lidos)
{
    co_await esperar(limite);
    lidos->abrir();
}

QCoro::Task<void> chamarApos(std::chrono::milliseconds espera, std::function<void()> f)
{
    co_await esperar(espera);
    f();
}

// Old and surplus cache files go on a worker; start-up does not wait for them.
void aparApiCache()
{
    semEsperar(ApiCache::limpar());
}

// The TV presentation ignores the system's text size: every text keeps the
// size the views give it.
void desligarEscalaDeTexto()
{
    QFont fonte = QGuiApplication::font();
    fonte.setPixelSize(14);
    QGuiApplication::setFont(fonte);
}

} // namespace

DependenciasInicio DependenciasInicio::padrao()
{
    DependenciasInicio d;
    d.detectarTv = &host::detectTv;
    d.detectar4k = &host::detectar4k;
    d.lerVersao = &versaoDoHost;
    d.limparApiCache = &aparApiCache;
    d.lerSegredos = &lerSegredosGuardados;
    d.pastaDados = host::pastaDadosApp();
    d.pastaCacheImagens = QDir(host::pastaCacheApp()).filePath(QStringLiteral("libCachedImageData"));
    return d;
}

void definirIdentidade()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Telvio"));
    QCoreApplication::setApplicationName(QStringLiteral("telvio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TELVIO_VERSION));
}

void prepararToolkit()
{
    definirIdentidade();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoro::Qml::registerTypes();
}

QCoro::Task<void> iniciar(QQmlApplicationEngine& engine, DependenciasInicio d)
{
    auto& g = globais();
    const auto segredosLidos = std::make_shared<PortaDaFila>();
    if (d.lerSegredos)
        semEsperar(lerEAbrir(d.lerSegredos, segredosLidos));
    else
        segredosLidos->abrir();

    g.ehTv = co_await d.detectarTv();

    if (!g.ehTv) {
        // Without libmpv the program still opens: the loader says why, the
        // player says so when asked to play.
        if (d.inicializarLibmpv)
            d.inicializarLibmpv();
    } else {
        desligarEscalaDeTexto();
        if (d.prepararAnfitriaoTv)
            d.prepararAnfitriaoTv();
    }

    // Runs while the TV's 4K probe is asked.
    QCoro::Task<QString> leituraVersao = d.lerVersao();

    if (g.ehTv) {
        g.capacidade4k = co_await d.detectar4k();
        g.suporta4k = host::suporta4k(g.capacidade4k);
        CacheImagens::instancia().definirLimite(CacheImagens::limiteTv);
    }

    try {
        const QString versao = co_await std::move(leituraVersao);
        if (!versao.isEmpty())
            g.versaoApp = versao;
    } catch (...) {
        qCWarning(lcInicio) << "the application's version could not be read";
    }

    g.plataformaApp = g.ehTv ? QStringLiteral("tv") : QStringLiteral("windows");

    instalarGanchosDeErro(engine);

    repararCacheDeImagens(d.pastaDados);

    if (d.limparApiCache)
        d.limparApiCache();

    // With the token in memory the gate's first frame is the home's, not
    // the logo's. A slow keyring holds the views back only so long; the
    // gate then waits for it on its own.
    if (!segredosLidos->aberta()) {
        semEsperar(abrirApos(DependenciasInicio::esperaSegredos, segredosLidos));
        co_await qCoro(segredosLidos.get(), &PortaDaFila::abriu);
    }

    // The module's QML files live under qrc:/Telvio/.
    engine.addImportPath(QStringLiteral("qrc:/"));
    engine.addImageProvider(QLatin1String(ProvedorImagensRede::nome),
                            new ProvedorImagensRede(d.pastaCacheImagens, CacheImagens::instancia()));
    engine.load(QUrl(d.raiz));
    if (engine.rootObjects().isEmpty())
        throw std::runtime_error("the root view could not be built");

    if (!g.ehTv && d.aposPrimeiroQuadro) {
        if (auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()))
            QObject::connect(
                janela, &QQuickWindow::frameSwapped, &engine,
                [f = d.aposPrimeiroQuadro] { semEsperar(chamarApos(DependenciasInicio::esperaAposPrimeiroQuadro, f)); },
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        else
            d.aposPrimeiroQuadro();
    }
}

namespace {

QCoro::Task<void> partida(QQmlApplicationEngine& engine, DependenciasInicio d)
{
    try {
        co_await iniciar(engine, std::move(d));
    } catch (const std::exception& e) {
        qCCritical(lcInicio) << "start-up failed:" << e.what();
        QCoreApplication::exit(1);
    }
}

} // namespace

int executarAplicacao(QGuiApplication& app, DependenciasInicio dependencias)
{
    prepararToolkit();
    std::function<void()> aoSair = dependencias.aoSair;
    QQmlApplicationEngine engine;
    // Inside the event loop, so a failure can end it.
    QTimer::singleShot(0, &engine, [&engine, d = std::move(dependencias)]() mutable {
        semEsperar(partida(engine, std::move(d)));
    });
    const int codigo = app.exec();
    if (aoSair)
        aoSair();
    return codigo;
}

} // namespace telvio
