/*
 * Runs the real player page, with libmpv loaded and generated videos, against a fake Jellyfin
 * server, and checks what the screen shows, what is asked of the server and what is reported back.
 * initTestCase makes the media once and sets the engine up to run without sound; init builds a
 * fresh bench for each test, which then sets preferences or server answers before it opens the
 * page. Playback runs in real time and is awaited with QTRY macros, while the hiding of the bars
 * and the progress reports follow a manual clock that the test moves.
 */
#include "support/ProgramaDeTestes.h"
#include "support/JanelaVideo.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegador.h"
#include "core/Globais.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/AppSettings.h"
#include "motor/BibliotecaMpv.h"
#include "features/player/GuardaReproducao.h"
#include "motor/MotorMpv.h"
#include "motor/NucleoMpv.h"
#include "features/player/PlayerScreen.h"
#include "motor/VideoMpv.h"
#include "fakes/JellyfinFalso.h"
#include "support/BancadaPlayer.h"
#include "support/CapturaLog.h"
#include "support/ErroDoPlayer.h"
#include "fakes/MidiaGerada.h"
#include "support/Palco.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/Continua.h"
#include "support/ItemPorNome.h"

#include "core/async/SemEsperar.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QUrl>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using fakes::JellyfinFalso;
using fakes::VideoDeTeste;
using fakes::gerarHls;
using fakes::gerarVideo;

// Lets the position table carry optional values through QVariant. It has to stand at global scope,
// outside the namespaces.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// A bare movie with no media sources set, so a page opened with it has to learn the versions from
// the server.
JfItem filme(const QString& id)
{
    JfItem item;
    item.id = id;
    item.name = QStringLiteral("Filme de teste");
    item.type = QStringLiteral("Movie");
    return item;
}

} // namespace

// QObject has to stay the first base, as moc requires. The second base is private and supplies the
// members used here but not declared, such as m_jf, m_palco, m_relogio and m_id.
class TstPlayerTela : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Made once in initTestCase inside m_dir and shared by the tests. This one lasts 30 s, and the
    // HLS version is made from it.
    QString m_video;
    QString m_hls;
    QString m_longo;   // long enough to start past the first minute
    // Everything logged, to look for what must never be logged.
    std::unique_ptr<CapturaLog> m_log;

    // Opens the page as the program does, above the first page.
    PlayerScreenState* abrir(PlayerScreen argumentos)
    {
        return m_palco->abrir<PlayerScreenState>(argumentos);
    }

    // The default of 0 is an explicit request for the beginning, while nullopt lets the page fall
    // back on the item's saved position. The arguments come back by value, so a test can change
    // the item, version or type before opening.
    PlayerScreen doServidor(std::optional<std::chrono::microseconds> inicio = 0us) const
    {
        PlayerScreen p;
        p.client = clienteDo(*m_jf);
        p.item = filme(m_id);
        p.posicaoInicial = inicio;
        return p;
    }

    // Searches by type below the page, which is the state object's parent. The result is null if
    // the page holds no such item.
    static VideoMpv* videoDe(PlayerScreenState* estado)
    {
        return qobject_cast<QQuickItem*>(estado->parent())->findChild<VideoMpv*>();
    }

    QList<QJsonObject> relatos(const char* caminho) const { return m_jf->relatos(QString::fromLatin1(caminho)); }

private slots:
    void initTestCase()
    {
        // On failure the loader's own message is printed and Qt Test runs none of the tests.
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("filme"), {.segundos = 30});
        QVERIFY(!m_video.isEmpty());
        m_hls = gerarHls(m_video, m_dir.path(), QStringLiteral("fluxo"));
        VideoDeTeste longo;
        // Covers the 60.5 s and 62 s starts in posicaoDeInicio; the small picture keeps the longer
        // file cheap to make and decode.
        longo.segundos = 70;
        longo.largura = 160;
        longo.altura = 90;
        m_longo = gerarVideo(m_dir.path(), QStringLiteral("longo"), longo);
        QVERIFY(!m_longo.isEmpty());
        QVERIFY(!m_hls.isEmpty());
        m_log = std::make_unique<CapturaLog>();
        // This machine has no sound device.
        PlayerScreenState::definirAjusteMotor([](MotorMpv& motor) { semSom(motor); });
    }

    void cleanupTestCase() { m_log.reset(); }

    void init()
    {
        // Emptied for each test, so the search for the token covers only what that test logged.
        m_log->limpar();
        QVERIFY(montar(m_dir, m_video));
        // The notices are one instance for the whole process. One left showing by an earlier test
        // would break the row of pararRemotoFecha that expects none.
        HostAvisos::instancia().limpar();
        m_jf->servirHls(m_id, m_hls);
        m_jf->socket();
    }

    void cleanup() { desmontar(); }

    // Follows one direct play from opening to closing: the picture, the start report, progress
    // while playing and while paused, then the stop report and the closed socket. The steps build
    // on each other, above all through the clock, whose advances add up.
    void filmeTocaERelata()
    {
        PlayerScreenState* estado = abrir(doServidor());
        QVERIFY(estado);
        // Attached straight after opening, since a first frame shown before the spy exists would
        // never be counted.
        QSignalSpy primeiro(videoDe(estado), &VideoMpv::primeiroQuadro);
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.5, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(primeiro.count() == 1, 15000);
        // The bars shade the picture until they hide, 3 s after the last pointer move.
        QTest::mouseMove(m_palco->janela.get(), QPoint(100, 90));
        // The alarm must be set before the clock moves; advancing earlier would pass over nothing
        // and leave the bars on the picture.
        QTRY_VERIFY_WITH_TIMEOUT(m_relogio->temAlarmeEm(3s), 5000);
        m_relogio->avancar(3s);
        QQuickItem* barras = testes::itemPorNome(qobject_cast<QQuickItem*>(estado->parent()), QStringLiteral("barras"));
        QVERIFY(barras);
        QTRY_COMPARE_WITH_TIMEOUT(barras->opacity(), 0.0, 5000);
        // Two points of one column, red at y 40 and blue at y 140, so a missing or upside-down
        // picture fails as well as one still shaded by the bars.
        QTRY_VERIFY_WITH_TIMEOUT(ehVermelho(m_palco->janela->grabWindow().pixelColor(160, 40)), 5000);
        QVERIFY(ehAzul(m_palco->janela->grabWindow().pixelColor(160, 140)));
        QCOMPARE(estado->descricaoStream(), QStringLiteral("Direct Play (arquivo original)"));
        QVERIFY(estado->playSessionId().startsWith(m_id + QLatin1Char('-')));

        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing").size(), 1, 5000);
        // Compared as a whole object, so an extra field fails as much as a missing one. The media
        // source falls back to the item's id when the page holds no version.
        QCOMPARE(relatos("/Sessions/Playing").first(),
                 (QJsonObject{{"ItemId", m_id},
                              {"MediaSourceId", estado->argumentos().sourceId.value_or(m_id)},
                              {"PlaySessionId", estado->playSessionId()},
                              {"PlayMethod", "DirectPlay"}, {"CanSeek", true}}));
        const auto stream = m_jf->servidor().pedidosPara(QStringLiteral("/Videos/") + m_id + QStringLiteral("/stream"));
        QVERIFY(!stream.isEmpty());
        // static=true asks Jellyfin for the file as it is, which is what the DirectPlay in the
        // report claims.
        QCOMPARE(stream.first().parametro(QStringLiteral("static")), QStringLiteral("true"));

        // Progress every 10 s of the clock, with the paused flag.
        m_relogio->avancar(6s);
        // The 3 s spent on hiding the bars count too: 3 + 6 is 9 s, one short of the first report,
        // and the next second completes the 10.
        QCOMPARE(relatos("/Sessions/Playing/Progress").size(), 0);
        m_relogio->avancar(1s);
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Progress").size(), 1, 5000);
        QJsonObject progresso = relatos("/Sessions/Playing/Progress").first();
        QCOMPARE(progresso.value("IsPaused").toBool(), false);
        // A tick is 100 ns, so 5000000 ticks are the 0.5 s that playback had already passed above.
        QVERIFY(progresso.value("PositionTicks").toInteger() > 5000000);
        QCOMPARE(progresso.value("PlayMethod").toString(), QStringLiteral("DirectPlay"));
        QCOMPARE(progresso.value("PlaySessionId").toString(), estado->playSessionId());

        estado->motor()->pausar();
        // Waits until the engine has really paused, so the position read next no longer moves and
        // can be compared with the stop report.
        QTRY_VERIFY_WITH_TIMEOUT(!estado->motor()->tocando(), 5000);
        const double parado = estado->motor()->posicao();
        m_relogio->avancar(10s);
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Progress").size(), 2, 5000);
        // A paused film keeps reporting at the same pace; only the flag changes.
        QCOMPARE(relatos("/Sessions/Playing/Progress").last().value("IsPaused").toBool(), true);

        // The stop report carries the last position the engine reported.
        QVERIFY(m_jf->socket().conexoesAbertas() == 1 || QTest::qWaitFor([&] { return m_jf->socket().conexoesAbertas() == 1; }, 5000));
        // The counter belongs to the process and earlier tests may have raised it, so only the
        // difference counts: this close must add exactly one.
        const int antes = reproducaoEncerrada().valor();
        QVERIFY(m_palco->navegador->voltar());
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Stopped").size(), 1, 5000);
        const qint64 ticks = relatos("/Sessions/Playing/Stopped").first().value("PositionTicks").toInteger();
        // There are 1e7 ticks in a second and the tolerance is 0.2 s. Paused at 1.2 s, the report
        // should be near 12000000 ticks, and anything strictly between 10000000 and 14000000
        // passes.
        QVERIFY2(std::abs(ticks - qint64(parado * 1e7)) < 2000000, qPrintable(QString::number(ticks)));
        QTRY_COMPARE_WITH_TIMEOUT(reproducaoEncerrada().valor(), antes + 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_jf->socket().conexoesAbertas(), 0, 5000);

        // The address carries the token; the log never does.
        for (const QString& m : m_log->mensagens())
            QVERIFY2(!m.contains(JellyfinFalso::tokenPadrao()), qPrintable(m));
    }

    // A quality below the original has to change the whole route: the playlist is requested with
    // the limits, the original stream is never requested, and the report says Transcode. The
    // preference is set before opening, because the choice is made for the stream that is about to
    // open.
    void qualidadeMenorConverte()
    {
        AppSettings::setVideoQuality(QStringLiteral("720"));
        PlayerScreenState* estado = abrir(doServidor());
        QVERIFY(estado);
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.5, 20000);
        QCOMPARE(estado->descricaoStream(), QStringLiteral("Transcode 720p (qualidade escolhida)"));
        const auto hls = m_jf->servidor().pedidosPara(QStringLiteral("/Videos/") + m_id + QStringLiteral("/main.m3u8"));
        QVERIFY(!hls.isEmpty());
        QCOMPARE(hls.first().parametro(QStringLiteral("MaxHeight")), QStringLiteral("720"));
        // The height brings its own bitrate limit: 720 lines go with 4000000 bits per second.
        QCOMPARE(hls.first().parametro(QStringLiteral("VideoBitrate")), QStringLiteral("4000000"));
        // The same id goes into the address and the reports, which lets the server tie the
        // conversion to this playback.
        QCOMPARE(hls.first().parametro(QStringLiteral("PlaySessionId")), estado->playSessionId());
        QVERIFY(m_jf->servidor().pedidosPara(QStringLiteral("/Videos/") + m_id + QStringLiteral("/stream")).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing").size(), 1, 5000);
        QCOMPARE(relatos("/Sessions/Playing").first().value("PlayMethod").toString(), QStringLiteral("Transcode"));
    }

    void arquivoBaixadoTocaSemRede()
    {
        // Set on purpose although nothing is converted: a local file must play as it is, whatever
        // quality is preferred.
        AppSettings::setVideoQuality(QStringLiteral("480"));
        PlayerScreen p;
        // An empty session has no server to ask, so the page can rely only on filePath.
        p.client = std::make_shared<JellyfinClient>(MediaSession{});
        p.item = filme(QStringLiteral("baixado"));
        p.filePath = m_video;
        PlayerScreenState* estado = abrir(std::move(p));
        QVERIFY(estado);
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.5, 20000);
        QCOMPARE(estado->descricaoStream(), QStringLiteral("Arquivo baixado (offline)"));
        // With no server there is nobody to send commands, so the page makes no remote control.
        QCOMPARE(estado->remoto(), nullptr);
        QVERIFY(m_palco->navegador->voltar());
        // The engine's end is awaited before the server is checked, so that a request or
        // connection made while closing would be counted too. QTRY repeats the wait and runs the
        // event loop between tries.
        QTRY_VERIFY_WITH_TIMEOUT(aguardarEncerramentosMpv(1s), 20000);
        QCOMPARE(m_jf->socket().conexoesAceitas(), 0);
        QVERIFY(m_jf->servidor().pedidos().isEmpty());
    }

    // A play handed no version, as from a row whose item has no media
    // sources yet: the player takes the one the version preference picks
    // from the item as the server has it. A version given is played as given.
    void versaoSemEscolha_data()
    {
        QTest::addColumn<QString>("preferencia");
        QTest::addColumn<QString>("qualidade");
        QTest::addColumn<QString>("dada");       // the version the caller hands over, by name; "" none
        QTest::addColumn<bool>("itemFalha");     // the server's item read fails
        QTest::addColumn<QString>("esperada");   // by name; "" none in the address
        // With no preference stated, the 2160p version wins over the 1080p one, the same result as
        // asking for 4k.
        QTest::newRow("auto") << "auto" << "original" << "" << false << "2160p";
        QTest::newRow("hd") << "hd" << "original" << "" << false << "1080p";
        QTest::newRow("4k") << "4k" << "original" << "" << false << "2160p";
        // Converting must not lose the choice: the version is still picked first, and the
        // conversion is made from it.
        QTest::newRow("hd convertido") << "hd" << "720" << "" << false << "1080p";
        // The preference asks for 4k and the caller for 1080p; the caller wins.
        QTest::newRow("versão dada") << "4k" << "original" << "1080p" << false << "1080p";
        // A failed item read must not stop playback. The address then names no version, and the
        // server decides.
        QTest::newRow("sem o item, o servidor escolhe") << "hd" << "original" << "" << true << "";
    }
    void versaoSemEscolha()
    {
        QFETCH(QString, preferencia);
        QFETCH(QString, qualidade);
        QFETCH(QString, dada);
        QFETCH(bool, itemFalha);
        QFETCH(QString, esperada);
        // The table names versions as a reader knows them, and their ids are looked up on the fake
        // server.
        QHash<QString, QString> fontes;   // name -> id
        for (const QJsonValue f : m_jf->item(m_id).value("MediaSources").toArray())
            fontes.insert(f["Name"].toString(), f["Id"].toString());
        // Guards the table's assumption of two versions. Two with the same name would collapse
        // into one entry and fail here too.
        QCOMPARE(fontes.size(), 2);
        AppSettings::setPreferredVersion(preferencia);
        AppSettings::setVideoQuality(qualidade);
        // A regular expression, so the item read is matched whatever user id stands in the middle.
        const QString leitura = QStringLiteral("/Users/[^/]+/Items/") + m_id;
        if (itemFalha)
            m_jf->substituir(leitura, [](const fakes::PedidoRecebido&, const QString&) { return fakes::RespostaJf::vazia(500); });
        PlayerScreen p = doServidor();
        if (!dada.isEmpty())
            p.sourceId = fontes.value(dada);
        PlayerScreenState* estado = abrir(std::move(p));
        QVERIFY(estado);
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.3, 20000);
        const bool convertido = qualidade != QLatin1String("original");
        const auto pedidos = m_jf->servidor().pedidosPara(QStringLiteral("/Videos/") + m_id
                                                          + (convertido ? QStringLiteral("/main.m3u8") : QStringLiteral("/stream")));
        QVERIFY(!pedidos.isEmpty());
        // The two routes spell the parameter with a different first letter, so the name has to
        // match the address being checked.
        const QString chave = convertido ? QStringLiteral("MediaSourceId") : QStringLiteral("mediaSourceId");
        if (esperada.isEmpty())
            QVERIFY(!pedidos.first().temParametro(chave));
        else
            QCOMPARE(pedidos.first().parametro(chave), fontes.value(esperada));
        // The server files the playback under the version that plays; with
        // none chosen, the one the server plays is the primary, the item's own id.
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing").size(), 1, 5000);
        QCOMPARE(relatos("/Sessions/Playing").first().value("MediaSourceId").toString(),
                 esperada.isEmpty() ? m_id : fontes.value(esperada));
        // A version given needs no second look at the item.
        if (!dada.isEmpty()) {
            // Matched by its ending, so the read is caught for any user id; the stream and report
            // requests do not end this way.
            for (const fakes::PedidoRecebido& r : m_jf->servidor().pedidos())
                QVERIFY2(!r.caminho.endsWith(QStringLiteral("/Items/") + m_id), qPrintable(r.caminho));
        }
    }

    // The series logo's address keeps an outside id inside its one path segment.
    void logoComIdDeFora_data()
    {
        // Every id holds a character with a meaning of its own in an address. Left unescaped, the
        // slash would add a segment, the question mark would start the query and the hash the
        // fragment. In a%2Fb the percent sign itself needs escaping, as %252F, or the id would be
        // read back as a/b.
        QTest::addColumn<QString>("serie");
        QTest::newRow("barra") << "a/b";
        QTest::newRow("interrogação") << "a?b=1";
        QTest::newRow("cerquilha") << "a#b";
        QTest::newRow("por cento") << "a%2Fb";
    }
    void logoComIdDeFora()
    {
        QFETCH(QString, serie);
        PlayerScreen p = doServidor();
        p.item.type = QStringLiteral("Episode");
        p.item.seriesId = serie;
        PlayerScreenState* estado = abrir(std::move(p));
        QVERIFY(estado);
        // Strict parsing refuses a badly escaped address, where the tolerant mode would repair it
        // and hide the mistake.
        const QUrl endereco(estado->logoUrl(), QUrl::StrictMode);
        QVERIFY2(endereco.isValid(), qPrintable(estado->logoUrl()));
        QVERIFY(!endereco.hasFragment());
        QCOMPARE(endereco.query(), QStringLiteral("maxWidth=400&quality=90"));
        // Split while still encoded, since decoding first could turn an escaped slash into a
        // separator. The leading slash makes the first part empty, so /Items/id/Images/Logo gives
        // five parts with the id at index 2.
        const QStringList partes = endereco.path(QUrl::FullyEncoded).split(QLatin1Char('/'));
        QCOMPARE(partes.size(), 5);
        QCOMPARE(partes.value(1), QStringLiteral("Items"));
        QCOMPARE(QUrl::fromPercentEncoding(partes.value(2).toUtf8()), serie);
        QCOMPARE(partes.mid(3), (QStringList{QStringLiteral("Images"), QStringLiteral("Logo")}));
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.3, 20000);
    }

    void pararRemotoFecha_data()
    {
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<bool>("paginaPorCima");
        // The first two rows tell a stop with a message from a bare one; the third puts another
        // page above the player, which then has to leave from the middle of the stack.
        QTest::newRow("com mensagem") << QStringLiteral("Sua sessão foi encerrada pelo administrador") << false;
        QTest::newRow("sem mensagem") << QString() << false;
        QTest::newRow("outra página por cima") << QStringLiteral("Encerrada") << true;
    }

    // The server side sends the stop and the page has to close by itself, leave any page above it
    // in place, show the message if one came, and still send a full stop report.
    void pararRemotoFecha()
    {
        QFETCH(QString, mensagem);
        QFETCH(bool, paginaPorCima);
        PlayerScreenState* estado = abrir(doServidor());
        QVERIFY(estado);
        // Commands arrive over this socket, so nothing may be sent before it is open.
        QTRY_COMPARE_WITH_TIMEOUT(m_jf->socket().conexoesAbertas(), 1, 10000);
        // Checked without waiting: the page must have announced its capabilities by the time the
        // socket is open, and only once.
        QCOMPARE(relatos("/Sessions/Capabilities/Full").size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.5, 20000);
        // Turns null when the page is destroyed, which is awaited below. The state object goes
        // with its page, so estado is not used after the stop.
        QPointer<QQuickItem> pagina = qobject_cast<QQuickItem*>(estado->parent());
        QPointer<QQuickItem> acima;
        if (paginaPorCima) {
            QQmlComponent componente(&m_palco->engine);
            componente.setData("import Telvio\nPagina {}", QUrl());
            acima = qobject_cast<QQuickItem*>(componente.create());
            QVERIFY(acima);
            semEsperar(m_palco->navegador->empurrar(acima.data()));
            // The first page, the player and the new page on top.
            QCOMPARE(m_palco->navegador->profundidade(), 3);
        }
        // From the server's side, as its dashboard does: the message and the
        // stop go to the session that reports this playback, and reach only
        // the sockets of that session.
        QTRY_VERIFY_WITH_TIMEOUT(!m_jf->sessaoTocando(m_id).isEmpty(), 10000);
        // The session is known only after the play report has reached the server, hence the wait
        // above.
        const QString sessao = m_jf->sessaoTocando(m_id);
        QCOMPARE(m_jf->socket().sessoesConectadas(), QStringList{sessao});
        if (!mensagem.isEmpty())
            QVERIFY(m_jf->mensagemParaSessao(sessao, mensagem));
        QVERIFY(m_jf->comandarSessao(sessao, QStringLiteral("Stop")));
        // Only the player leaves: the depth goes from 3 to 2 with a page above it, and from 2 to 1
        // without.
        QTRY_COMPARE_WITH_TIMEOUT(m_palco->navegador->profundidade(), paginaPorCima ? 2 : 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(pagina.isNull(), 5000);
        if (paginaPorCima)
            QCOMPARE(m_palco->navegador->topo(), acima.data());
        // A bare stop closes the page silently; a notice shows only when the server sent words,
        // and then exactly those.
        QCOMPARE(HostAvisos::instancia().visivel(), !mensagem.isEmpty());
        QCOMPARE(HostAvisos::instancia().texto(), mensagem);
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Stopped").size(), 1, 5000);
        const QJsonObject parada = relatos("/Sessions/Playing/Stopped").first();
        QVERIFY(parada.value("PositionTicks").toInteger() > 0);
        // The version that played, which the address named.
        const auto stream = m_jf->servidor().pedidosPara(QStringLiteral("/Videos/") + m_id + QStringLiteral("/stream"));
        QVERIFY(!stream.isEmpty());
        // Read from the first stream request, so the expected version is the one actually fetched,
        // not one this test assumes.
        QCOMPARE(parada.value("MediaSourceId").toString(), stream.first().parametro(QStringLiteral("mediaSourceId")));
        QCOMPARE(m_jf->sessaoTocando(m_id), QString());
    }

    // A start counts only when it lies more than a minute in: 60000 ms opens at 0, 60500 ms at
    // 60.5 s. A requested position hides the saved one even when it is too early to count, so 30 s
    // requested with 61 s saved opens at 0 and not at 61.
    void posicaoDeInicio_data()
    {
        QTest::addColumn<std::optional<qint64>>("posicaoInicialMs");
        QTest::addColumn<std::optional<qint64>>("retomadaMs");
        QTest::addColumn<double>("esperadoSegundos");
        QTest::newRow("retomada de 60 s abre no começo") << std::optional<qint64>() << std::optional<qint64>(60000) << 0.0;
        QTest::newRow("retomada de 60.5 s") << std::optional<qint64>() << std::optional<qint64>(60500) << 60.5;
        QTest::newRow("pedida 30 s abre no começo") << std::optional<qint64>(30000) << std::optional<qint64>(61000) << 0.0;
        QTest::newRow("pedida 62 s") << std::optional<qint64>(62000) << std::optional<qint64>() << 62.0;
        QTest::newRow("sem retomada") << std::optional<qint64>() << std::optional<qint64>() << 0.0;
    }

    void posicaoDeInicio()
    {
        QFETCH(std::optional<qint64>, posicaoInicialMs);
        QFETCH(std::optional<qint64>, retomadaMs);
        QFETCH(double, esperadoSegundos);
        // Replaces the usual 30 s film, in which a start at 62 s would lie past the end.
        m_jf->servirVideo(m_id, m_longo);
        PlayerScreen p = doServidor(std::nullopt);
        if (posicaoInicialMs)
            p.posicaoInicial = std::chrono::milliseconds(*posicaoInicialMs);
        // From milliseconds to ticks of 100 ns: 60500 becomes 605000000.
        if (retomadaMs)
            p.item.playbackPositionTicks = *retomadaMs * 10000;
        PlayerScreenState* estado = abrir(std::move(p));
        QVERIFY(estado);
        QList<double> posicoes;
        // Only the first reported position is judged, since the later ones move on with playback.
        connect(estado->motor(), &MotorMpv::posicaoMudou, this, [&](double s) { posicoes << s; });
        QTRY_VERIFY_WITH_TIMEOUT(!posicoes.isEmpty(), 20000);
        // The 0.9 s leave room for playback that has already advanced a little by the first
        // report, and are still far too few to take 0 for 60.5.
        QVERIFY2(std::abs(posicoes.first() - esperadoSegundos) < 0.9, qPrintable(QString::number(posicoes.first())));
    }

    // The font size is 55 times the scale: 55 × 1.8 is 99 and 55 × 0.8 is 44. A size or colour
    // name the player does not know falls back to scale 1.0 and white instead of failing.
    void legendaEVolumeDasPreferencias_data()
    {
        QTest::addColumn<QString>("tamanho");
        QTest::addColumn<QString>("cor");
        QTest::addColumn<double>("escala");
        QTest::addColumn<QString>("fonte");
        QTest::addColumn<QString>("rgb");
        QTest::newRow("enorme amarelo") << "enorme" << "amarelo" << 1.8 << "99" << "#FFEB3B";
        QTest::newRow("pequena ciano") << "pequena" << "ciano" << 0.8 << "44" << "#00E5FF";
        QTest::newRow("desconhecidos") << "gigante" << "roxo" << 1.0 << "55" << "#FFFFFF";
    }

    void legendaEVolumeDasPreferencias()
    {
        QFETCH(QString, tamanho);
        QFETCH(QString, cor);
        QFETCH(double, escala);
        QFETCH(QString, fonte);
        QFETCH(QString, rgb);
        AppSettings::setSubtitleSize(tamanho);
        AppSettings::setSubtitleColor(cor);
        // A volume set before opening, to show that the engine starts from the saved one.
        AppSettings::setVolume(40);
        PlayerScreenState* estado = abrir(doServidor());
        QVERIFY(estado);
        // Applied once the version is known, before the stream opens.
        QTRY_COMPARE_WITH_TIMEOUT(estado->escalaLegenda(), escala, 10000);
        QCOMPARE(estado->corLegenda().name().toUpper(), rgb);
        // libmpv gives the size back in its own float form ("99.000000").
        QCOMPARE(estado->motor()->lerPropriedade(QStringLiteral("sub-font-size")).value_or(QString()).toDouble(),
                 fonte.toDouble());
        // mpv writes alpha digits ahead of the colour, so the hash is dropped and only the six
        // digits are searched for: #FFEB3B is looked up as FFEB3B.
        const QString corMpv = estado->motor()->lerPropriedade(QStringLiteral("sub-color")).value_or(QString());
        QVERIFY2(corMpv.toUpper().contains(rgb.mid(1)), qPrintable(corMpv));
        // The page has a caption item of its own, which must use the same scale as libmpv.
        auto* legenda = testes::itemPorNome(qobject_cast<QQuickItem*>(estado->parent()), QStringLiteral("legenda"));
        QVERIFY(legenda);
        QCOMPARE(legenda->property("escala").toDouble(), escala);
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->volume(), 40.0, 10000);
        // Volume changes the engine reports are kept for the next playback.
        estado->motor()->definirVolume(70);
        QTRY_COMPARE_WITH_TIMEOUT(AppSettings::volume(), 70.0, 5000);
    }

    // The count in buscas is exact. A film never searches, and an episode searches once, even when
    // the search fails, so a failure is not retried.
    void proximoEpisodio_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("falha");
        QTest::addColumn<int>("buscas");
        QTest::addColumn<bool>("temProximo");
        QTest::newRow("filme não procura") << "Movie" << false << 0 << false;
        QTest::newRow("episódio com próximo") << "Episode" << false << 1 << true;
        QTest::newRow("busca falha") << "Episode" << true << 1 << false;
    }

    void proximoEpisodio()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, falha);
        QFETCH(int, buscas);
        QFETCH(bool, temProximo);
        int chamadas = 0;
        // Replaces the search for the next episode for as long as this test runs, counting the
        // calls and either failing or inventing an episode.
        PlayerScreenState::definirBuscaProximo(
            [&chamadas, falha](JellyfinClient&, JfItem atual) -> QCoro::Task<std::optional<JfItem>> {
                ++chamadas;
                // Thrown inside a coroutine, the error reaches the page when it awaits the task,
                // as a failed network call would.
                if (falha)
                    throw std::runtime_error("sem rede");
                JfItem proximo = atual;
                proximo.id += QLatin1String("-2");
                co_return proximo;
            });
        // The search is kept in a static slot and refers to the local counter. The guard clears it
        // on every way out, including the early return of a failed check, before the counter goes
        // away.
        const auto restaurar = qScopeGuard([] { PlayerScreenState::definirBuscaProximo({}); });
        PlayerScreen p = doServidor();
        p.item.type = tipo;
        PlayerScreenState* estado = abrir(std::move(p));
        QVERIFY(estado);
        // Waiting for the play report first gives a search wrongly made for a film time to show in
        // the count.
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing").size(), 1, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(estado->temProximo(), temProximo, 5000);
        QCOMPARE(chamadas, buscas);
        if (temProximo)
            QCOMPARE(estado->proximo()->id, m_id + QStringLiteral("-2"));
    }

    void fecharEmQualquerMomento_data()
    {
        QTest::addColumn<bool>("tocando");
        QTest::newRow("durante a carga") << false;
        QTest::newRow("durante a reprodução") << true;
    }

    // Leaves the page either while it still loads or once it plays. Both must give exactly one
    // stop report, an engine that ends in time, and silence afterwards.
    void fecharEmQualquerMomento()
    {
        QFETCH(bool, tocando);
        // Far into the film: a page closed before any position came back must
        // keep this resume point on the server. Playing starts at the
        // beginning: from past its end the page would close by itself.
        QPointer<PlayerScreenState> estado =
            abrir(doServidor(tocando ? std::chrono::microseconds(0) : std::chrono::microseconds(90s)));
        QVERIFY(estado);
        // The pointer is tested before use in each try: if the page closes by itself the wait ends
        // at once, and the next check names that cause instead of reading a destroyed object.
        if (tocando)
            QTRY_VERIFY_WITH_TIMEOUT(!estado || estado->motor()->posicao() > 0.5, 20000);
        QVERIFY2(estado, "the page closed by itself before the test closed it");
        QVERIFY(m_palco->navegador->voltar());
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Stopped").size(), 1, 5000);
        const qint64 ticks = relatos("/Sessions/Playing/Stopped").first().value("PositionTicks").toInteger();
        // During the load the report has to repeat the requested start: 90 s at 10000000 ticks
        // each are 900000000, although the film itself lasts only 30 s.
        if (tocando)
            QVERIFY(ticks > 0);
        else
            QCOMPARE(ticks, 900000000LL);
        QVERIFY(aguardarEncerramentosMpv(20s));
        // Nothing further once the page has gone.
        const int progresso = relatos("/Sessions/Playing/Progress").size();
        // Long enough for three progress reports, had the timer outlived the page.
        m_relogio->avancar(30s);
        TELVIO_CONTINUA_IGUAL(relatos("/Sessions/Playing/Progress").size(), progresso);
    }

    // The item's id is one the server has no video for, so opening the stream fails. The page must
    // show the failure message, stay quiet towards the server while it does, and leave by the
    // button.
    void fluxoQuebradoMostraErro()
    {
        PlayerScreen p = doServidor(std::chrono::microseconds(90s));
        p.item = filme(QStringLiteral("inexistente"));
        PlayerScreenState* estado = abrir(std::move(p));
        QVERIFY(estado);
        QTRY_COMPARE_WITH_TIMEOUT(estado->erro(), PlayerScreenState::mensagemFalha, 20000);
        QQuickItem* voltar = voltarDoErro(estado, PlayerScreenState::mensagemFalha);
        QVERIFY(voltar);
        // Three progress periods pass under the error message, and none may produce a report.
        m_relogio->avancar(30s);
        TELVIO_CONTINUA_IGUAL(relatos("/Sessions/Playing/Progress").size(), 0);

        QTest::mouseClick(m_palco->janela.get(), Qt::LeftButton, {},
                          voltar->mapToScene(QPointF(voltar->width() / 2, voltar->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(m_palco->navegador->profundidade(), 1, 5000);
        // Nothing played: the stop report keeps the start position.
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Stopped").size(), 1, 5000);
        QCOMPARE(relatos("/Sessions/Playing/Stopped").first().value("PositionTicks").toInteger(), 900000000LL);
    }

    // Calls the engine's surface callback by hand with a failure, since working graphics would not
    // produce one. It comes right after opening, so the page has to refuse the load that would
    // have followed.
    void superficieSemImagemMostraErro()
    {
        PlayerScreenState* estado = abrir(doServidor());
        QVERIFY(estado);
        MotorMpv* motor = estado->motor();
        // The render context failed before the engine's first load.
        motor->superficiePronta(motor->nucleo().get(), false, QStringLiteral("sem contexto OpenGL"));
        // Compared without waiting: the message must be in place as soon as the callback returns.
        QCOMPARE(estado->erro(), PlayerScreenState::mensagemSemReprodutor);
        QVERIFY(voltarDoErro(estado, PlayerScreenState::mensagemSemReprodutor));
        // Nothing was loaded to play as sound under the message.
        QCOMPARE(motor->lerPropriedade(QStringLiteral("playlist-count")), QStringLiteral("0"));
        QCOMPARE(relatos("/Sessions/Playing").size(), 0);
    }

    void videoIndecodificavelMostraErro()
    {
        VideoDeTeste v;
        // FFmpeg can write this format but has no decoder for it, which gives a well-formed file
        // whose picture cannot be shown.
        v.codecVideo = QStringLiteral("a64multi");
        const QString indecodificavel = gerarVideo(m_dir.path(), QStringLiteral("indecodificavel"), v);
        QVERIFY(!indecodificavel.isEmpty());
        m_jf->servirVideo(m_id, indecodificavel);
        PlayerScreenState* estado = abrir(doServidor());
        QVERIFY(estado);
        // The wording is left open; what matters is that some message appears and that the error
        // view shows that same one.
        QTRY_VERIFY_WITH_TIMEOUT(!estado->erro().isEmpty(), 20000);
        QVERIFY(voltarDoErro(estado, estado->erro()));
        // The engine rests idle: no sound goes on behind the message.
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->valor(QStringLiteral("idle-active")).toBool(), 5000);
    }

    // Removes the engine from under an open page and then sends the two events that would normally
    // act on it. The page must survive both and still close on the remote stop.
    void motorDescartadoNaoDerrubaOsAvisos()
    {
        PlayerScreenState* estado = abrir(doServidor());
        QVERIFY(estado);
        QTRY_COMPARE_WITH_TIMEOUT(m_jf->socket().conexoesAbertas(), 1, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.5, 20000);
        QPointer<QQuickItem> pagina = qobject_cast<QQuickItem*>(estado->parent());
        // The guard lives as a child of the state object and is called directly, so the window
        // need not really be hidden.
        auto* guarda = estado->findChild<GuardaReproducao*>();
        QVERIFY(guarda);
        estado->motor()->descartar();
        // The background pause and the remote stop find no engine: neither may throw.
        guarda->aoMudarEstado(Qt::ApplicationHidden);
        m_jf->socket().stop();
        QTRY_VERIFY_WITH_TIMEOUT(pagina.isNull(), 5000);
        QCOMPARE(m_palco->navegador->profundidade(), 1);
    }
};

// The page needs a window, hence a GUI application. The moc file is included below because the
// class with Q_OBJECT is declared in this source file.
TELVIO_TESTE(QGuiApplication, TstPlayerTela)
#include "tst_playertela.moc"
