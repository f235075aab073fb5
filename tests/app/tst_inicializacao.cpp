/*
 * Runs the program's start, iniciar, with fake dependencies that write their steps into a shared
 * Registro, then checks the step order, the globals, the image cache limit and the root window.
 * dependencias builds the fakes, and a test may swap one field before moving the set into iniciar.
 * testes::concluir carries the coroutine to its end, while the tests about waits put a
 * RelogioManual in place first and move time by hand. init installs a new record and the report
 * and token hooks, and cleanup clears the hooks again.
 */
#include "support/ProgramaDeTestes.h"
#include "support/ItemPorNome.h"
#include "app/imagens/CacheImagens.h"
#include "app/inicio/FontesPortao.h"
#include "app/inicio/Inicializacao.h"
#include "app/inicio/RelatorioErro.h"
#include "app/navegacao/Navegador.h"
#include "core/Globais.h"
#include "core/async/FilaOrdenada.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "support/Concluir.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

#include <qcoro/qcorosignal.h>

using namespace telvio;

namespace {

struct Registro {
    // Steps in the order they ran. The desktop and tv tests compare the whole list, so a step that
    // is missing, repeated or out of place fails them.
    QStringList passos;
    QList<QPair<QString, QString>> relatorios;
};

QCoro::Task<bool> responderTv(std::shared_ptr<Registro> r, bool tv)
{
    r->passos << QStringLiteral("tv");
    co_return tv;
}

QCoro::Task<QMap<QString, bool>> responder4k(std::shared_ptr<Registro> r)
{
    r->passos << QStringLiteral("4k");
    co_return QMap<QString, bool>{{QStringLiteral("tela4k"), true}, {QStringLiteral("hevc4k"), false}};
}

QCoro::Task<QMap<QString, bool>> responderCom(QMap<QString, bool> capacidades)
{
    co_return capacidades;
}

QCoro::Task<QString> responderVersao(std::shared_ptr<Registro> r, QString versao, bool falhar)
{
    r->passos << QStringLiteral("versao");
    // Thrown inside a coroutine, the error is kept in the task and comes out where the task is
    // awaited, not where lerVersao is called.
    if (falhar)
        throw std::runtime_error("no version");
    co_return versao;
}

QCoro::Task<std::optional<QString>> semToken()
{
    co_return std::nullopt;
}

QCoro::Task<void> falharDepois()
{
    // The pause makes the task suspend, so semEsperar has already returned when the throw happens,
    // and the failure comes from the event loop.
    co_await esperar(std::chrono::milliseconds(1));
    throw std::runtime_error("a background failure nobody awaited");
}

// fim turns true only if iniciar ends without throwing. engine is held by reference across the
// await, so it has to outlive this task.
QCoro::Task<void> iniciarMarcando(QQmlApplicationEngine& engine, DependenciasInicio d, std::shared_ptr<bool> fim)
{
    co_await iniciar(engine, std::move(d));
    *fim = true;
}

} // namespace

class TstInicializacao : public QObject {
    Q_OBJECT
    QTemporaryDir m_dados;
    std::shared_ptr<Registro> m_r;

    QString indice() const { return QDir(m_dados.path()).filePath(QStringLiteral("libCachedImageData.json")); }

    // Every fake answers without waiting. aposPrimeiroQuadro is left as DependenciasInicio sets
    // it, and libmpvDepoisDoPrimeiroQuadro fills it in. limparApiCache keeps this, so the set must
    // not be used after the test object is gone.
    DependenciasInicio dependencias(bool tv, const QString& versao = QStringLiteral("3.1.4"), bool falharVersao = false)
    {
        auto r = m_r;
        DependenciasInicio d;
        d.detectarTv = [r, tv] { return responderTv(r, tv); };
        d.detectar4k = [r] { return responder4k(r); };
        d.lerVersao = [r, versao, falharVersao] { return responderVersao(r, versao, falharVersao); };
        d.inicializarLibmpv = [r] {
            r->passos << QStringLiteral("libmpv");
            return true;
        };
        d.prepararAnfitriaoTv = [r] {
            r->passos << QStringLiteral("anfitriao");
            return true;
        };
        d.limparApiCache = [r, this] {
            // The broken index is gone before the trim starts and the root view exists.
            r->passos << (QFile::exists(indice()) ? QStringLiteral("apicache com indice") : QStringLiteral("apicache"));
        };
        d.lerSegredos = [r]() -> QCoro::Task<void> {
            r->passos << QStringLiteral("segredos");
            co_return;
        };
        d.pastaDados = m_dados.path();
        d.pastaCacheImagens = QDir(m_dados.path()).filePath(QStringLiteral("imagens"));
        return d;
    }

    // Leaves JSON cut off after the colon, so it cannot be parsed. The file is closed, and so
    // flushed, when f goes out of scope. QVERIFY returns from this helper only, so the calling
    // test goes on after a failed open.
    void escreverIndiceQuebrado()
    {
        QFile f(indice());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{\"quebrado\":");
    }

private slots:
    void initTestCase() { prepararToolkit(); }

    void init()
    {
        testes::redefinirProcesso();
        // tv leaves the shared cache with another limit, and desktop expects the default, so the
        // limit is put back before each test and each data row.
        CacheImagens::instancia().definirLimite(CacheImagens::limitePadrao);
        m_r = std::make_shared<Registro>();
        auto r = m_r;
        definirDestinoRelatorios([r](const QString& erro, const QString& pilha) { r->relatorios.append({erro, pilha}); });
        definirLeituraToken([] { return semToken(); });
    }
    void cleanup()
    {
        definirDestinoRelatorios({});
        definirLeituraToken({});
        definirGanchoErroAssincrono({});
    }

    void desktop()
    {
        // Has to exist before iniciar runs: the step is logged as "apicache" only if the index was
        // removed by then, and as "apicache com indice" otherwise.
        escreverIndiceQuebrado();
        QQmlApplicationEngine engine;
        testes::concluir(iniciar(engine, dependencias(false)));
        const auto& g = globais();
        QCOMPARE(g.ehTv, false);
        QCOMPARE(g.plataformaApp, QStringLiteral("windows"));
        QCOMPARE(g.versaoApp, QStringLiteral("3.1.4"));
        QVERIFY(g.capacidade4k.isEmpty());
        QCOMPARE(m_r->passos, (QStringList{"segredos", "tv", "libmpv", "versao", "apicache"}));
        QCOMPARE(CacheImagens::instancia().limite(), CacheImagens::limitePadrao);
        QVERIFY(!QFile::exists(indice()));

        auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(janela);
        QCOMPARE(janela->title(), QStringLiteral("Telvio+"));
        auto* nav = qobject_cast<Navegador*>(testes::itemPorNome(janela->contentItem(), QStringLiteral("navegador")));
        QVERIFY(nav);
        // The page stack alone: no rescue, no TV traversal around it.
        QVERIFY(!testes::itemPorNome(janela->contentItem(), QStringLiteral("resgateFoco")));
        QVERIFY(!nav->voltarComEsc());
        QTRY_COMPARE(nav->profundidade(), 1);
        QCOMPARE(nav->topo()->objectName(), QStringLiteral("StartGate"));
    }

    void tv()
    {
        QQmlApplicationEngine engine;
        testes::concluir(iniciar(engine, dependencias(true)));
        const auto& g = globais();
        QCOMPARE(g.ehTv, true);
        QCOMPARE(g.plataformaApp, QStringLiteral("tv"));
        QCOMPARE(g.capacidade4k.value(QStringLiteral("tela4k")), true);
        QCOMPARE(g.capacidade4k.size(), 2);
        // No libmpv of the desktop's on the TV: the TV host, which plays and
        // answers the 4K probe, is ready before it. The version read runs
        // while the 4K probe is asked.
        QCOMPARE(m_r->passos, (QStringList{"segredos", "tv", "anfitriao", "versao", "4k", "apicache"}));
        QCOMPARE(CacheImagens::instancia().limite(), qint64(62914560));
        // The system's text size has no say: texts keep the sizes the views give.
        QCOMPARE(QGuiApplication::font().pixelSize(), 14);

        auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(janela);
        auto* resgate = testes::itemPorNome(janela->contentItem(), QStringLiteral("resgateFoco"));
        auto* nav = qobject_cast<Navegador*>(testes::itemPorNome(janela->contentItem(), QStringLiteral("navegador")));
        QVERIFY(resgate && nav);
        QVERIFY(resgate->isAncestorOf(nav));
        QVERIFY(nav->voltarComEsc());
    }

    // libmpv's load waits for the root window's first frame and the short
    // wait after it on the desktop, runs once, and never on the TV, whose
    // host loaded it before its views.
    void libmpvDepoisDoPrimeiroQuadro_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::newRow("desktop") << false;
        QTest::newRow("tv") << true;
    }
    void libmpvDepoisDoPrimeiroQuadro()
    {
        QFETCH(bool, tv);
        testes::RelogioManual relogio;
        DependenciasInicio d = dependencias(tv);
        QQmlApplicationEngine engine;
        auto chamadas = std::make_shared<int>(0);
        auto comQuadro = std::make_shared<bool>(false);
        // Counts the calls and notes whether the scene graph was ready at that moment; a check
        // made after the call could not tell whether the call came too early.
        d.aposPrimeiroQuadro = [&engine, chamadas, comQuadro] {
            ++*chamadas;
            auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
            *comQuadro = janela && janela->isSceneGraphInitialized();
        };
        testes::concluir(iniciar(engine, std::move(d)));
        auto* janela = qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
        QVERIFY(janela);
        QTRY_VERIFY(janela->isSceneGraphInitialized());
        if (!tv) {
            const auto espera = DependenciasInicio::esperaAposPrimeiroQuadro;
            // The alarm must be there before time moves, or the advance would pass with nothing
            // armed. One millisecond short of the wait gives 0 calls, and the last millisecond
            // gives 1.
            QTRY_VERIFY(relogio.temAlarmeEm(espera));
            relogio.avancar(espera - std::chrono::milliseconds(1));
            QCoreApplication::processEvents();
            QCOMPARE(*chamadas, 0);
            relogio.avancar(std::chrono::milliseconds(1));
            QTRY_COMPARE(*chamadas, 1);
            QVERIFY(*comQuadro);
        } else {
            // Passing the full wait gives a wrongly armed call its chance to run, so the 0 checked
            // at the end means something.
            relogio.avancar(DependenciasInicio::esperaAposPrimeiroQuadro);
        }
        // Forces one more frame to show that the call is not tied to each frame. processEvents
        // then delivers what that frame queued, and the count must still be 1 on the desktop and 0
        // on the TV.
        QSignalSpy quadros(janela, &QQuickWindow::frameSwapped);
        janela->update();
        QTRY_VERIFY(quadros.count() > 0);
        QCoreApplication::processEvents();
        QCOMPARE(*chamadas, tv ? 0 : 1);
    }

    void tvGuardaSuporte4k_data()
    {
        QTest::addColumn<bool>("hdr10");
        QTest::newRow("as três") << true;
        QTest::newRow("sem hdr10") << false;
    }
    void tvGuardaSuporte4k()
    {
        QFETCH(bool, hdr10);
        DependenciasInicio d = dependencias(true);
        const QMap<QString, bool> capacidades{
            {QStringLiteral("tela4k"), true}, {QStringLiteral("hevc4k"), true}, {QStringLiteral("hdr10"), hdr10}};
        d.detectar4k = [capacidades] { return responderCom(capacidades); };
        QQmlApplicationEngine engine;
        testes::concluir(iniciar(engine, std::move(d)));
        // tela4k and hevc4k are true in both rows, so the result follows hdr10 alone: with it
        // suporta4k is true, and without it two out of three are not enough.
        QCOMPARE(globais().suporta4k, hdr10);
    }

    void versaoIlegivelFicaInterrogacao_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<bool>("falhar");
        QTest::newRow("falha") << QString() << true;
        QTest::newRow("vazia") << QString() << false;
    }
    // A read that throws and one that answers with an empty text both end as "?". The platform is
    // checked too, since the failure must not stop the start.
    void versaoIlegivelFicaInterrogacao()
    {
        QFETCH(QString, versao);
        QFETCH(bool, falhar);
        QQmlApplicationEngine engine;
        testes::concluir(iniciar(engine, dependencias(false, versao, falhar)));
        QCOMPARE(globais().versaoApp, QStringLiteral("?"));
        QCOMPARE(globais().plataformaApp, QStringLiteral("windows"));
    }

    void vistaEsperaOsSegredos_data()
    {
        QTest::addColumn<bool>("respondem");
        QTest::newRow("o chaveiro responde") << true;
        QTest::newRow("o chaveiro nao responde") << false;
    }
    // The root view waits for the stored secrets' read, so the gate finds the
    // token in memory, but a keyring that does not answer holds it back only
    // for the short wait.
    void vistaEsperaOsSegredos()
    {
        QFETCH(bool, respondem);
        testes::RelogioManual relogio;
        auto lidos = std::make_shared<PortaDaFila>();
        DependenciasInicio d = dependencias(false);
        d.lerSegredos = [lidos]() -> QCoro::Task<void> {
            // An opening that came before this point would never be seen as a signal, so the state
            // is checked first.
            if (!lidos->aberta())
                co_await qCoro(lidos.get(), &PortaDaFila::abriu);
        };
        QQmlApplicationEngine engine;
        auto fim = std::make_shared<bool>(false);
        // Not run through concluir: the start cannot end while the clock stands still and the gate
        // is closed, and the test has to act in the middle.
        semEsperar(iniciarMarcando(engine, std::move(d), fim));
        QTRY_VERIFY(relogio.temAlarmeEm(DependenciasInicio::esperaSegredos));
        QVERIFY(engine.rootObjects().isEmpty());
        // When the keyring answers, time is not moved at all, so only the opened gate can end the
        // wait. When it does not, the start is still held at one millisecond short and is let go
        // by the last one.
        if (respondem) {
            lidos->abrir();
        } else {
            relogio.avancar(DependenciasInicio::esperaSegredos - std::chrono::milliseconds(1));
            QCoreApplication::processEvents();
            QVERIFY(!*fim);
            relogio.avancar(std::chrono::milliseconds(1));
        }
        QTRY_VERIFY(*fim);
        QVERIFY(!engine.rootObjects().isEmpty());
        lidos->abrir();
    }

    void errosDasViewsEAssincronosSaoRelatados()
    {
        QQmlApplicationEngine engine;
        testes::concluir(iniciar(engine, dependencias(false)));

        // A view whose building throws: printed by the engine, then reported.
        QQmlComponent quebrada(&engine);
        // The throw sits on the second line, after the line break, and the URL names the file,
        // hence "Quebrada.qml:2" in the reported stack.
        quebrada.setData("import QtQuick\nItem { Component.onCompleted: { throw new Error(\"a view broke\") } }",
                         QUrl(QStringLiteral("qrc:/teste/Quebrada.qml")));
        std::unique_ptr<QObject> objeto(quebrada.create());
        QTRY_VERIFY(!m_r->relatorios.isEmpty());
        QVERIFY(m_r->relatorios.first().first.contains(QStringLiteral("a view broke")));
        QVERIFY(m_r->relatorios.first().second.contains(QStringLiteral("Quebrada.qml:2")));

        // Work nobody awaits fails: reported, and the program goes on.
        m_r->relatorios.clear();
        semEsperar(falharDepois());
        QTRY_COMPARE(m_r->relatorios.size(), 1);
        QCOMPARE(m_r->relatorios.first().first, QStringLiteral("a background failure nobody awaited"));
        QVERIFY(engine.rootObjects().value(0));
    }
};

TELVIO_TESTE(QGuiApplication, TstInicializacao)
#include "tst_inicializacao.moc"
