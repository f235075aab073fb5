// The TV player's state on the TV host's scripted back-end, with the manual
// clock: where it opens, what it streams, the view it asks for, when it is
// ready, the poll's readings, the reports, the remote stop, the lifecycle,
// the end and the language tracks.
#include "support/ProgramaDeTestes.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegador.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "core/settings/Preferencias.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "fakes/JellyfinFalso.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/MethodChannel.h"
#include "support/AnfitriaoRoteirizado.h"
#include "support/BancadaTvPlayer.h"
#include "support/Continua.h"
#include "support/Concluir.h"
#include "support/Palco.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"

#include <QPointer>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <QTest>
#include <limits>
#include <memory>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;

namespace {

// Converts to the server's PositionTicks, units of 100 ns, so one microsecond is ten ticks. A
// millisecond argument widens to microseconds by itself: 95000 ms becomes 95000000 µs and then
// 950000000 ticks.
qint64 ticks(std::chrono::microseconds t)
{
    return t.count() * 10;
}

} // namespace

// Each test opens the player page on a scripted host view, feeds it readings or moves the manual
// clock, and then looks in three places: the page's state, the calls the view received and the
// reports the fake server got. `aberta` gives the id of the view in use, and that id keys what the
// host is told to answer as well as what it was asked. The page polls on the manual clock, so an
// answer has to be scripted before the clock moves past the interval that asks for it.
class TstTvPlayerEstado : public QObject, public BancadaTvPlayer {
    Q_OBJECT
private slots:
    void initTestCase() { ouvirErrosRelatados(); }
    // Qt Test runs init and cleanup around each data row, not once per function, so the rows of
    // one table do not share a bench.
    void init() { prepararBancada(); }
    void cleanup() { desmontarBancada(); }

    // Where "open" starts: a resume point up to 60 s is the beginning; a
    // start given by the caller wins; a re-created view opens where the
    // remedy says, below 60 s too.
    void posicaoDeInicio_data()
    {
        // The three inputs are optional because "not given" and 0 differ: a start of 0 has to beat
        // a resume point of 90 s. The 60 s and 61 s rows fix the threshold: exactly 60000 ms still
        // opens at 0, while 61000 ms opens where it says.
        QTest::addColumn<std::optional<qint64>>("retomadaMs");
        QTest::addColumn<std::optional<qint64>>("inicialMs");
        QTest::addColumn<std::optional<qint64>>("retomarEmMs");
        QTest::addColumn<qint64>("startMs");
        QTest::newRow("sem retomada") << std::optional<qint64>() << std::optional<qint64>() << std::optional<qint64>() << qint64(0);
        QTest::newRow("retomada em 60 s") << std::optional<qint64>(60000) << std::optional<qint64>() << std::optional<qint64>() << qint64(0);
        QTest::newRow("retomada em 61 s") << std::optional<qint64>(61000) << std::optional<qint64>() << std::optional<qint64>() << qint64(61000);
        QTest::newRow("início dado vence a retomada") << std::optional<qint64>(90000) << std::optional<qint64>(0) << std::optional<qint64>() << qint64(0);
        QTest::newRow("vista recriada em 30 s") << std::optional<qint64>() << std::optional<qint64>() << std::optional<qint64>(30000) << qint64(30000);
    }
    void posicaoDeInicio()
    {
        QFETCH(std::optional<qint64>, retomadaMs);
        QFETCH(std::optional<qint64>, inicialMs);
        QFETCH(std::optional<qint64>, retomarEmMs);
        QFETCH(qint64, startMs);
        TvPlayerScreen t = tela(retomadaMs);
        // This tests that a start was given, not its value, so the row with 0 does set the field.
        if (inicialMs)
            t.posicaoInicial = std::chrono::milliseconds(*inicialMs);
        TvPlayerScreenState* estado = abrir(t);
        QVERIFY(estado);
        int id = aberta(estado);
        QVERIFY(id > 0);
        // The second `aberta` is given the old id so that it waits for the replacement view. The
        // id must be overwritten here, or the checks below would read the first view's "open",
        // which started at 0, instead of the 30000 ms asked of the new one.
        if (retomarEmMs) {
            estado->recriarVista(QStringLiteral("textura"), QStringLiteral("auto"), std::chrono::milliseconds(*retomarEmMs));
            id = aberta(estado, id);
            QVERIFY(id > 0);
            QCOMPARE(m_anfitriao->parametros(id).modo, QStringLiteral("textura"));
        }
        // The page may send "open" some time after the view is there, so its arguments are waited
        // for before they are dereferenced.
        QTRY_VERIFY(argumentosDe(id, QStringLiteral("open")).has_value());
        const QVariantMap open = argumentosDe(id, QStringLiteral("open"))->toMap();
        QCOMPARE(open.value("startMs"), i64(startMs));
    }

    // The address and its description by the quality preference, and a
    // downloaded file from its raw path, which has no remote control.
    void streamPorQualidade_data()
    {
        // `trechoUrl` is only a part of the address, with %1 standing for the item's id. "4k" is
        // no known quality and gets the same stream as "original".
        QTest::addColumn<QString>("qualidade");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("trechoUrl");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("original") << "original" << "" << "/Videos/%1/stream" << "Direct Play nativo (ExoPlayer)";
        QTest::newRow("720") << "720" << "" << "/Videos/%1/main.m3u8" << "Transcode 720p (qualidade escolhida)";
        QTest::newRow("1080") << "1080" << "" << "VideoBitrate=8000000" << "Transcode 1080p (qualidade escolhida)";
        QTest::newRow("desconhecida") << "4k" << "" << "/Videos/%1/stream" << "Direct Play nativo (ExoPlayer)";
        // The quality is 720 here, yet no transcode is expected: a file wins over the preference.
        // The space, the accent, the # and the % in the path must reach the host as they are;
        // percent-encoding would turn the # into %23 and the expected text would not be found.
        QTest::newRow("arquivo baixado") << "720" << "/tmp/meus vídeos/#1 100%.mkv"
                                         << "file:///tmp/meus vídeos/#1 100%.mkv" << "Arquivo baixado (offline)";
    }
    void streamPorQualidade()
    {
        QFETCH(QString, qualidade);
        QFETCH(QString, arquivo);
        QFETCH(QString, trechoUrl);
        QFETCH(QString, descricao);
        AppSettings::setVideoQuality(qualidade);
        TvPlayerScreen t = tela();
        // Left unset when the row has no file, since the presence of a path is what makes the page
        // play locally.
        if (!arquivo.isEmpty())
            t.filePath = arquivo;
        TvPlayerScreenState* estado = abrir(t);
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        const QString url = argumentosDe(id, QStringLiteral("open"))->toMap().value("url").toString();
        // `arg` runs only on texts that hold a %1, because Qt warns when there is no place marker
        // to fill. The whole address is printed on failure, as the comparison alone would say only
        // true or false.
        QVERIFY2(url.contains(trechoUrl.contains("%1") ? trechoUrl.arg(m_id) : trechoUrl), qPrintable(url));
        QCOMPARE(estado->descricaoStream(), descricao);
        // Compares two conditions, so it checks both ways: there is no remote control with a file,
        // and there is one without.
        QCOMPARE(estado->remoto() == nullptr, !arquivo.isEmpty());
        // Start and progress are reported for a file too.
        QTRY_COMPARE(relatos("/Sessions/Playing").size(), 1);
        // The id in the report must be the page's own, since that is how the server ties the later
        // reports to this playback. It begins with the item's id followed by "-tv-".
        QCOMPARE(relatos("/Sessions/Playing").first().value("PlaySessionId").toString(), estado->playSessionId());
        QVERIFY(estado->playSessionId().startsWith(m_id + QStringLiteral("-tv-")));
    }

    // The view the page asks the host for, by the render mode, the Dolby
    // Vision and the audio output preferences; the subtitle style and fit.
    void parametrosDaVista_data()
    {
        // `modo` and `embutimento` are what the host receives, and `chave` is the page's own key
        // for the view, built from the render and audio preferences. "textura" and "classico" both
        // ask for the mode "textura" and differ in the embedding, so the key keeps the
        // preference's name: "textura-pcm" against "classico-auto". The Dolby Vision choice does
        // not appear in it.
        QTest::addColumn<QString>("render");
        QTest::addColumn<QString>("dv");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("embutimento");
        QTest::addColumn<QString>("chave");
        QTest::newRow("auto") << "auto" << "auto" << "auto" << "auto" << "hybrid" << "auto-auto";
        QTest::newRow("textura, pcm") << "textura" << "off" << "pcm" << "textura" << "hybrid" << "textura-pcm";
        QTest::newRow("clássico") << "classico" << "off" << "auto" << "textura" << "texture" << "classico-auto";
    }
    void parametrosDaVista()
    {
        QFETCH(QString, render);
        QFETCH(QString, dv);
        QFETCH(QString, audio);
        QFETCH(QString, modo);
        QFETCH(QString, embutimento);
        QFETCH(QString, chave);
        // The preferences are stored before the page opens, because the view's parameters are read
        // from the host as soon as the view exists.
        AppSettings::setVideoRender(render);
        AppSettings::setDolbyVision(dv);
        AppSettings::setAudioSaida(audio);
        AppSettings::setSubtitleSize(QStringLiteral("grande"));
        AppSettings::setSubtitleColor(QStringLiteral("amarelo"));
        AppSettings::setVideoFit(QStringLiteral("zoom"));
        TvPlayerScreenState* estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        const ParametrosVista p = m_anfitriao->parametros(id);
        QCOMPARE(p.modo, modo);
        QCOMPARE(p.dv, dv);
        QCOMPARE(p.audio, audio);
        QCOMPARE(p.embutimento, embutimento);
        QCOMPARE(estado->chaveVista(), chave);
        // The names of the preferences are turned into values before they reach the host: "grande"
        // becomes the scale 1.4 and "amarelo" a colour number. That number is above 2147483647, so
        // it has to travel as a 64-bit integer.
        QCOMPARE(*argumentosDe(id, QStringLiteral("setSubtitleStyle")),
                 QVariant(QVariantMap{{"scale", 1.4}, {"color", i64(4294961979)}}));
        QCOMPARE(*argumentosDe(id, QStringLiteral("setResizeMode")), QVariant(QVariantMap{{"mode", "zoom"}}));
        QCOMPARE(estado->ajusteTela(), QStringLiteral("zoom"));
    }

    // A player opened over another one waits for its picture; the first of
    // the causes makes it ready, and `aoPronto` runs once.
    void prontidao_data()
    {
        // Each row gives one cause on its own. The 19 s and 20 s rows enclose the time limit, and
        // the "carregando" row has the same position and playing flag as "tocando" but is still
        // loading, which must not count.
        QTest::addColumn<QString>("causa");
        QTest::addColumn<bool>("pronta");
        QTest::newRow("primeiro quadro") << "quadro" << true;
        QTest::newRow("tocando além de 0") << "tocando" << true;
        QTest::newRow("tocando mas carregando") << "carregando" << false;
        QTest::newRow("erro") << "erro" << true;
        QTest::newRow("20 s") << "tempo" << true;
        QTest::newRow("19 s") << "quase" << false;
    }
    void prontidao()
    {
        QFETCH(QString, causa);
        QFETCH(bool, pronta);
        ConfiguracaoAnfitriao semImagem;
        // For the other causes the host is told to give no picture in the mode "auto". Otherwise
        // the first frame would make the page ready before the cause under test had its turn.
        if (causa != QLatin1String("quadro"))
            semImagem.modosSemImagem = QStringList{QStringLiteral("auto")};
        // The bench is mounted with this configuration before the page opens, since opening
        // creates the view.
        montar(semImagem);
        int vezes = 0;
        TvPlayerScreen t = tela();
        // Setting the callback is what makes the page wait at all; `semAoProntoJaComecaPronta`
        // covers the page without one. The counter shows a second run, which a flag would hide.
        t.aoPronto = [&vezes] { ++vezes; };
        TvPlayerScreenState* estado = abrir(t);
        QVERIFY(estado);
        QVERIFY(!estado->pronto());
        QTRY_VERIFY(estado->exo());
        auto* pagina = qobject_cast<QQuickItem*>(estado->parent());
        QQuickItem* vista = itemPorNome(pagina, QStringLiteral("vistaNativa"));
        QVERIFY(vista);
        // While it waits, the native view already exists but is only 2 by 2, and the page is not
        // opaque, so the player underneath stays visible. Once ready, the view takes the whole 320
        // by 180 and the page turns opaque.
        QCOMPARE(vista->size(), QSizeF(2, 2));
        QVERIFY(!pagina->property("opaca").toBool());
        const int id = aberta(estado);
        QVERIFY(id > 0);
        // The reading that follows the first frame says position 0, not playing and loading, so it
        // is no cause by itself: only the frame can have made the page ready.
        if (causa == QLatin1String("quadro")) {
            QTRY_VERIFY(estado->exo()->primeiroQuadro());
            ler(estado, id, leitura(0, false, true));
        } else if (causa == QLatin1String("tocando")) {
            ler(estado, id, leitura(400, true));
        } else if (causa == QLatin1String("carregando")) {
            ler(estado, id, leitura(400, true, true));
        } else if (causa == QLatin1String("erro")) {
            // The error comes from the host's side, as a call made by the view. It counts as a
            // cause because the page would otherwise keep waiting for a picture that is not
            // coming, and the user has to see the notice.
            concluir(m_anfitriao->chamar(id, QStringLiteral("error"), QStringLiteral("ERROR_CODE_UNSPECIFIED: falhou")));
            QTRY_COMPARE(HostAvisos::instancia().texto(), QStringLiteral("Erro de reprodução: ERROR_CODE_UNSPECIFIED: falhou"));
        } else {
            // Only the clock moves here, with no reading scripted as playing: after 20000 ms the
            // page gives up waiting, and after 19000 ms it does not yet.
            m_relogio->avancar(causa == QLatin1String("tempo") ? 20000ms : 19000ms);
        }
        QTRY_COMPARE(estado->pronto(), pronta);
        QCOMPARE(vezes, pronta ? 1 : 0);
        if (pronta) {
            QCOMPARE(vista->size(), QSizeF(320, 180));
            QVERIFY(pagina->property("opaca").toBool());
            // Later causes find it ready.
            ler(estado, id, leitura(900, true));
            // A further 20 s takes the clock past the time limit after the page is already ready,
            // so a timer left running would show as a second call of `aoPronto`.
            m_relogio->avancar(20000ms);
            QCOMPARE(vezes, 1);
        }
    }

    // Without `aoPronto` there is no page waiting to be told, so the state is ready from the start
    // and the view has its full size without a frame, a reading or any time passing.
    void semAoProntoJaComecaPronta()
    {
        TvPlayerScreenState* estado = abrir(tela());
        QVERIFY(estado);
        QVERIFY(estado->pronto());
        QTRY_VERIFY(estado->exo());
        QQuickItem* vista = itemPorNome(qobject_cast<QQuickItem*>(estado->parent()), QStringLiteral("vistaNativa"));
        QVERIFY(vista);
        QCOMPARE(vista->size(), QSizeF(320, 180));
    }

    // A reading asked of a view that is replaced before it answers belongs
    // to no view: it neither replaces the state (here it would end the
    // player) nor, when it fails, reaches the error report.
    void leituraDeVistaSubstituidaDescartada_data()
    {
        // Both rows answer too late. The first answer says that the film ended, which would close
        // the player if it were taken; the second is an exception, which would appear among the
        // reported errors.
        QTest::addColumn<bool>("falha");
        QTest::newRow("leitura de fim") << false;
        QTest::newRow("leitura que falha") << true;
    }
    void leituraDeVistaSubstituidaDescartada()
    {
        QFETCH(bool, falha);
        // A guarded pointer, because a stale answer that was accepted would destroy the state; the
        // checks below can then fail instead of reading freed memory.
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int antiga = aberta(estado);
        QVERIFY(antiga > 0);
        bool trocou = false;
        // The old view answers its reading after the page has replaced it.
        MethodChannel::registerHandler(anfitriaoTv::canalDaVista(antiga),
                                       [&](const QString& metodo, const QVariant&) -> QVariant {
                                           // Only the first "state" call does the exchange. Other
                                           // methods, and later calls on the old channel, get an
                                           // empty answer, so the view is replaced once.
                                           if (metodo != QLatin1String("state") || trocou)
                                               return {};
                                           // Set before the view is recreated, so that a call
                                           // arriving during the exchange does not start another.
                                           trocou = true;
                                           // The exchange happens inside the handler, before it
                                           // returns. That gives the order under test: the
                                           // question is asked of the old view, the view is
                                           // replaced, and only then does the answer arrive.
                                           estado->recriarVista(QStringLiteral("textura"), QStringLiteral("auto"), 5s);
                                           if (falha)
                                               throw PlatformError(QStringLiteral("IO"), QStringLiteral("old view"));
                                           return leitura(600000, false, false, true, 600000);
                                       });
        // One polling interval is enough to make the page ask the old view for its state, which
        // sets off the handler above.
        m_relogio->avancar(TvPlayerScreenState::intervaloEstado);
        QTRY_VERIFY(trocou);
        const int nova = aberta(estado, antiga);
        QVERIFY(nova > antiga);
        // The condition must hold for a while and not just once, since the stale answer may be
        // delivered later. A depth of 2 means that the player is still on top of the page it was
        // opened from.
        QVERIFY(continua([&] { return estado && m_palco->navegador->profundidade() == 2; }));
        QVERIFY(!estado->estado().ended);
        // The discarded reading said 600000 ms, so a position still at 0 shows that no part of it
        // was copied, not even without the end flag.
        QCOMPARE(estado->estado().position, 0us);
        QVERIFY2(m_errosRelatados.isEmpty(), qPrintable(m_errosRelatados.join('\n')));
        // The new view's own readings count.
        ler(estado, nova, leitura(7000, true));
        QVERIFY(estado->tocando());
    }

    // Until a reading shows the video playing, the reports keep the start
    // position: no progress, and the stop says where the page started.
    // Loading readings after that (a reopen) say 0 and do not count either.
    void relatosAntesDeTocar_data()
    {
        // Both rows start at 90 s. The stop must say 90 s if nothing ever played, and 95 s if a
        // playing reading at 95 s came before the reload.
        QTest::addColumn<bool>("tocou");
        QTest::addColumn<qint64>("paradaMs");
        QTest::newRow("nunca tocou") << false << qint64(90000);
        QTest::newRow("tocou e recarregou") << true << qint64(95000);
    }
    void relatosAntesDeTocar()
    {
        QFETCH(bool, tocou);
        QFETCH(qint64, paradaMs);
        QPointer<TvPlayerScreenState> estado = abrir(tela(90000));
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        ler(estado, id, leitura(0, false, true));
        if (tocou)
            ler(estado, id, leitura(95000, true));
        // The last reading says 0 and loading in both rows. If it counted, the server would hear 0
        // and the user's resume point would be lost.
        ler(estado, id, leitura(0, false, true));
        m_relogio->avancar(TvPlayerScreenState::intervaloProgresso);
        // Checked after a whole progress interval, so the page has had the occasion to report and
        // still holds the right position.
        QCOMPARE(estado->posicaoRelatada(), std::chrono::milliseconds(paradaMs));
        if (tocou) {
            QTRY_COMPARE(relatos("/Sessions/Playing/Progress").size(), 1);
            QCOMPARE(relatos("/Sessions/Playing/Progress").first().value("PositionTicks").toInteger(),
                     ticks(std::chrono::milliseconds(paradaMs)));
            // The report joins two readings: the position is the last one seen playing, 95 s,
            // while the pause flag follows the newest reading, which was not playing.
            QCOMPARE(relatos("/Sessions/Playing/Progress").first().value("IsPaused").toBool(), true);
        }
        QVERIFY(m_palco->navegador->voltar());
        QVERIFY(fechado(estado));
        QTRY_COMPARE(relatos("/Sessions/Playing/Stopped").size(), 1);
        QCOMPARE(relatos("/Sessions/Playing/Stopped").first().value("PositionTicks").toInteger(),
                 ticks(std::chrono::milliseconds(paradaMs)));
        // Looked at once the stop has arrived, after a progress interval has passed, so a progress
        // report wrongly sent would have had its chance to show.
        if (!tocou)
            QCOMPARE(relatos("/Sessions/Playing/Progress").size(), 0);
        // The native player goes with its view: no pause on the way out.
        QCOMPARE(quantas(id, QStringLiteral("pause")), 0);
    }

    // Whatever position the host reads out, the server hears one inside the
    // film, and a seek by the remote from there stays inside it too.
    void posicoesDoAnfitriaoLimitadas_data()
    {
        // The position is a QVariant because the host may send an integer or a double. The film
        // lasts 600000 ms, which is the upper limit for the report and for the seek. The right key
        // adds 10 s to the limited value: 0 gives 10000, but 600000 stays 600000.
        QTest::addColumn<QVariant>("posicao");
        QTest::addColumn<qint64>("relatadaMs");
        QTest::addColumn<qint64>("buscaMs");
        QTest::newRow("negativa") << QVariant::fromValue<qint64>(-5000) << qint64(0) << qint64(10000);
        // The value must be limited while still in milliseconds: turning the largest 64-bit count
        // into microseconds multiplies it by 1000 and overflows.
        QTest::newRow("o maior int") << QVariant::fromValue<qint64>(std::numeric_limits<qint64>::max())
                                     << qint64(600000) << qint64(600000);
        // This double is far outside the range of a 64-bit integer, so it has to be limited before
        // the conversion, whose result C++ leaves undefined.
        QTest::newRow("double enorme") << QVariant(1e300) << qint64(600000) << qint64(600000);
    }
    void posicoesDoAnfitriaoLimitadas()
    {
        QFETCH(QVariant, posicao);
        QFETCH(qint64, relatadaMs);
        QFETCH(qint64, buscaMs);
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        QVariantMap resposta = leitura(0, true);
        // An ordinary playing reading with only the position replaced, so the page takes it as
        // playing and reports progress from it.
        resposta.insert(QStringLiteral("positionMs"), posicao);
        m_anfitriao->responder(id, QStringLiteral("state"), resposta);
        const int antes = quantas(id, QStringLiteral("state"));
        m_relogio->avancar(TvPlayerScreenState::intervaloEstado);
        // Exactly one more read after one interval shows that the position below comes from the
        // scripted answer.
        QTRY_COMPARE(quantas(id, QStringLiteral("state")), antes + 1);
        QTRY_COMPARE(estado->estado().position, std::chrono::milliseconds(relatadaMs));
        m_relogio->avancar(TvPlayerScreenState::intervaloProgresso);
        QTRY_VERIFY(!relatos("/Sessions/Playing/Progress").isEmpty());
        QCOMPARE(relatos("/Sessions/Playing/Progress").last().value("PositionTicks").toInteger(),
                 ticks(std::chrono::milliseconds(relatadaMs)));
        // Key events need an active window and a focused item, so both are settled before the key
        // is sent.
        m_palco->janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_palco->janela.get()));
        achar(estado, "focoTela")->forceActiveFocus();
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Right);
        // The key alone sends no seek: the page holds the target until this delay has passed, and
        // then exactly one "seekTo" goes out.
        m_relogio->avancar(BuscaTvPlayer::esperaSeek);
        QTRY_VERIFY(quantas(id, QStringLiteral("seekTo")) == 1);
        QVariant alvo;
        for (const ChamadaRegistrada& c : m_anfitriao->chamadasDe(id)) {
            if (c.metodo == QLatin1String("seekTo"))
                alvo = c.argumentos.toMap().value(QStringLiteral("ms"));
        }
        QCOMPARE(alvo.toLongLong(), buscaMs);
    }

    // The host reports the same view twice: the page's controller for it
    // still hears the view afterwards.
    void mesmaVistaDuasVezes()
    {
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        // Repeats the notice the page has already handled for this id. If that dropped the
        // controller's handler for the channel, the calls made below would reach nobody.
        estado->aoViewCriada(id);
        QVERIFY(estado->exo());
        // The spy is attached after the repeated notice, so it watches whichever controller the
        // page holds by then.
        QSignalSpy erros(estado->exo(), &ExoController::errors);
        concluir(m_anfitriao->chamar(id, QStringLiteral("error"), QStringLiteral("ERROR_CODE_UNSPECIFIED: teste")));
        QTRY_COMPARE(erros.size(), 1);
        concluir(m_anfitriao->chamar(id, QStringLiteral("primeiroQuadro")));
        QVERIFY(estado->exo()->primeiroQuadro());
    }

    // The server's stop closes the player, from under another page too, and
    // its message stays on screen.
    void paradaRemota_data()
    {
        QTest::addColumn<bool>("paginaPorCima");
        QTest::newRow("no topo") << false;
        QTest::newRow("sob outra página") << true;
    }
    void paradaRemota()
    {
        QFETCH(bool, paginaPorCima);
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        // The command travels over the socket, so sending it before the connection is open would
        // lose it.
        QTRY_COMPARE_WITH_TIMEOUT(m_jf->socket().conexoesAbertas(), 1, 10000);
        QPointer<QQuickItem> acima;
        if (paginaPorCima) {
            // An empty page is pushed over the player, giving a depth of 3: the first page, the
            // player and this one. The player then has to be removed from the middle of the stack,
            // as going back would close the wrong page.
            QQmlComponent componente(&m_palco->engine);
            componente.setData("import Telvio\nPagina {}", QUrl());
            acima = qobject_cast<QQuickItem*>(componente.create());
            QVERIFY(acima);
            semEsperar(m_palco->navegador->empurrar(acima.data()));
            QCOMPARE(m_palco->navegador->profundidade(), 3);
        }
        // From the server's side: to the session that reports this playback,
        // which the socket belongs to.
        QTRY_VERIFY(!m_jf->sessaoTocando(m_id).isEmpty());
        // The session can be found only after the start report has reached the server, hence the
        // wait before it is read. The socket must belong to that same session, or the command
        // would go to another.
        const QString sessao = m_jf->sessaoTocando(m_id);
        QCOMPARE(m_jf->socket().sessoesConectadas(), QStringList{sessao});
        // The message goes before the stop, so the notice is already there when the player closes,
        // and the check below shows that closing did not clear it.
        QVERIFY(m_jf->mensagemParaSessao(sessao, QStringLiteral("Encerrada pelo administrador")));
        QVERIFY(m_jf->comandarSessao(sessao, QStringLiteral("Stop")));
        QTRY_VERIFY(estado.isNull());
        // One page fewer in each row: 3 becomes 2 and 2 becomes 1. With a page above, that page
        // must still be the top one.
        QCOMPARE(m_palco->navegador->profundidade(), paginaPorCima ? 2 : 1);
        if (paginaPorCima)
            QCOMPARE(m_palco->navegador->topo(), acima.data());
        QCOMPARE(HostAvisos::instancia().texto(), QStringLiteral("Encerrada pelo administrador"));
        QTRY_COMPARE(relatos("/Sessions/Playing/Stopped").size(), 1);
        QCOMPARE(relatos("/Sessions/Playing/Stopped").first().value("MediaSourceId").toString(), m_id);
        QVERIFY(relatos("/Sessions/Playing/Stopped").first().contains("PositionTicks"));
    }

    // Going to the background pauses; coming back sends nothing.
    void segundoPlanoPausa()
    {
        TvPlayerScreenState* estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        estado->aoIrParaSegundoPlano();
        // The direct call gives the first pause and hiding the window the second, which shows that
        // the window's own visibility leads to the same handling.
        QTRY_COMPARE(quantas(id, QStringLiteral("pause")), 1);
        m_palco->janela->hide();
        QTRY_COMPARE(quantas(id, QStringLiteral("pause")), 2);
        m_palco->janela->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_palco->janela.get()));
        // Watched over a stretch of time, as a "play" sent a little after the window returns would
        // escape a single comparison.
        TELVIO_CONTINUA_IGUAL(quantas(id, QStringLiteral("play")), 0);
    }

    // Until the end is handled by the next episode's rules, it closes the player.
    void fimFecha()
    {
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        // The fourth argument marks the end. The next poll reads it and the page closes by itself,
        // with one stop report.
        m_anfitriao->responder(id, QStringLiteral("state"), leitura(600000, false, false, true));
        m_relogio->avancar(TvPlayerScreenState::intervaloEstado);
        QVERIFY(fechado(estado));
        QTRY_COMPARE(relatos("/Sessions/Playing/Stopped").size(), 1);
    }

    // Back, which the TV's navigator takes from Escape, closes it at once:
    // the page keeps no key of its own.
    void voltarFechaDeUmaVez()
    {
        // Escape is handled by the navigator and not by the page, so it has to be enabled there
        // first.
        m_palco->navegador->definirVoltarComEsc(true);
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        QVERIFY(aberta(estado) > 0);
        QQuickItem* foco = itemPorNome(qobject_cast<QQuickItem*>(estado->parent()), QStringLiteral("focoTela"));
        QVERIFY(foco);
        // With the focus on the page's own item, a single Escape that closes the player proves
        // that this item lets the key through.
        QTRY_VERIFY(foco->hasActiveFocus());
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Escape);
        QVERIFY(fechado(estado));
    }

    // The language preference against the native tracks; then the copy the
    // menus read. Groups: -2 none sent.
    void faixas_data()
    {
        // An invalid QVariant means no preference, and -1 as a subtitle group means off. The group
        // numbers have gaps (3, 5, 7) so that sending a list index instead of the group would be
        // noticed.
        QTest::addColumn<QVariant>("audioPref");
        QTest::addColumn<QVariant>("legendaPref");
        QTest::addColumn<QVariantList>("audios");
        QTest::addColumn<QVariantList>("legendas");
        QTest::addColumn<int>("audioEnviado");
        QTest::addColumn<int>("legendaEnviada");
        const QVariantList audios{faixa(3, "jpn"), faixa(5, "pt-BR"), faixa(7, "eng")};
        // Both are Portuguese and the forced one is listed first, so "por" has to skip 11 and take
        // 12, while "por-forced" takes 11.
        const QVariantList legendas{faixa(11, "pt-br", true), faixa(12, "por")};
        QTest::newRow("original: a primeira") << QVariant("original") << QVariant() << audios << legendas << 3 << -2;
        QTest::newRow("por aceita pt-BR") << QVariant("por") << QVariant() << audios << legendas << 5 << -2;
        QTest::newRow("por-forced: a forçada") << QVariant() << QVariant("por-forced") << audios << legendas << -2 << 11;
        QTest::newRow("por-forced sem forçada: a completa")
            << QVariant() << QVariant("por-forced") << audios << QVariantList{faixa(12, "por")} << -2 << 12;
        QTest::newRow("off sem legendas") << QVariant() << QVariant("off") << audios << QVariantList{} << -2 << -1;
        QTest::newRow("fre em maiúsculas") << QVariant("fre") << QVariant() << QVariantList{faixa(2, "eng"), faixa(4, "FRE")}
                                           << legendas << 4 << -2;
        // "ger" matches no audio, so no audio call is made, but the subtitle step must go on and
        // send 12.
        QTest::newRow("áudio sem par, legenda vale") << QVariant("ger") << QVariant("por") << audios << legendas << -2 << 12;
    }
    void faixas()
    {
        QFETCH(QVariant, audioPref);
        QFETCH(QVariant, legendaPref);
        QFETCH(QVariantList, audios);
        QFETCH(QVariantList, legendas);
        QFETCH(int, audioEnviado);
        QFETCH(int, legendaEnviada);
        LangPref preferencia;
        // An unset preference stays an empty optional, which is not the same as an empty text.
        if (audioPref.isValid())
            preferencia.audio = audioPref.toString();
        if (legendaPref.isValid())
            preferencia.sub = legendaPref.toString();
        LangPrefs::setGlobal(preferencia);
        TvPlayerScreenState* estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        m_anfitriao->responder(id, QStringLiteral("tracks"), QVariantMap{{"audio", audios}, {"subtitle", legendas}});
        // Time runs until the preference is looked up, the tracks read and the copy made.
        QTRY_VERIFY((m_relogio->avancar(TvPlayerScreenState::intervaloFaixas), estado->faixasAudio().size() == audios.size()));
        const std::optional<QVariant> audio = argumentosDe(id, QStringLiteral("setAudio"));
        const std::optional<QVariant> legenda = argumentosDe(id, QStringLiteral("setSubtitle"));
        // A call that was never made becomes -2, which keeps it apart from -1, the request for no
        // subtitles.
        QCOMPARE(audio ? audio->toMap().value("group").toInt() : -2, audioEnviado);
        QCOMPARE(legenda ? legenda->toMap().value("group").toInt() : -2, legendaEnviada);
        // Nothing marked selected and no earlier choice: the first audio, subtitles off.
        QCOMPARE(estado->audioSelecionado(), std::optional<int>(audios.first().toMap().value("group").toInt()));
        QCOMPARE(estado->legendaSelecionada(), -1);
        QCOMPARE(estado->faixasLegenda().size(), legendas.size());
    }

    // Tracks listed only after 12 s: the 20 reads are over, the audio step
    // is skipped, the subtitle step still runs; the lists are read at the end.
    void faixasTardias()
    {
        LangPrefs::setGlobal(LangPref{QStringLiteral("eng"), QStringLiteral("off")});
        TvPlayerScreenState* estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        // The subtitle call is the sign that the audio step has ended, since it comes after it.
        // "off" needs no track to match, so it can be sent even with empty lists.
        QTRY_VERIFY((m_relogio->avancar(TvPlayerScreenState::intervaloFaixas),
                     argumentosDe(id, QStringLiteral("setSubtitle")).has_value()));
        QCOMPARE(argumentosDe(id, QStringLiteral("setSubtitle"))->toMap().value("group").toInt(), -1);
        QVERIFY(!argumentosDe(id, QStringLiteral("setAudio")));
        // Twenty reads, then the one that copies the lists, and no more.
        QTRY_COMPARE(quantas(id, QStringLiteral("tracks")), TvPlayerScreenState::leiturasDeFaixas + 1);
        // Long enough for further reads if the polling had not stopped; the count must stay the
        // same.
        m_relogio->avancar(5s);
        QCOMPARE(quantas(id, QStringLiteral("tracks")), TvPlayerScreenState::leiturasDeFaixas + 1);
        // With an empty list there is no first audio to fall back on, so the selection has no
        // value at all.
        QCOMPARE(estado->audioSelecionado(), std::nullopt);
        // Once they are there, a later read marks what the native side chose.
        m_anfitriao->responder(id, QStringLiteral("tracks"),
                               QVariantMap{{"audio", QVariantList{faixa(1, "eng"), faixa(2, "por", false, true)}}});
        // Asked for directly, since the page's own reads are over. Group 2 is marked as selected
        // and wins over group 1, which comes first and is in the preferred language.
        concluir(estado->atualizarFaixas());
        QCOMPARE(estado->audioSelecionado(), std::optional<int>(2));
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerEstado)
#include "tst_tvplayerestado.moc"
