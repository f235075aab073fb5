/*
 * Drives native mpv player views from the outside: a QML view is created in a window, an
 * ExoController is bound to its id, and the source is a generated video, a fake HTTP server or a
 * port where nothing listens. The host is installed before each test and removed after it,
 * followed by a wait for the mpv shutdowns, so that one test's engines do not run into the next.
 * Tests that need another host configuration install it again before they create a view. Playback
 * is asynchronous, so most results are polled with a timeout instead of being read once.
 */
#include "support/ProgramaDeTestes.h"

#include "core/tvplayer/ExoController.h"
#include "fakes/ServidorFalso.h"
#include "motor/BibliotecaMpv.h"
#include "motor/NucleoMpv.h"
#include "motor/VideoMpv.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"
#include "platform/tvhost/mpv/ReprodutorMpv.h"
#include "support/Concluir.h"
#include "support/Continua.h"
#include "support/RelogioManual.h"
#include "motor/MotorMpv.h"
#include "fakes/MidiaGerada.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using fakes::VideoDeTeste;
using fakes::gerarVideo;

namespace {

// A window holding native player views, as the TV player screen embeds them.
struct JanelaTv {
    // Declared before the window, so it is destroyed after it and outlives the views it created.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> janela = std::make_unique<QQuickWindow>();

    explicit JanelaTv(QSize tamanho)
    {
        // The import of Telvio.TvHost in vista() is looked up under this resource path.
        engine.addImportPath(QStringLiteral("qrc:/"));
        janela->resize(tamanho);
    }
    // The views have only a visual parent, which does not own them, so they are deleted here by
    // hand. childItems() returns a copy of the list, so each delete can take its item out of the
    // window without disturbing the loop.
    ~JanelaTv()
    {
        for (QQuickItem* item : janela->contentItem()->childItems())
            delete item;
        janela.reset();
    }

    // Builds one view from QML text and returns null, with the QML errors logged, if it cannot be
    // created. modo goes into the text unescaped, so it must not contain quotes or backslashes.
    // The window need not be visible yet.
    QQuickItem* vista(QSize tamanho, const QString& modo = QStringLiteral("auto"))
    {
        QQmlComponent componente(&engine);
        componente.setData(QStringLiteral("import Telvio.TvHost\n"
                                          "TvNativeView { viewType: \"telvio/exo-view\"; embedding: \"hybrid\";"
                                          " creationParams: ({modo: \"%1\", dv: \"auto\", audio: \"auto\"}) }")
                               .arg(modo)
                               .toUtf8(),
                           QUrl());
        auto* item = qobject_cast<QQuickItem*>(componente.create());
        if (!item) {
            qWarning() << componente.errors();
            return nullptr;
        }
        // Sets the visual parent, not the QObject parent: it puts the view in the window's scene
        // and in the list that the destructor walks.
        item->setParentItem(janela->contentItem());
        item->setSize(tamanho);
        return item;
    }

    // Returns once the window is exposed. Tests call it before or after "open", depending on
    // whether they want to see the state of a load that is still waiting.
    void mostrar()
    {
        janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    }
};

// The id is what ties an ExoController to its view. The view must not be null and must still exist
// when this is called.
int idDe(QQuickItem* vista)
{
    return vista->property("viewId").toInt();
}

// Makes a new request on each call and waits for the answer. Two calls in one condition can
// therefore see two different moments; keep the result in a variable when several fields must
// belong together.
ExoState estado(ExoController& exo)
{
    return concluir(exo.state());
}

} // namespace

// The generated videos live in m_dir for the whole run and are removed with it, so the tests share
// them and refer to them by path.
class TstReprodutorMpv : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;   // 4 s, 320x180, two audio tracks, one subtitle track
    QString m_curto;   // 1 s
    QString m_longo;   // 20 s, 160x90: plays on while a test looks at something else

private slots:
    // If a check fails in here, Qt Test runs none of the test functions, so a missing library or
    // video shows up once and not as a row of timeouts.
    void initTestCase()
    {
        // Qt Quick settles its graphics API with the first window, so this has to come before any
        // JanelaTv is built.
        usarOpenGlNoQtQuick();
        QVERIFY2(BibliotecaMpv::carregar(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("filme"));
        // Only the length changes; the picture stays at the default 320x180, which
        // videoAlemDoAparelho relies on.
        VideoDeTeste curto;
        curto.segundos = 1;
        m_curto = gerarVideo(m_dir.path(), QStringLiteral("curto"), curto);
        VideoDeTeste longo;
        longo.segundos = 20;
        longo.largura = 160;
        longo.altura = 90;
        m_longo = gerarVideo(m_dir.path(), QStringLiteral("longo"), longo);
        QVERIFY(!m_video.isEmpty() && !m_curto.isEmpty() && !m_longo.isEmpty());
    }

    // Qt Test calls this before each data row too, so every row starts from the default
    // configuration.
    void init() { instalarAnfitriaoMpv({}); }

    // Runs after each data row, even a failed one. The test's own window and views are locals and
    // already gone by then; what is left is to remove the host and wait for the engines.
    void cleanup()
    {
        anfitriaoTv::desinstalar();
        // An engine that has not finished shutting down after 20 s fails the test that was using
        // it.
        QVERIFY(aguardarEncerramentosMpv(std::chrono::seconds(20)));
    }

    void arquivoTocaComPrimeiroQuadroEFaixas()
    {
        JanelaTv janela(QSize(320, 180));
        QQuickItem* vista = janela.vista(QSize(320, 180));
        QVERIFY(vista);
        // The view takes neither keyboard focus nor mouse buttons, so input stays with the screen
        // around it.
        QVERIFY(!vista->hasActiveFocus() && !vista->activeFocusOnTab());
        QCOMPARE(vista->acceptedMouseButtons(), Qt::NoButton);
        ExoController exo(idDe(vista));
        // Before any "open" there is nothing to load, so the view must not claim to be buffering.
        QCOMPARE(estado(exo).buffering, false);
        // "open" answers at once, before the surface exists: the load waits for it.
        concluir(exo.open(QStringLiteral("file://") + m_video));
        // The window is still hidden, so the load cannot have moved on: a pending load counts as
        // buffering, and tracks and video information are empty rather than an error.
        const ExoState logo = estado(exo);
        QVERIFY(logo.buffering && !logo.ended && !logo.playing);
        QVERIFY(concluir(exo.tracks()).audio.isEmpty());
        QCOMPARE(concluir(exo.videoInfo()), QVariantMap{});
        janela.mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(exo.primeiroQuadro(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(estado(exo).playing, 15000);
        // A position past 300 ms shows that the clock advances, which the playing flag alone would
        // not prove.
        QTRY_VERIFY_WITH_TIMEOUT(estado(exo).position > 300ms, 15000);
        const ExoState tocando = estado(exo);
        QVERIFY(!tocando.buffering && !tocando.ended);
        // The container's duration, to the millisecond: about the 4 s written.
        QVERIFY(tocando.duration > 3800ms && tocando.duration < 4200ms);

        const ExoTracks faixas = concluir(exo.tracks());
        QCOMPARE(faixas.audio.size(), 2);
        QCOMPARE(faixas.subtitle.size(), 1);
        QCOMPARE(faixas.audio[1].lang, std::optional<QString>(QStringLiteral("eng")));
        QCOMPARE(faixas.audio[0].channels, std::optional<int>(1));
        // The next reading already shows the choice.
        concluir(exo.setAudio(faixas.audio[1].group));
        const ExoTracks depois = concluir(exo.tracks());
        QVERIFY(depois.audio[1].selected && !depois.audio[0].selected);
        // -1 selects no subtitle track, so the only one in the file must read as not selected.
        concluir(exo.setSubtitle(-1));
        QVERIFY(!concluir(exo.tracks()).subtitle[0].selected);

        const QVariantMap info = concluir(exo.videoInfo());
        QCOMPARE(info.value(QStringLiteral("codec")).toString(), QStringLiteral("h264"));
        QCOMPARE(info.value(QStringLiteral("width")).toInt(), 320);
        QCOMPARE(info.value(QStringLiteral("height")).toInt(), 180);
        // QCOMPARE allows a tiny relative difference between doubles, so a rate that comes out of
        // a division still matches.
        QCOMPARE(info.value(QStringLiteral("fps")).toDouble(), 25.0);
    }

    // The TV player draws its own background beneath the view only while
    // the view's picture does not fill the window by itself.
    void cobreAJanelaSoQuandoOcupaTudo_data()
    {
        QTest::addColumn<QSize>("tamanho");   // of the view, in a 320x180 window
        QTest::addColumn<bool>("cobre");
        QTest::newRow("a janela toda") << QSize(320, 180) << true;
        QTest::newRow("o canto de espera") << QSize(2, 2) << false;
    }
    void cobreAJanelaSoQuandoOcupaTudo()
    {
        QFETCH(QSize, tamanho);
        QFETCH(bool, cobre);
        JanelaTv janela(QSize(320, 180));
        QQuickItem* vista = janela.vista(tamanho);
        QVERIFY(vista);
        ExoController exo(idDe(vista));
        // The long video is 16:9 like the window (160x90 against 320x180), so it fills the view
        // without bars, and its 20 s outlast both size checks.
        concluir(exo.open(QStringLiteral("file://") + m_longo));
        janela.mostrar();
        QTRY_VERIFY_WITH_TIMEOUT(exo.primeiroQuadro(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(vista->property("naJanela").toBool(), cobre, 5000);
        // Grown to the window, or shrunk back to the corner, it says so.
        vista->setSize(cobre ? QSize(2, 2) : QSize(320, 180));
        // Each row checks both directions: a view that starts at 320x180 reads true, shrinks to
        // 2x2 and must then read false; the corner view does the reverse.
        QTRY_COMPARE_WITH_TIMEOUT(vista->property("naJanela").toBool(), !cobre, 5000);
    }

    // "file://" and the path as it is, or percent-encoded.
    void caminhoComEspacoCerquilhaEPorcento_data()
    {
        QTest::addColumn<bool>("codificado");
        QTest::newRow("cru") << false;
        QTest::newRow("codificado") << true;
    }
    void caminhoComEspacoCerquilhaEPorcento()
    {
        QFETCH(bool, codificado);
        // In a URL, "#" would start a fragment and "%" an escape, so a path treated as a plain URL
        // would be cut short or altered.
        const QString pasta = m_dir.filePath(QStringLiteral("sala #1 a 100%"));
        QDir().mkpath(pasta);
        // "%41" is the escape for "A". The raw address must keep it, or the player would look for
        // "A.mkv"; the encoded one carries "%2541", which has to be decoded exactly once to give
        // "%41" back.
        const QString caminho = pasta + QStringLiteral("/o filme #2 %41.mkv");
        // Both rows use the same file, and QFile::copy does not overwrite, so the second row
        // reuses the first one's copy.
        if (!QFile::exists(caminho))
            QVERIFY(QFile::copy(m_curto, caminho));
        const QString url = codificado ? QUrl::fromLocalFile(caminho).toString(QUrl::FullyEncoded)
                                       : QStringLiteral("file://") + caminho;
        // Both spellings must lead to the same local path.
        QCOMPARE(ReprodutorMpv::enderecoParaMpv(url), caminho);
        JanelaTv janela(QSize(160, 90));
        QQuickItem* vista = janela.vista(QSize(160, 90));
        ExoController exo(idDe(vista));
        QStringList erros;
        connect(&exo, &ExoController::errors, this, [&](const QString& e) { erros << e; });
        janela.mostrar();
        concluir(exo.open(url));
        // The clip lasts 1 s, so a duration above 800 ms shows that the file itself was found and
        // opened.
        QTRY_VERIFY_WITH_TIMEOUT(estado(exo).duration > 800ms, 15000);
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
    }

    void arquivoAusenteNaoTerminaENaoMostraOCaminho()
    {
        JanelaTv janela(QSize(160, 90));
        QQuickItem* vista = janela.vista(QSize(160, 90));
        ExoController exo(idDe(vista));
        QStringList erros;
        connect(&exo, &ExoController::errors, this, [&](const QString& e) { erros << e; });
        janela.mostrar();
        const QString ausente = m_dir.filePath(QStringLiteral("nao-existe.mkv"));
        concluir(exo.open(QStringLiteral("file://") + ausente));
        // The failure arrives through the errors signal; the "open" call itself has already
        // completed normally.
        QTRY_COMPARE_WITH_TIMEOUT(erros.size(), 1, 15000);
        QVERIFY2(erros[0].startsWith(QLatin1String("ERROR_CODE_IO_FILE_NOT_FOUND: ")), qPrintable(erros[0]));
        QVERIFY(!erros[0].contains(QStringLiteral("nao-existe")));
        const ExoState s = estado(exo);
        // A failed load must not look like the end of a film: ended stays false, and buffering is
        // cleared so that the view does not wait for ever.
        QVERIFY(!s.ended && !s.playing && !s.buffering);
        // Another "open" on the same view replaces the failed one.
        concluir(exo.open(QStringLiteral("file://") + m_curto));
        QTRY_VERIFY_WITH_TIMEOUT(estado(exo).ended, 15000);
    }

    // Network failures carry "IO_" and never the stream's address.
    void falhaDeRede_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("http 404") << "404" << "ERROR_CODE_IO_BAD_HTTP_STATUS";
        QTest::newRow("conexão recusada") << "recusada" << "ERROR_CODE_IO_NETWORK_CONNECTION_FAILED";
    }
    void falhaDeRede()
    {
        QFETCH(QString, caso);
        QFETCH(QString, codigo);
        // Started for both rows, though only the 404 row sends its request here.
        fakes::ServidorFalso servidor;
        QVERIFY(servidor.iniciar());
        servidor.rota("GET", QStringLiteral("/Videos/1/stream"),
                      [](const fakes::PedidoRecebido&) { return fakes::RespostaFalsa::vazia(404); });
        // Both addresses share the same path and query, so one check for "Videos" finds a leaked
        // address in either row.
        const QString endereco = caso == QLatin1String("404")
            ? servidor.url().toString() + QStringLiteral("/Videos/1/stream?static=true&api_key=segredo")
            : QStringLiteral("http://127.0.0.1:1/Videos/1/stream?static=true&api_key=segredo");
        JanelaTv janela(QSize(160, 90));
        ExoController exo(idDe(janela.vista(QSize(160, 90))));
        QStringList erros;
        connect(&exo, &ExoController::errors, this, [&](const QString& e) { erros << e; });
        janela.mostrar();
        concluir(exo.open(endereco));
        QTRY_COMPARE_WITH_TIMEOUT(erros.size(), 1, 20000);
        QVERIFY2(erros[0].startsWith(codigo + QStringLiteral(": ")), qPrintable(erros[0]));
        QVERIFY(!erros[0].contains(QStringLiteral("Videos")) && !erros[0].contains(QStringLiteral("127.0.0.1")));
        QVERIFY(!estado(exo).ended);
    }

    // libmpv may hand out the log line with a stream's HTTP status only after
    // the failure it caused: the failure waits for that line and names the
    // status; without one it is a connection that failed, once the wait ends.
    void statusHttpDepoisDaFalha_data()
    {
        QTest::addColumn<bool>("linhaTardia");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("a linha vem depois") << true << "ERROR_CODE_IO_BAD_HTTP_STATUS";
        QTest::newRow("nenhuma linha") << false << "ERROR_CODE_IO_NETWORK_CONNECTION_FAILED";
    }
    void statusHttpDepoisDaFalha()
    {
        QFETCH(bool, linhaTardia);
        QFETCH(QString, codigo);
        // The wait for the status line runs on this clock, so it ends only when the test advances
        // it, however slow the machine is.
        RelogioManual relogio;
        JanelaTv janela(QSize(160, 90));
        const int id = idDe(janela.vista(QSize(160, 90)));
        ExoController exo(id);
        QStringList erros;
        connect(&exo, &ExoController::errors, this, [&](const QString& e) { erros << e; });
        janela.mostrar();
        // Reaches the player behind the view's id, since the test needs its engine's signals; the
        // cast gives null if the host holds another kind of player.
        auto* reprodutor = dynamic_cast<ReprodutorMpv*>(anfitriaoTv::reprodutor(id));
        QVERIFY(reprodutor);
        bool falhou = false;
        // Records the engine's own failure, which comes before the player reports anything to the
        // controller.
        connect(reprodutor->motor(), &MotorMpv::falhou, this, [&] { falhou = true; });
        // Nothing listens on port 1: the load fails and libmpv logs no status.
        concluir(exo.open(QStringLiteral("http://127.0.0.1:1/Videos/1/stream?static=true")));
        QTRY_VERIFY_WITH_TIMEOUT(falhou, 20000);
        // Delivers whatever is already queued, so an error sent too early would show up in the
        // next check.
        QCoreApplication::processEvents();
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join(QLatin1Char('\n'))));
        QVERIFY(relogio.temAlarmeEm(ReprodutorMpv::esperaStatusHttp));
        // One row plays the late log line by hand with the clock standing still, so only the line
        // can release the error. The other moves the clock by the full wait and sends no line.
        if (linhaTardia)
            emit reprodutor->motor()->mensagemDoMotor(QStringLiteral("ffmpeg"), QStringLiteral("http: HTTP error 404 Not Found"));
        else
            relogio.avancar(ReprodutorMpv::esperaStatusHttp);
        QTRY_COMPARE(erros.size(), 1);
        QVERIFY2(erros[0].startsWith(codigo + QStringLiteral(": ")), qPrintable(erros[0]));
        QVERIFY(!estado(exo).ended);
    }

    void fimFicaEBuscaParaTrasVolta()
    {
        JanelaTv janela(QSize(160, 90));
        QQuickItem* vista = janela.vista(QSize(160, 90));
        ExoController exo(idDe(vista));
        janela.mostrar();
        concluir(exo.open(QStringLiteral("file://") + m_curto));
        QTRY_VERIFY_WITH_TIMEOUT(estado(exo).ended, 15000);
        // Read again and again over 500 ms, more than the TV player's poll: it stays ended.
        QVERIFY(testes::continua(
            [&] {
                // One reading for both flags, so they describe the same moment.
                const ExoState agora = estado(exo);
                return agora.ended && !agora.playing;
            },
            500ms));
        const ExoState fim = estado(exo);
        QVERIFY(fim.ended && !fim.playing);
        // At the end the position is exactly the duration, not the time of the last frame, which
        // would fall a little short.
        QCOMPARE(fim.position, fim.duration);
        concluir(exo.seekTo(200ms));
        // ended must drop as soon as the seek is answered, before playback has resumed.
        QVERIFY(!estado(exo).ended);
        // From 200 ms only about 800 ms are left to play, so a slow poll may miss the playing
        // state and find the end again; either one proves that playback resumed.
        QTRY_VERIFY_WITH_TIMEOUT(estado(exo).playing || estado(exo).ended, 15000);
    }

    // Two views at once, one still at the 2 x 2 of a view not yet ready:
    // both draw, each with its own engine and channel.
    void duasVistasAoMesmoTempo()
    {
        JanelaTv janela(QSize(320, 180));
        QQuickItem* grande = janela.vista(QSize(320, 180));
        QQuickItem* pequena = janela.vista(QSize(2, 2));
        QVERIFY(grande && pequena);
        // Ids grow in order of creation, so a later view never takes the id of an earlier one that
        // is still open.
        QVERIFY(idDe(pequena) > idDe(grande));
        ExoController a(idDe(grande));
        ExoController b(idDe(pequena));
        janela.mostrar();
        concluir(a.open(QStringLiteral("file://") + m_longo));
        // Starts at 2 s while the other view starts from the beginning, so the position check
        // below also shows that each view got its own request.
        concluir(b.open(QStringLiteral("file://") + m_longo, 2s));
        QTRY_VERIFY_WITH_TIMEOUT(a.primeiroQuadro() && b.primeiroQuadro(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(estado(b).position >= 2s, 15000);
        concluir(a.pause());
        QTRY_VERIFY_WITH_TIMEOUT(!estado(a).playing, 5000);
        // Pausing the first view must leave the second one running; the 20 s video makes sure it
        // has not simply ended.
        QTRY_VERIFY_WITH_TIMEOUT(estado(b).playing, 5000);
    }

    void fecharEnquantoCarregaOuToca_data()
    {
        QTest::addColumn<bool>("tocando");
        QTest::newRow("carregando") << false;
        QTest::newRow("tocando") << true;
    }
    void fecharEnquantoCarregaOuToca()
    {
        QFETCH(bool, tocando);
        // Held by pointer so that the window can be destroyed inside the test, before the final
        // wait.
        auto janela = std::make_unique<JanelaTv>(QSize(160, 90));
        QQuickItem* vista = janela->vista(QSize(160, 90));
        const int id = idDe(vista);
        auto exo = std::make_unique<ExoController>(id);
        // In the "carregando" row the window is never shown, so the view is deleted while its load
        // is still waiting for a surface.
        if (tocando)
            janela->mostrar();
        concluir(exo->open(QStringLiteral("file://") + m_longo));
        if (tocando)
            QTRY_VERIFY_WITH_TIMEOUT(estado(*exo).playing, 15000);
        // Deleting the view must take its player along. The item also leaves the window's child
        // list, so the JanelaTv destructor does not delete it twice.
        delete vista;
        QVERIFY(!anfitriaoTv::reprodutor(id));
        // With the player gone nothing answers on the channel, and the controller reports that as
        // an exception instead of waiting.
        QVERIFY_THROWS_EXCEPTION(MissingHandlerError, concluir(exo->state()));
        // Disposing of the controller after its view must also go through without an exception.
        exo->dispose();
        janela.reset();
        QVERIFY(aguardarEncerramentosMpv(std::chrono::seconds(20)));
    }

    void videoAlemDoAparelho()
    {
        ConfiguracaoAnfitriao config;
        // The clip is 180 lines high, above this limit of 144, so it must be reported as
        // unsupported.
        config.alturaMaxima = 144;
        config.codecsAudioNaoSuportados = {QStringLiteral("aac")};
        // Replaces the default host from init(), and comes before the view so that the view is
        // created under this configuration.
        instalarAnfitriaoMpv(config);
        JanelaTv janela(QSize(160, 90));
        QQuickItem* vista = janela.vista(QSize(160, 90));
        ExoController exo(idDe(vista));
        QList<QVariantMap> videos;
        QStringList audios;
        connect(&exo, &ExoController::videoNaoSuportado, this, [&](const QVariantMap& v) { videos << v; });
        connect(&exo, &ExoController::audioNaoSuportado, this, [&](const QString& a) { audios << a; });
        janela.mostrar();
        concluir(exo.open(QStringLiteral("file://") + m_curto));
        QTRY_COMPARE_WITH_TIMEOUT(videos.size(), 1, 15000);
        QCOMPARE(videos[0], (QVariantMap{{"codec", "h264"}, {"width", qint64(320)}, {"height", qint64(180)}}));
        QTRY_COMPARE_WITH_TIMEOUT(audios, QStringList{QStringLiteral("aac")}, 5000);
    }

    void semImagemNoModoNaoHaPrimeiroQuadro()
    {
        ConfiguracaoAnfitriao config;
        // Views in "auto" mode play without a picture, while the "textura" view beside them draws
        // normally and serves as the comparison.
        config.modosSemImagem = {QStringLiteral("auto")};
        instalarAnfitriaoMpv(config);
        JanelaTv janela(QSize(160, 90));
        QQuickItem* semImagem = janela.vista(QSize(80, 90));
        QQuickItem* textura = janela.vista(QSize(80, 90), QStringLiteral("textura"));
        ExoController a(idDe(semImagem));
        ExoController b(idDe(textura));
        janela.mostrar();
        concluir(a.open(QStringLiteral("file://") + m_video));
        concluir(b.open(QStringLiteral("file://") + m_video));
        QTRY_VERIFY_WITH_TIMEOUT(b.primeiroQuadro(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(estado(a).position > 500ms, 15000);
        // Checked only after the other view has drawn and this one has played past 500 ms, so a
        // missing first frame is not just a late one.
        QVERIFY(!a.primeiroQuadro());
    }

    void falhaDeDecodificadorSimulada()
    {
        ConfiguracaoAnfitriao config;
        config.falhaDecodDireto = true;
        instalarAnfitriaoMpv(config);
        JanelaTv janela(QSize(160, 90));
        ExoController exo(idDe(janela.vista(QSize(160, 90))));
        QStringList erros;
        connect(&exo, &ExoController::errors, this, [&](const QString& e) { erros << e; });
        // The window is still hidden here: the simulated failure has to arrive without a surface.
        concluir(exo.open(QStringLiteral("file://") + m_video));
        QTRY_COMPARE(erros.size(), 1);
        // The text has to name the decoder and carry no "IO_", which is what tells this failure
        // from a network one.
        QVERIFY(erros[0].contains(QStringLiteral("DECOD")) && !erros[0].contains(QStringLiteral("IO_")));
        QVERIFY(!estado(exo).ended && !estado(exo).buffering);
        // The server's conversion is an HLS playlist: the decoder takes it.
        const QString hls = fakes::gerarHls(m_video, m_dir.path(), QStringLiteral("convertido"));
        QVERIFY(!hls.isEmpty());
        janela.mostrar();
        concluir(exo.open(QStringLiteral("file://") + hls));
        QTRY_VERIFY_WITH_TIMEOUT(estado(exo).position > 300ms, 15000);
        // Still the one error from the direct file: the playlist added none.
        QCOMPARE(erros.size(), 1);
    }
};

// Windows and QML items need a QGuiApplication, not just a core one.
TELVIO_TESTE(QGuiApplication, TstReprodutorMpv)
#include "tst_reprodutormpv.moc"
