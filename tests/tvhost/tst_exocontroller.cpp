/*
 * Exercises ExoController against AnfitriaoRoteirizado, a scripted host that records the program's
 * calls, gives prepared answers or failures and makes native calls of its own. A test opens a view
 * on the host, builds a controller for the view's id, and both then talk over the channel named
 * after that id. Operations and readings go from controller to host and are awaited with concluir;
 * native events go the other way and reach the controller's signals in a later turn of the event
 * loop. The host must exist before views are opened and answers scripted, so each test starts with
 * a new one.
 */
#include "support/ProgramaDeTestes.h"

#include "core/tvplayer/ExoController.h"
#include "platform/Host.h"
#include "support/AnfitriaoRoteirizado.h"
#include "support/Concluir.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>
#include <limits>
#include <memory>

using namespace telvio;
using namespace std::chrono_literals;
using testes::AnfitriaoRoteirizado;
using testes::concluir;

namespace {

// Integers cross the channel as 64-bit values. A bare int literal in an expected map would equal
// the same number but have another type, and the type check in argumentosDasOperacoes would fail.
QVariant i64(qint64 n)
{
    return QVariant::fromValue<qint64>(n);
}

// Builds a track that is valid by default, so each row states only the fields it is about.
QVariantMap faixa(std::initializer_list<std::pair<const char*, QVariant>> campos)
{
    // A track without a group is malformed, hence this default; a "group" among the given fields
    // replaces it, since insert overwrites.
    QVariantMap m{{QStringLiteral("group"), i64(1)}};
    for (const auto& [chave, valor] : campos)
        m.insert(QString::fromLatin1(chave), valor);
    return m;
}

// Makes a native call and runs `depois` as soon as the program has answered
// it, in the same turn.
QCoro::Task<void> chamarEDepois(AnfitriaoRoteirizado& anfitriao, int id, QString metodo, QVariant args,
                                std::function<void()> depois)
{
    // The id, method, arguments and callback are taken by value and live in the coroutine's frame
    // while it waits. The host is a reference and has to outlive the call.
    auto chamada = anfitriao.chamar(id, std::move(metodo), std::move(args));
    // If the call fails, the exception leaves here and depois does not run.
    co_await std::move(chamada);
    depois();
}

} // namespace

class TstExoController : public QObject {
    Q_OBJECT
    std::unique_ptr<AnfitriaoRoteirizado> m_anfitriao;

    // Valid only while a host exists. Some tests reset or replace it, so the reference should be
    // asked for again and not stored.
    AnfitriaoRoteirizado& anfitriao() { return *m_anfitriao; }

private slots:
    // A new host for each test function and row, so recorded calls, scripted answers and failures
    // do not carry over.
    void init() { m_anfitriao = std::make_unique<AnfitriaoRoteirizado>(); }
    // Test functions have returned by now and their controllers are gone, so the host is taken
    // down last.
    void cleanup() { m_anfitriao.reset(); }

    // What each operation puts on the wire, with the types the host reads.
    void argumentosDasOperacoes_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QVariant>("argumentos");
        const QString url = QStringLiteral("https://srv/Videos/1/stream?static=true");
        // A start of 0 is sent explicitly; the key is not left out when the caller gives no
        // position.
        QTest::newRow("open sem início") << "open" << "open"
            << QVariant(QVariantMap{{"url", url}, {"startMs", i64(0)}});
        // 1900 µs is 1.9 ms and goes out as 1: the fraction is cut, not rounded.
        QTest::newRow("open com fração de ms") << "open 1.9ms" << "open"
            << QVariant(QVariantMap{{"url", url}, {"startMs", i64(1)}});
        // 90 × 60 × 1000 = 5400000 ms.
        QTest::newRow("open em 90 min") << "open 90min" << "open"
            << QVariant(QVariantMap{{"url", url}, {"startMs", i64(5400000)}});
        // Operations without parameters send a null value, not an empty map.
        QTest::newRow("play") << "play" << "play" << QVariant();
        QTest::newRow("pause") << "pause" << "pause" << QVariant();
        // The call passes 2500999 µs, which is 2500.999 ms, and 2500 is sent.
        QTest::newRow("seekTo trunca") << "seekTo" << "seekTo" << QVariant(QVariantMap{{"ms", i64(2500)}});
        // The test calls setSpeed with the integer 1, but the host must still receive a double.
        QTest::newRow("setSpeed") << "setSpeed" << "setSpeed" << QVariant(QVariantMap{{"speed", 1.0}});
        QTest::newRow("setResizeMode") << "setResizeMode" << "setResizeMode" << QVariant(QVariantMap{{"mode", "zoom"}});
        QTest::newRow("setAudio") << "setAudio" << "setAudio" << QVariant(QVariantMap{{"group", i64(3)}});
        // -1 is the group that turns subtitles off, and it travels as an ordinary number.
        QTest::newRow("legenda desligada") << "setSubtitle" << "setSubtitle" << QVariant(QVariantMap{{"group", i64(-1)}});
        // Opaque white is 0xFFFFFFFF, sent as the positive 4294967295 and not as the -1 a signed
        // 32-bit reading would give.
        QTest::newRow("estilo branco opaco") << "setSubtitleStyle" << "setSubtitleStyle"
            << QVariant(QVariantMap{{"scale", 1.4}, {"color", i64(4294967295)}});
        // 0xFFFFFF00 has alpha, red and green full and blue at zero, so the channel order is alpha
        // first. White alone could not show this, its bytes being equal.
        QTest::newRow("estilo amarelo") << "setSubtitleStyle amarelo" << "setSubtitleStyle"
            << QVariant(QVariantMap{{"scale", 1.0}, {"color", i64(0xFFFFFF00)}});
    }
    void argumentosDasOperacoes()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, metodo);
        QFETCH(QVariant, argumentos);
        // The view comes first because the controller takes its channel from this id.
        const int id = anfitriao().abrirVista();
        ExoController exo(id);
        const QString url = QStringLiteral("https://srv/Videos/1/stream?static=true");
        if (operacao == QLatin1String("open"))
            concluir(exo.open(url));
        else if (operacao == QLatin1String("open 1.9ms"))
            concluir(exo.open(url, 1900us));
        else if (operacao == QLatin1String("open 90min"))
            concluir(exo.open(url, 90min));
        else if (operacao == QLatin1String("play"))
            concluir(exo.play());
        else if (operacao == QLatin1String("pause"))
            concluir(exo.pause());
        else if (operacao == QLatin1String("seekTo"))
            concluir(exo.seekTo(2500999us));
        else if (operacao == QLatin1String("setSpeed"))
            concluir(exo.setSpeed(1));
        else if (operacao == QLatin1String("setResizeMode"))
            concluir(exo.setResizeMode(QStringLiteral("zoom")));
        else if (operacao == QLatin1String("setAudio"))
            concluir(exo.setAudio(3));
        else if (operacao == QLatin1String("setSubtitle"))
            concluir(exo.setSubtitle(-1));
        else if (operacao == QLatin1String("setSubtitleStyle"))
            concluir(exo.setSubtitleStyle(1.4, QColor(Qt::white)));
        else
            concluir(exo.setSubtitleStyle(1.0, QColor(Qt::yellow)));

        const auto chamadas = anfitriao().chamadasDe(id);
        // Exactly one call: building the controller sends nothing, and no operation sends more
        // than its own message.
        QCOMPARE(chamadas.size(), 1);
        QCOMPARE(chamadas[0].canal, QStringLiteral("telvio/exo_%1").arg(id));
        QCOMPARE(chamadas[0].metodo, metodo);
        QCOMPARE(chamadas[0].argumentos, argumentos);
        // The same types, not merely equal values: a 1.0 speed stays a double.
        const QVariantMap enviados = chamadas[0].argumentos.toMap();
        const QVariantMap esperados = argumentos.toMap();
        // Equality above has already ruled out extra or missing keys, so walking the expected ones
        // is enough. For play and pause the map is empty and the loop does nothing.
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
            QCOMPARE(enviados.value(it.key()).typeId(), it.value().typeId());
    }

    void leituraDoEstado_data()
    {
        QTest::addColumn<QVariant>("resposta");
        QTest::addColumn<qint64>("posicaoUs");
        QTest::addColumn<qint64>("duracaoUs");
        QTest::addColumn<bool>("tocando");
        QTest::addColumn<bool>("carregando");
        QTest::addColumn<bool>("fim");
        // A null answer is not an error; it reads as a stopped player at zero.
        QTest::newRow("null") << QVariant() << qint64(0) << qint64(0) << false << false << false;
        QTest::newRow("mapa vazio") << QVariant(QVariantMap{}) << qint64(0) << qint64(0) << false << false << false;
        // The host speaks in milliseconds and ExoState in microseconds: 1500 becomes 1500000.
        QTest::newRow("completo") << QVariant(QVariantMap{{"positionMs", i64(1500)}, {"durationMs", i64(60000)},
                                                          {"playing", true}, {"buffering", true}, {"ended", true}})
                                  << qint64(1500000) << qint64(60000000) << true << true << true;
        // Doubles are cut to whole milliseconds before they are scaled: 1500.9 gives 1500 ms, thus
        // 1500000 µs and not 1500900.
        QTest::newRow("double truncado") << QVariant(QVariantMap{{"positionMs", 1500.9}, {"durationMs", 59999.99}})
                                         << qint64(1500000) << qint64(59999000) << false << false << false;
        // Only a real boolean counts. Text and numbers read as false here without failing the
        // answer, unlike a position of the wrong type.
        QTest::newRow("flags que não são bool") << QVariant(QVariantMap{{"playing", "true"}, {"buffering", i64(1)},
                                                                        {"ended", QVariant()}})
                                                << qint64(0) << qint64(0) << false << false << false;
    }
    void leituraDoEstado()
    {
        QFETCH(QVariant, resposta);
        const int id = anfitriao().abrirVista();
        // Scripted before the call, since the host answers from what it has been given by then.
        anfitriao().responder(id, QStringLiteral("state"), resposta);
        ExoController exo(id);
        const ExoState s = concluir(exo.state());
        // QTEST compares with the named column of the current row.
        QTEST(qint64(s.position.count()), "posicaoUs");
        QTEST(qint64(s.duration.count()), "duracaoUs");
        QTEST(s.playing, "tocando");
        QTEST(s.buffering, "carregando");
        QTEST(s.ended, "fim");
    }

    // Positions enter within the title: never below 0 nor past its end,
    // and nothing the host may send (a negative, a huge or a non-finite
    // number) reaches the player unbounded, where a report's ticks, the
    // time line or a seek would overflow.
    void limitesDaLeitura_data()
    {
        const qint64 max = std::numeric_limits<qint64>::max();
        // The ceiling in the unit of the readings, taken from the constant itself so that the rows
        // follow if it changes.
        const qint64 teto = std::chrono::duration_cast<std::chrono::microseconds>(ExoState::duracaoMaxima).count();
        QTest::addColumn<QVariant>("posicao");
        QTest::addColumn<QVariant>("duracao");
        QTest::addColumn<qint64>("posicaoUs");
        QTest::addColumn<qint64>("duracaoUs");
        QTest::newRow("negativa") << i64(-5000000) << i64(60000) << qint64(0) << qint64(60000000);
        // Doubles take another path than integers, so the lower bound is checked for both.
        QTest::newRow("negativa em double") << QVariant(-0.5e7) << i64(60000) << qint64(0) << qint64(60000000);
        // 61000 ms in a title of 60000 ms is brought back to the end, 60000000 µs.
        QTest::newRow("além do fim") << i64(61000) << i64(60000) << qint64(60000000) << qint64(60000000);
        QTest::newRow("no fim") << i64(60000) << i64(60000) << qint64(60000000) << qint64(60000000);
        // A negative duration reads as 0, and 0 does not act as an end: the position of 1000 ms is
        // kept and not pulled down to zero.
        QTest::newRow("duração negativa") << i64(1000) << i64(-60000) << qint64(1000000) << qint64(0);
        // With no duration to bound it, the position stops at the general ceiling.
        QTest::newRow("o maior int, sem duração") << i64(max) << QVariant() << teto << qint64(0);
        QTest::newRow("o menor int") << i64(std::numeric_limits<qint64>::min()) << i64(60000) << qint64(0) << qint64(60000000);
        // max / 2 milliseconds would overflow once multiplied by 1000, so the bound has to be
        // applied before the change of unit.
        QTest::newRow("duração enorme") << i64(max / 2) << i64(max) << teto << teto;
        QTest::newRow("double enorme") << QVariant(1e300) << QVariant(1e300) << teto << teto;
        // The two infinities go to opposite bounds: plus to the ceiling, minus to 0.
        QTest::newRow("infinito") << QVariant(std::numeric_limits<double>::infinity())
                                  << QVariant(-std::numeric_limits<double>::infinity()) << teto << qint64(0);
        // NaN compares false with everything, so a plain minimum and maximum may let it through;
        // it must read as 0.
        QTest::newRow("NaN") << QVariant(std::numeric_limits<double>::quiet_NaN())
                             << QVariant(std::numeric_limits<double>::quiet_NaN()) << qint64(0) << qint64(0);
    }
    void limitesDaLeitura()
    {
        QFETCH(QVariant, posicao);
        QFETCH(QVariant, duracao);
        const int id = anfitriao().abrirVista();
        // Both values go into one answer, because the position is bounded by the duration that
        // comes with it.
        anfitriao().responder(id, QStringLiteral("state"), QVariantMap{{"positionMs", posicao}, {"durationMs", duracao}});
        ExoController exo(id);
        const ExoState s = concluir(exo.state());
        QTEST(qint64(s.position.count()), "posicaoUs");
        QTEST(qint64(s.duration.count()), "duracaoUs");
        // The progress report's ticks of the largest reading still fit.
        QVERIFY(s.position.count() <= std::numeric_limits<qint64>::max() / 10 / 1000);
    }

    void leituraDasFaixas_data()
    {
        QTest::addColumn<QVariant>("resposta");
        QTest::addColumn<int>("audios");
        QTest::addColumn<int>("legendas");
        QTest::newRow("null") << QVariant() << 0 << 0;
        // A missing list counts as an empty one and does not fail the reading.
        QTest::newRow("sem subtitle") << QVariant(QVariantMap{{"audio", QVariantList{faixa({}), faixa({{"group", i64(2)}})}}})
                                      << 2 << 0;
        QTest::newRow("ambas") << QVariant(QVariantMap{{"audio", QVariantList{faixa({})}},
                                                       {"subtitle", QVariantList{faixa({}), faixa({}), faixa({})}}})
                               << 1 << 3;
    }
    void leituraDasFaixas()
    {
        QFETCH(QVariant, resposta);
        const int id = anfitriao().abrirVista();
        anfitriao().responder(id, QStringLiteral("tracks"), resposta);
        ExoController exo(id);
        const ExoTracks t = concluir(exo.tracks());
        QTEST(int(t.audio.size()), "audios");
        QTEST(int(t.subtitle.size()), "legendas");
    }

    void camposDeUmaFaixa()
    {
        const int id = anfitriao().abrirVista();
        // The first track has every field set, with numbers as doubles; the second has explicit
        // nulls and flags of the wrong type, and leaves sdh out.
        anfitriao().responder(id, QStringLiteral("tracks"), QVariantMap{{"audio", QVariantList{
            faixa({{"group", 4.8}, {"label", "Inglês 5.1"}, {"lang", "eng"}, {"codec", "eac3"}, {"channels", 6.0},
                   {"selected", true}, {"forced", true}, {"sdh", true}}),
            faixa({{"label", QVariant()}, {"lang", QVariant()}, {"codec", QVariant()}, {"channels", QVariant()},
                   {"selected", "true"}, {"forced", i64(1)}}),
        }}});
        ExoController exo(id);
        const ExoTracks t = concluir(exo.tracks());
        QCOMPARE(t.audio.size(), 2);
        const ExoTrack& a = t.audio[0];
        // 4.8 is cut to 4.
        QCOMPARE(a.group, 4);
        QCOMPARE(a.label, std::optional<QString>(QStringLiteral("Inglês 5.1")));
        QCOMPARE(a.lang, std::optional<QString>(QStringLiteral("eng")));
        QCOMPARE(a.channels, std::optional<int>(6));
        QVERIFY(a.selected && a.forced && a.sdh);
        const ExoTrack& b = t.audio[1];
        // A null field becomes an empty optional, so "not given" stays distinct from an empty text
        // or zero channels.
        QCOMPARE(b.label, std::nullopt);
        QCOMPARE(b.lang, std::nullopt);
        QCOMPARE(b.channels, std::nullopt);
        // Only the boolean true counts.
        QVERIFY(!b.selected && !b.forced && !b.sdh);
    }

    // A value of the wrong type fails the whole reply.
    void respostasMalformadas_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QVariant>("resposta");
        // Puts a good track before the faulty one, so the rows show that one bad track fails the
        // answer and is not merely dropped from the list.
        const auto comAudio = [](const QVariantMap& f) { return QVariant(QVariantMap{{"audio", QVariantList{faixa({}), f}}}); };
        QTest::newRow("group como texto") << "tracks" << comAudio(faixa({{"group", "1"}}));
        // Written without faixa, which would have added the group this row needs to be absent.
        QTest::newRow("sem group") << "tracks" << comAudio(QVariantMap{{"label", "x"}});
        QTest::newRow("label número") << "tracks" << comAudio(faixa({{"label", i64(1)}}));
        QTest::newRow("lang bool") << "tracks" << comAudio(faixa({{"lang", true}}));
        QTest::newRow("codec número") << "tracks" << comAudio(faixa({{"codec", 2.0}}));
        QTest::newRow("channels texto") << "tracks" << comAudio(faixa({{"channels", "6"}}));
        QTest::newRow("faixa que não é mapa") << "tracks" << QVariant(QVariantMap{{"subtitle", QVariantList{i64(1)}}});
        QTest::newRow("lista que não é lista") << "tracks" << QVariant(QVariantMap{{"audio", "x"}});
        // An empty list is still not a map; only null is accepted in the map's place.
        QTest::newRow("tracks lista") << "tracks" << QVariant(QVariantList{});
        QTest::newRow("state texto") << "state" << QVariant(QStringLiteral("ok"));
        // Text that looks like a number is not converted.
        QTest::newRow("posição texto") << "state" << QVariant(QVariantMap{{"positionMs", "10"}});
        QTest::newRow("videoInfo lista") << "videoInfo" << QVariant(QVariantList{});
    }
    void respostasMalformadas()
    {
        QFETCH(QString, metodo);
        QFETCH(QVariant, resposta);
        const int id = anfitriao().abrirVista();
        // Scripts the bad answer for the method under test; the branches below then call the
        // matching reading.
        anfitriao().responder(id, metodo, resposta);
        ExoController exo(id);
        if (metodo == QLatin1String("tracks"))
            QVERIFY_THROWS_EXCEPTION(RespostaNativaInvalida, concluir(exo.tracks()));
        else if (metodo == QLatin1String("state"))
            QVERIFY_THROWS_EXCEPTION(RespostaNativaInvalida, concluir(exo.state()));
        else
            QVERIFY_THROWS_EXCEPTION(RespostaNativaInvalida, concluir(exo.videoInfo()));
    }

    void videoInfo()
    {
        const int id = anfitriao().abrirVista();
        ExoController exo(id);
        // With no answer scripted, the reading is an empty map and not a failure.
        QCOMPARE(concluir(exo.videoInfo()), QVariantMap{});
        // fps is null on purpose: the map is passed on as it came, and a key with a null value
        // must not be dropped.
        const QVariantMap info{{"codec", "hevc"}, {"width", i64(3840)}, {"height", i64(2160)}, {"fps", QVariant()}};
        anfitriao().responder(id, QStringLiteral("videoInfo"), info);
        QCOMPARE(concluir(exo.videoInfo()), info);
    }

    void falhaDoAnfitriaoFalhaAChamada()
    {
        const int id = anfitriao().abrirVista();
        // From here on, the host answers this view's "open" with the given error in place of a
        // result.
        anfitriao().falhar(id, QStringLiteral("open"), PlatformError(QStringLiteral("ABRIR"), QStringLiteral("não")));
        ExoController exo(id);
        try {
            concluir(exo.open(QStringLiteral("https://x")));
            QFAIL("no error");
        } catch (const PlatformError& e) {
            QCOMPARE(e.code, QStringLiteral("ABRIR"));
        }
        // nullopt lifts the scripted failure. The same controller then opens normally, so a failed
        // call leaves it usable.
        anfitriao().falhar(id, QStringLiteral("open"), std::nullopt);
        concluir(exo.open(QStringLiteral("https://x")));
    }

    // The native side's calls, each with the value its stream delivers.
    void chamadasNativas_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QVariant>("argumentos");
        QTest::addColumn<QVariant>("entregue");
        // An event's argument is delivered as text, and null becomes the word "null", not an empty
        // string.
        QTest::newRow("error null") << "error" << QVariant() << QVariant(QStringLiteral("null"));
        QTest::newRow("error texto") << "error" << QVariant(QStringLiteral("ERROR_CODE_IO_BAD_HTTP_STATUS: 404"))
                                     << QVariant(QStringLiteral("ERROR_CODE_IO_BAD_HTTP_STATUS: 404"));
        QTest::newRow("error número") << "error" << QVariant(i64(42)) << QVariant(QStringLiteral("42"));
        // A whole double keeps its fraction in the text: 2.0 gives "2.0", while the integer 42
        // gives "42".
        QTest::newRow("error double inteiro") << "error" << QVariant(2.0) << QVariant(QStringLiteral("2.0"));
        QTest::newRow("error bool") << "error" << QVariant(false) << QVariant(QStringLiteral("false"));
        // For this event null becomes an empty map, so listeners always get a map.
        QTest::newRow("videoNaoSuportado vazio") << "videoNaoSuportado" << QVariant() << QVariant(QVariantMap{});
        QTest::newRow("videoNaoSuportado") << "videoNaoSuportado"
            << QVariant(QVariantMap{{"codec", "hevc"}, {"width", i64(3840)}, {"height", i64(2160)}})
            << QVariant(QVariantMap{{"codec", "hevc"}, {"width", i64(3840)}, {"height", i64(2160)}});
        QTest::newRow("audioNaoSuportado") << "audioNaoSuportado" << QVariant(QStringLiteral("truehd"))
                                           << QVariant(QStringLiteral("truehd"));
        QTest::newRow("audioNaoSuportado null") << "audioNaoSuportado" << QVariant() << QVariant(QStringLiteral("null"));
    }
    void chamadasNativas()
    {
        QFETCH(QString, metodo);
        QFETCH(QVariant, argumentos);
        QFETCH(QVariant, entregue);
        const int id = anfitriao().abrirVista();
        ExoController exo(id);
        QVariantList recebidos;
        bool respondido = false;
        // One entry per delivery, holding whether the native call had already been answered at
        // that moment.
        QList<bool> respondidoAoChegar;
        const auto anotar = [&](const QVariant& v) {
            recebidos << v;
            respondidoAoChegar << respondido;
        };
        // All three signals feed the same list, so one entry at the end also means that no other
        // signal fired for this call.
        connect(&exo, &ExoController::errors, this, [&](const QString& t) { anotar(t); });
        connect(&exo, &ExoController::audioNaoSuportado, this, [&](const QString& t) { anotar(t); });
        connect(&exo, &ExoController::videoNaoSuportado, this, [&](const QVariantMap& m) { anotar(m); });
        // The task is kept in a local and not waited for; QTRY_COMPARE below turns the event loop,
        // which moves both the answer and the delivery along.
        auto chamada = chamarEDepois(anfitriao(), id, metodo, argumentos, [&] { respondido = true; });
        QTRY_COMPARE(recebidos.size(), 1);
        QCOMPARE(recebidos[0], entregue);
        // Delivered in a later turn than the call, whose answer had gone.
        QCOMPARE(respondidoAoChegar, QList<bool>{true});
        // None of these events may pass for the first frame.
        QVERIFY(!exo.primeiroQuadro());
    }

    void respostaANativasENull()
    {
        const int id = anfitriao().abrirVista();
        ExoController exo(id);
        // A method the controller does not know is answered with null like the others, so a host
        // that sends more events than the program handles gets no error.
        for (const char* metodo : {"error", "primeiroQuadro", "stateChanged", "desconhecido"})
            QCOMPARE(concluir(anfitriao().chamar(id, QString::fromLatin1(metodo), i64(2))), QVariant());
        // stateChanged takes a number or nothing.
        QCOMPARE(concluir(anfitriao().chamar(id, QStringLiteral("stateChanged"))), QVariant());
        // An argument of the wrong type fails inside the program's handler, and the host receives
        // that as a PlatformError.
        QVERIFY_THROWS_EXCEPTION(PlatformError, concluir(anfitriao().chamar(id, QStringLiteral("stateChanged"), "x")));
        QVERIFY_THROWS_EXCEPTION(PlatformError, concluir(anfitriao().chamar(id, QStringLiteral("videoNaoSuportado"), "x")));
    }

    void primeiroQuadroFicaVerdadeiro()
    {
        const int id = anfitriao().abrirVista();
        // Stops the scripted host from showing a frame after "open", so the flag can only come
        // from the explicit call below.
        anfitriao().definirQuadro(id, false);
        ExoController exo(id);
        concluir(exo.open(QStringLiteral("https://x")));
        QVERIFY(!exo.primeiroQuadro());
        concluir(anfitriao().chamar(id, QStringLiteral("primeiroQuadro")));
        QVERIFY(exo.primeiroQuadro());
        // Once true, the flag stays so; a later error does not take it back.
        concluir(anfitriao().chamar(id, QStringLiteral("error"), "x"));
        QVERIFY(exo.primeiroQuadro());
    }

    // The scripted host shows a picture after "open", but not in a mode the
    // settings mark as having none.
    void quadroRoteirizadoSegueOModo()
    {
        // make_unique builds the new host before the assignment destroys the old one, so without
        // this reset two hosts would exist side by side for a moment.
        m_anfitriao.reset();
        ConfiguracaoAnfitriao config;
        config.modosSemImagem = {QStringLiteral("auto")};
        m_anfitriao = std::make_unique<AnfitriaoRoteirizado>(config);
        // Opened with the default parameters, which must fall under the mode marked above as
        // having no picture.
        const int semImagem = anfitriao().abrirVista();
        const int textura = anfitriao().abrirVista({QStringLiteral("textura"), QStringLiteral("off"),
                                                    QStringLiteral("pcm"), QStringLiteral("texture")});
        // The parameters given when the view was opened can be read back from the host by its id.
        QCOMPARE(anfitriao().parametros(textura).audio, QStringLiteral("pcm"));
        ExoController a(semImagem);
        ExoController b(textura);
        concluir(a.open(QStringLiteral("https://x")));
        concluir(b.open(QStringLiteral("https://x")));
        // The view without a picture was opened first, so waiting for the second one gives the
        // first its chance to show a frame wrongly before it is checked.
        QTRY_VERIFY(b.primeiroQuadro());
        QVERIFY(!a.primeiroQuadro());
    }

    void eventoSemOuvinteSePerde()
    {
        const int id = anfitriao().abrirVista();
        ExoController exo(id);
        // Waits for the call to be answered with no listener connected yet.
        concluir(anfitriao().chamar(id, QStringLiteral("error"), "primeiro"));
        QStringList erros;
        connect(&exo, &ExoController::errors, this, [&](const QString& e) { erros << e; });
        // The first was raised while nobody listened: it is not kept for later.
        QTest::qWait(0);
        QVERIFY(erros.isEmpty());
        concluir(anfitriao().chamar(id, QStringLiteral("error"), "segundo"));
        // The whole list is compared, so the first event turning up late would fail the test here
        // too.
        QTRY_COMPARE(erros, QStringList{QStringLiteral("segundo")});
    }

    void doisControladoresNaoSeMisturam()
    {
        const int v1 = anfitriao().abrirVista();
        const int v2 = anfitriao().abrirVista();
        // Ids grow with each view, which keeps the channel names of two live views apart.
        QVERIFY(v2 > v1);
        ExoController a(v1);
        ExoController b(v2);
        QStringList deA;
        QStringList deB;
        connect(&a, &ExoController::errors, this, [&](const QString& e) { deA << e; });
        connect(&b, &ExoController::errors, this, [&](const QString& e) { deB << e; });
        // The same method gets a different answer for each view, so a mixed-up channel would show
        // as a wrong position.
        anfitriao().responder(v1, QStringLiteral("state"), QVariantMap{{"positionMs", i64(1000)}});
        anfitriao().responder(v2, QStringLiteral("state"), QVariantMap{{"positionMs", i64(2000)}});
        concluir(anfitriao().chamar(v2, QStringLiteral("error"), "de b"));
        // A flag kept in common by the controllers, and not by each one, would also turn true for
        // a.
        concluir(anfitriao().chamar(v2, QStringLiteral("primeiroQuadro")));
        QTRY_COMPARE(deB, QStringList{QStringLiteral("de b")});
        QVERIFY(deA.isEmpty());
        QVERIFY(b.primeiroQuadro() && !a.primeiroQuadro());
        QCOMPARE(concluir(a.state()).position, 1s);
        QCOMPARE(concluir(b.state()).position, 2s);
        concluir(a.pause());
        // state and pause make two calls for the first view, state alone makes one for the second.
        // Calls made by the host are not counted here.
        QCOMPARE(anfitriao().chamadasDe(v1).size(), 2);
        QCOMPARE(anfitriao().chamadasDe(v2).size(), 1);
    }

    // A view id the host reports again: the controller made for it last
    // hears its view, and the one it replaces takes nothing with it when it goes.
    void mesmaVistaDuasVezes()
    {
        const int id = anfitriao().abrirVista();
        auto antigo = std::make_unique<ExoController>(id);
        // Two controllers for the same id exist at this point, and the newer one has taken over
        // the channel.
        ExoController novo(id);
        // The older one goes after the newer has registered. If its end cleared the channel by
        // name alone, novo would hear nothing from here on.
        antigo.reset();
        QStringList erros;
        connect(&novo, &ExoController::errors, this, [&](const QString& e) { erros << e; });
        concluir(anfitriao().chamar(id, QStringLiteral("error"), "ERROR_CODE_IO_BAD_HTTP_STATUS: 404"));
        concluir(anfitriao().chamar(id, QStringLiteral("primeiroQuadro")));
        QTRY_COMPARE(erros, QStringList{QStringLiteral("ERROR_CODE_IO_BAD_HTTP_STATUS: 404")});
        QVERIFY(novo.primeiroQuadro());
    }

    void depoisDeDispose()
    {
        const int id = anfitriao().abrirVista();
        ExoController exo(id);
        // The spies are connected before the first event, so an empty count later means silence
        // and not a missing listener.
        QSignalSpy erros(&exo, &ExoController::errors);
        QSignalSpy videos(&exo, &ExoController::videoNaoSuportado);
        QSignalSpy audios(&exo, &ExoController::audioNaoSuportado);
        // Raised before dispose, due after it: nobody sees it.
        concluir(chamarEDepois(anfitriao(), id, QStringLiteral("error"), "antes", [&] { exo.dispose(); }));
        // dispose is local: it sends nothing to the host.
        QVERIFY(anfitriao().chamadas().isEmpty());
        for (const char* metodo : {"error", "videoNaoSuportado", "audioNaoSuportado", "stateChanged"})
            QVERIFY_THROWS_EXCEPTION(PlatformError, concluir(anfitriao().chamar(id, QString::fromLatin1(metodo))));
        // The first frame is the exception: after dispose it is still answered without error, and
        // the flag is still set.
        QCOMPARE(concluir(anfitriao().chamar(id, QStringLiteral("primeiroQuadro"))), QVariant());
        QVERIFY(exo.primeiroQuadro());
        // Lets the event loop run, so that the "antes" event would be delivered now if it were
        // still pending.
        QTest::qWait(0);
        QCOMPARE(erros.count() + videos.count() + audios.count(), 0);
    }

    void vistaFechadaNaoRespondeMais()
    {
        const int id = anfitriao().abrirVista();
        ExoController exo(id);
        // Shows that the channel works while the view is open, so the failure below comes from
        // closing it.
        concluir(exo.play());
        anfitriao().fecharVista(id);
        QVERIFY_THROWS_EXCEPTION(MissingHandlerError, concluir(exo.state()));
        // Its name is never taken again, even by a handler registered by hand.
        MethodChannel::registerHandler(exo.canal(), [](const QString&, const QVariant&) { return QVariant(); });
        QVERIFY_THROWS_EXCEPTION(MissingHandlerError, concluir(exo.state()));
        // The id is not reused either, so a new view gets a channel name that was not withdrawn.
        QVERIFY(anfitriao().abrirVista() > id);
    }

    void semAnfitriaoAsChamadasFalham()
    {
        m_anfitriao.reset();
        // Opening a view works without a scripted host and gives an id whose channel nobody
        // answers.
        const int id = anfitriaoTv::abrirVista({});
        ExoController exo(id);
        try {
            concluir(exo.state());
            QFAIL("no error");
        } catch (const MissingHandlerError& e) {
            // The channel's own error comes through the controller unchanged, naming the method
            // and the channel built from the id.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("No implementation found for method state on channel telvio/exo_%1").arg(id));
        }
    }

    void aparelhoRespondeComAConfiguracao()
    {
        // The host made by init has no 4K capability configured, which reads as an empty map and
        // not as three false values.
        QVERIFY(concluir(host::detectar4k()).isEmpty());
        m_anfitriao.reset();
        ConfiguracaoAnfitriao config;
        config.capacidade4k = capacidade4kDe(QStringLiteral("tela4k,hdr10"));
        m_anfitriao = std::make_unique<AnfitriaoRoteirizado>(config);
        const auto mapa = concluir(host::detectar4k());
        // capacidade4kDe fills in what the text leaves out, so hevc4k is present as false.
        QCOMPARE(mapa, (QMap<QString, bool>{{"tela4k", true}, {"hevc4k", false}, {"hdr10", true}}));
        // A 4K screen with HDR10 is not enough while hevc4k is false.
        QVERIFY(!host::suporta4k(mapa));
        // With no host at all the answer is again an empty map; the missing handler does not
        // surface as an error.
        m_anfitriao.reset();
        QVERIFY(concluir(host::detectar4k()).isEmpty());
    }
};

TELVIO_TESTE(QCoreApplication, TstExoController)
#include "tst_exocontroller.moc"
