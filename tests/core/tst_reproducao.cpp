/*
 * Runs the playback side of JellyfinClient against a fake server that is created anew for each
 * test. It covers media and image addresses, playback reports, the work done when playback ends,
 * the favourite and watched marks, and intro and credits segments. A test builds a session for the
 * fake or for a closed port, runs the client's coroutine through concluir, and then looks at the
 * requests, reports or item state that the fake recorded. Failed playback reports end quietly,
 * whereas failed writes reach the caller as exceptions.
 */
#include "support/ProgramaDeTestes.h"
#include "core/Globais.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/Preferencias.h"
#include "fakes/JellyfinFalso.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/RedefinirProcesso.h"
#include "support/SessaoFalsa.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::JellyfinFalso;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;
using testes::concluir;
using testes::mensagemDe;

using Chamada = std::function<QCoro::Task<void>(JellyfinClient&)>;
// Test columns are kept as meta types, so addColumn and QFETCH need these two declared. The macro
// has to stand outside any namespace, which is why it comes before the unnamed one.
Q_DECLARE_METATYPE(Chamada)
Q_DECLARE_METATYPE(QList<JfSegment>)

namespace {

// For addresses that are compared as text and not requested. The token can be replaced to test how
// it is escaped.
MediaSession sessaoFixa(const QString& token = QStringLiteral("tok"))
{
    return {QStringLiteral("http://srv:8096"), QStringLiteral("u1"), token};
}

// The series id and its image tag are fixed, while the episode's own tags vary. Passing nullopt as
// the first argument is what makes the fallback to the series image visible.
JfItem episodio(std::optional<QString> primaria, std::optional<QString> fundo = std::nullopt)
{
    JfItem e;
    e.id = QStringLiteral("ep1");
    e.type = QStringLiteral("Episode");
    e.seriesId = QStringLiteral("serie1");
    e.seriesPrimaryImageTag = QStringLiteral("tagSerie");
    e.primaryTag = std::move(primaria);
    e.backdropTag = std::move(fundo);
    return e;
}

// Segments last 60 s, so a row controls just the type and the start.
JfSegment segmento(const char* tipo, std::chrono::microseconds inicio)
{
    return JfSegment{QString::fromLatin1(tipo), inicio, inicio + 60s};
}

// Turns the outcome into a value: the exception if the task threw, null if it ended normally.
// mensagemDe then gives a text for either case, so one table can list successes and failures
// together.
std::exception_ptr falhaDe(QCoro::Task<void> tarefa)
{
    try {
        concluir(std::move(tarefa));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// An address where nothing listens.
QString servidorInalcancavel()
{
    // listen() without a port lets the system pick a free one. The address is built while the
    // socket is open, and the socket closes as the function returns, so a later connection is
    // refused.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(s.serverPort());
}

} // namespace

class TstReproducao : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Rebuilt in init, so the port, the recorded requests and the accepted tokens do not carry
    // over between tests.
    std::unique_ptr<JellyfinFalso> m_jf;

    MediaSession sessaoDoFalso() const { return testes::sessaoDo(*m_jf); }

private slots:
    void init()
    {
        Preferencias::usarArquivo(m_dir.filePath(QStringLiteral("prefs.ini")));
        // Process-wide state is reset before the new fake starts, so the client begins without
        // what an earlier test left there.
        testes::redefinirProcesso();
        m_jf = std::make_unique<JellyfinFalso>();
        QVERIFY(m_jf->iniciar());
    }

    void cleanup() { m_jf.reset(); }

    void enderecos_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("esperado");
        // Building an address sends nothing, so the rows are computed while the table is filled
        // and the test just compares two texts.
        const JellyfinClient c(sessaoFixa());
        const QString s = QStringLiteral("http://srv:8096");
        // Without a version the mediaSourceId parameter is left out; it is not sent empty or
        // filled with the item id.
        QTest::newRow("direto sem versao") << c.streamUrl(QStringLiteral("i1"), std::nullopt)
                                           << s + "/Videos/i1/stream?static=true&ApiKey=tok";
        QTest::newRow("direto com versao") << c.streamUrl(QStringLiteral("i1"), QStringLiteral("v2"))
                                           << s + "/Videos/i1/stream?static=true&mediaSourceId=v2&ApiKey=tok";
        // The video bitrate comes from the caller, while the audio bitrate, codecs, channel count
        // and container are the same in every HLS row.
        QTest::newRow("hls 720 sem versao")
            << c.hlsUrl(QStringLiteral("i1"), 720, std::nullopt, QStringLiteral("i1-1700000000000"), 4000000)
            << s + "/Videos/i1/main.m3u8?ApiKey=tok&DeviceId=telvio-app&PlaySessionId=i1-1700000000000"
                   "&VideoCodec=h264&AudioCodec=aac&VideoBitrate=4000000&AudioBitrate=128000&MaxHeight=720"
                   "&TranscodingMaxAudioChannels=2&SegmentContainer=ts";
        QTest::newRow("hls 480 com versao")
            << c.hlsUrl(QStringLiteral("i1"), 480, QStringLiteral("v2"), QStringLiteral("p"), 2000000)
            << s + "/Videos/i1/main.m3u8?ApiKey=tok&DeviceId=telvio-app&PlaySessionId=p&MediaSourceId=v2"
                   "&VideoCodec=h264&AudioCodec=aac&VideoBitrate=2000000&AudioBitrate=128000&MaxHeight=480"
                   "&TranscodingMaxAudioChannels=2&SegmentContainer=ts";
        // The pair holds the audio index, then the subtitle index. A subtitle index also brings
        // SubtitleMethod=Encode, which asks the server to burn the text into the picture.
        QTest::newRow("hls com audio e legenda gravada")
            << c.hlsUrl(QStringLiteral("i1"), 720, QStringLiteral("v2"), QStringLiteral("p"), 4000000, {3, 5})
            << s + "/Videos/i1/main.m3u8?ApiKey=tok&DeviceId=telvio-app&PlaySessionId=p&MediaSourceId=v2"
                   "&VideoCodec=h264&AudioCodec=aac&VideoBitrate=4000000&AudioBitrate=128000&MaxHeight=720"
                   "&TranscodingMaxAudioChannels=2&SegmentContainer=ts&AudioStreamIndex=3&SubtitleStreamIndex=5"
                   "&SubtitleMethod=Encode";
        // Index 0 is a real track. The parameter must appear, so the code has to test whether an
        // index was given and not whether it is nonzero.
        QTest::newRow("hls com audio, sem legenda")
            << c.hlsUrl(QStringLiteral("i1"), 480, std::nullopt, QStringLiteral("p"), 2000000, {0, std::nullopt})
            << s + "/Videos/i1/main.m3u8?ApiKey=tok&DeviceId=telvio-app&PlaySessionId=p"
                   "&VideoCodec=h264&AudioCodec=aac&VideoBitrate=2000000&AudioBitrate=128000&MaxHeight=480"
                   "&TranscodingMaxAudioChannels=2&SegmentContainer=ts&AudioStreamIndex=0";
        QTest::newRow("legenda de texto da versao") << c.subtitleUrl(QStringLiteral("i1"), QStringLiteral("v2"), 4)
                                                    << s + "/Videos/i1/v2/Subtitles/4/Stream.vtt?ApiKey=tok";
        // The subtitle path needs something in the version's place, and the item id fills it when
        // no version is given.
        QTest::newRow("legenda de texto sem versao") << c.subtitleUrl(QStringLiteral("i1"), std::nullopt, 2)
                                                     << s + "/Videos/i1/i1/Subtitles/2/Stream.vtt?ApiKey=tok";
        // Outside values cannot add a path segment or a parameter.
        const JellyfinClient estranho(sessaoFixa(QStringLiteral("a&b=c")));
        // Unescaped, the slash and "?" in the id would change the path, "#" would begin a
        // fragment, and "&b=c" in the token would become a parameter of its own.
        QTest::newRow("id e token codificados") << estranho.streamUrl(QStringLiteral("../x?y"), QStringLiteral("v#1"))
                                                << s + "/Videos/..%2Fx%3Fy/stream?static=true&mediaSourceId=v%231&ApiKey=a%26b%3Dc";
        // Both the id and the tag switch to the series. Mixing the episode's id with the series
        // tag would name an image that does not belong to it.
        QTest::newRow("episodio sem capa: capa da serie") << c.imageUrl(episodio(std::nullopt), 300)
                                                          << s + "/Items/serie1/Images/Primary?maxHeight=300&quality=80&tag=tagSerie";
        QTest::newRow("episodio com capa") << c.imageUrl(episodio(QStringLiteral("tagEp")), 300)
                                           << s + "/Items/ep1/Images/Primary?maxHeight=300&quality=80&tag=tagEp";
        // The third argument asks for the series image even though the episode has its own.
        QTest::newRow("episodio com capa, pedida a da serie") << c.imageUrl(episodio(QStringLiteral("tagEp")), 300, true)
                                                              << s + "/Items/serie1/Images/Primary?maxHeight=300&quality=80&tag=tagSerie";
        // The fallback to the series concerns the primary image; a backdrop with its own tag keeps
        // the episode's id.
        QTest::newRow("episodio: fundo proprio")
            << c.imageUrl(episodio(std::nullopt, QStringLiteral("tagFundo")), 1080, false, QStringLiteral("Backdrop"))
            << s + "/Items/ep1/Images/Backdrop?maxHeight=1080&quality=80&tag=tagFundo";
        JfItem filme;
        filme.id = QStringLiteral("f1");
        filme.type = QStringLiteral("Movie");
        // Without a tag the address is still built, just without the tag parameter.
        QTest::newRow("logo sem tag") << c.imageUrl(filme, 180, false, QStringLiteral("Logo"))
                                      << s + "/Items/f1/Images/Logo?maxHeight=180&quality=80";
        JfPerson pessoa;
        pessoa.id = QStringLiteral("p1");
        QTest::newRow("pessoa sem foto") << c.personImageUrl(pessoa) << s + "/Items/p1/Images/Primary?maxHeight=200&quality=80";
        pessoa.primaryImageTag = QStringLiteral("fot");
        QTest::newRow("pessoa com foto") << c.personImageUrl(pessoa)
                                         << s + "/Items/p1/Images/Primary?maxHeight=200&quality=80&tag=fot";
    }

    void enderecos()
    {
        QFETCH(QString, endereco);
        QFETCH(QString, esperado);
        QCOMPARE(endereco, esperado);
    }

    void relatorios_data()
    {
        using M = JellyfinClient::MetodoReproducao;
        QTest::addColumn<Chamada>("chamada");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QJsonObject>("corpo");
        // With no fourth argument the method is reported as DirectPlay; the HLS row passes
        // Transcode explicitly.
        QTest::newRow("inicio direto") << Chamada([](JellyfinClient& c) { return c.reportStart("i1", "i1", "s1"); })
                                       << "/Sessions/Playing"
                                       << QJsonObject{{"ItemId", "i1"}, {"MediaSourceId", "i1"}, {"PlaySessionId", "s1"},
                                                      {"PlayMethod", "DirectPlay"}, {"CanSeek", true}};
        QTest::newRow("inicio hls da segunda versao")
            << Chamada([](JellyfinClient& c) { return c.reportStart("i1", "v2", "s1", M::Transcode); })
            << "/Sessions/Playing"
            << QJsonObject{{"ItemId", "i1"}, {"MediaSourceId", "v2"}, {"PlaySessionId", "s1"}, {"PlayMethod", "Transcode"},
                           {"CanSeek", true}};
        // Jellyfin counts time in ticks of 100 ns, 10,000,000 to the second, so 90 s become
        // 900,000,000.
        QTest::newRow("progresso 90 s pausado")
            << Chamada([](JellyfinClient& c) { return c.reportProgress("i1", "v2", "s1", 90s, true, M::Transcode); })
            << "/Sessions/Playing/Progress"
            << QJsonObject{{"ItemId", "i1"}, {"MediaSourceId", "v2"}, {"PlaySessionId", "s1"}, {"PositionTicks", 900000000LL},
                           {"IsPaused", true}, {"PlayMethod", "Transcode"}, {"CanSeek", true}};
        // 1500 ms give 15,000,000 ticks. Rounding to whole seconds first would give 10,000,000 or
        // 20,000,000.
        QTest::newRow("progresso tocando")
            << Chamada([](JellyfinClient& c) { return c.reportProgress("i1", "i1", "s1", 1500ms, false); })
            << "/Sessions/Playing/Progress"
            << QJsonObject{{"ItemId", "i1"}, {"MediaSourceId", "i1"}, {"PlaySessionId", "s1"}, {"PositionTicks", 15000000LL},
                           {"IsPaused", false}, {"PlayMethod", "DirectPlay"}, {"CanSeek", true}};
        // One hour is 36,000,000,000 ticks, more than 32 bits can hold, hence the LL suffix. A
        // stop carries neither IsPaused nor PlayMethod.
        QTest::newRow("parada") << Chamada([](JellyfinClient& c) { return c.reportStopped("i1", "v2", "s1", 1h); })
                                << "/Sessions/Playing/Stopped"
                                << QJsonObject{{"ItemId", "i1"}, {"MediaSourceId", "v2"}, {"PlaySessionId", "s1"},
                                               {"PositionTicks", 36000000000LL}, {"CanSeek", true}};
        // Has none of the playback keys, so the order check in the test passes over this row.
        QTest::newRow("capacidades") << Chamada([](JellyfinClient& c) { return c.enviarCapacidades(); })
                                     << "/Sessions/Capabilities/Full"
                                     << QJsonObject{{"PlayableMediaTypes", QJsonArray{"Video"}},
                                                    {"SupportedCommands", QJsonArray{"DisplayMessage"}},
                                                    {"SupportsMediaControl", true},
                                                    {"SupportsPersistentIdentifier", true}};
    }

    void relatorios()
    {
        QFETCH(Chamada, chamada);
        QFETCH(QString, caminho);
        QFETCH(QJsonObject, corpo);
        JellyfinClient c(sessaoDoFalso());
        concluir(chamada(c));
        // Comparing with a one-element list also checks that the report was sent once.
        QCOMPARE(m_jf->relatos(caminho), QList<QJsonObject>{corpo});
        const auto pedidos = m_jf->servidor().pedidosPara(caminho);
        QCOMPARE(pedidos.first().cabecalho("Content-Type"), QByteArray("application/json"));
        // The keys go out in the order the reports list them.
        static const QStringList ordem{QStringLiteral("ItemId"),   QStringLiteral("MediaSourceId"),
                                       QStringLiteral("PlaySessionId"), QStringLiteral("PositionTicks"),
                                       QStringLiteral("IsPaused"), QStringLiteral("PlayMethod"),
                                       QStringLiteral("CanSeek")};
        // The order can be checked on the raw bytes alone, since a parsed QJsonObject has its keys
        // sorted.
        const QByteArray bruto = pedidos.first().corpo;
        // Starts below any valid offset, so the first key found passes even at the very beginning.
        qsizetype ultimo = -1;
        // Keys that a report does not carry are skipped; those present must appear at growing
        // offsets. For a stop the check goes from PositionTicks straight to CanSeek.
        for (const QString& chave : ordem) {
            const qsizetype onde = bruto.indexOf("\"" + chave.toUtf8() + "\"");
            if (onde < 0)
                continue;
            QVERIFY2(onde > ultimo, bruto.constData());
            ultimo = onde;
        }
        QVERIFY(pedidos.first().cabecalho("Authorization").contains(JellyfinClient(sessaoDoFalso()).session().accessToken.toUtf8()));
    }

    void relatorioSemServidorTerminaNormalmente()
    {
        // There are no comparisons here because concluir passes exceptions on. Getting through all
        // three calls is the proof that reports hide a network failure.
        JellyfinClient c(MediaSession{servidorInalcancavel(), QStringLiteral("u"), QStringLiteral("t")});
        concluir(c.reportStart(QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("s")));
        concluir(c.reportProgress(QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("s"), 1s, false));
        concluir(c.enviarCapacidades());
    }

    void encerrarMarcaAssistido_data()
    {
        QTest::addColumn<qint64>("posicaoMs");
        QTest::addColumn<QList<JfSegment>>("segmentos");
        QTest::addColumn<bool>("assistido");
        // The base position, 90 min, equals the 5,400,000 ms used in most rows. The credits are
        // placed relative to it.
        const auto h1m30 = std::chrono::microseconds(90min);
        // Credits count as reached from 2 s before they start: 1.5 s away is inside that margin,
        // and the next two rows test the edge itself and a point 0.5 s beyond it.
        QTest::newRow("creditos 1.5 s depois") << qint64(5400000)
                                              << QList<JfSegment>{segmento("Outro", h1m30 + 1500ms)} << true;
        QTest::newRow("creditos exatamente 2 s depois") << qint64(5400000)
                                                       << QList<JfSegment>{segmento("Outro", h1m30 + 2s)} << true;
        QTest::newRow("creditos 2.5 s depois") << qint64(5400000)
                                              << QList<JfSegment>{segmento("Outro", h1m30 + 2500ms)} << false;
        // The position is 91 min, 60 s after the credits began and exactly at their end, and it
        // still counts as watched.
        QTest::newRow("ja nos creditos") << qint64(5460000)
                                        << QList<JfSegment>{segmento("Outro", h1m30)} << true;
        // The position is past this segment's start, which would be enough for credits. The type
        // has to be looked at as well as the time.
        QTest::newRow("so abertura, depois dela") << qint64(5400000)
                                                 << QList<JfSegment>{segmento("Intro", 1min)} << false;
        // The intro is already behind and the credits are ten minutes ahead; neither may mark the
        // title as watched.
        QTest::newRow("abertura e creditos adiante")
            << qint64(5400000) << QList<JfSegment>{segmento("Intro", 1min), segmento("Outro", 100min)} << false;
        QTest::newRow("sem segmentos") << qint64(5400000) << QList<JfSegment>{} << false;
    }

    void encerrarMarcaAssistido()
    {
        QFETCH(qint64, posicaoMs);
        QFETCH(QList<JfSegment>, segmentos);
        QFETCH(bool, assistido);
        // Read first and compared as a difference, so the test does not depend on where the
        // counter starts.
        const int antes = reproducaoEncerrada().valor();
        const QString id = m_jf->idDe(QStringLiteral("A Travessia"));
        {
            JellyfinClient c(sessaoDoFalso());
            concluir(c.encerrar(id, id, QStringLiteral("sess"), std::chrono::milliseconds(posicaoMs), segmentos));
        }
        // Milliseconds times 10,000 give ticks: 5,400,000 ms become 54,000,000,000. The stop is
        // expected with the real position whether or not the title ends up watched.
        const QJsonObject parada{{"ItemId", id},
                                 {"MediaSourceId", id},
                                 {"PlaySessionId", "sess"},
                                 {"PositionTicks", posicaoMs * 10000},
                                 {"CanSeek", true}};
        QCOMPARE(m_jf->relatos(QStringLiteral("/Sessions/Playing/Stopped")), QList<QJsonObject>{parada});
        // The watched mark and the cleared resume point go together: a finished title gets both
        // and an unfinished one gets neither.
        QCOMPARE(m_jf->assistidos.contains(id), assistido);
        QCOMPARE(m_jf->retomadasZeradas.contains(id), assistido);
        // The counter rises by one in every row, so whoever follows it is told of an unfinished
        // playback too.
        QCOMPARE(reproducaoEncerrada().valor(), antes + 1);
    }

    // The client may go before its end-of-playback work does: the player drops
    // it right after starting that work.
    void encerrarSobreviveAoCliente()
    {
        const QString id = m_jf->idDe(QStringLiteral("A Travessia"));
        // The delay keeps the server's answers pending while the client is destroyed; without it
        // the case might not be tested.
        m_jf->latenciaMs = 50;
        const int antes = reproducaoEncerrada().valor();
        auto c = std::make_unique<JellyfinClient>(sessaoDoFalso());
        // Position 100 min with credits from 99 min, so the work goes beyond the stop report and
        // includes the watched mark.
        auto tarefa = c->encerrar(id, id, QStringLiteral("s"), 100min, {segmento("Outro", 99min)});
        // From here the coroutine may use only what it holds itself. A reference to the client's
        // members would dangle when it resumes.
        c.reset();
        concluir(std::move(tarefa));
        QVERIFY(m_jf->assistidos.contains(id));
        QCOMPARE(reproducaoEncerrada().valor(), antes + 1);
    }

    void encerrarContaMesmoSemServidor_data()
    {
        QTest::addColumn<bool>("inalcancavel");
        QTest::newRow("servidor inalcançável") << true;
        QTest::newRow("marcação recusada") << false;
    }

    void encerrarContaMesmoSemServidor()
    {
        QFETCH(bool, inalcancavel);
        // Matters for the second row alone, because in the first the session points at a port
        // where the fake is not listening.
        m_jf->statusEscritas = 500;
        const MediaSession s = inalcancavel ? MediaSession{servidorInalcancavel(), QStringLiteral("u"), QStringLiteral("t")}
                                            : sessaoDoFalso();
        const int antes = reproducaoEncerrada().valor();
        JellyfinClient c(s);
        // Being past the credits makes the client try the watched mark as well as the stop. The
        // failures must neither throw nor keep the counter from rising.
        concluir(c.encerrar(QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("s"), 10min, {segmento("Outro", 1min)}));
        QCOMPARE(reproducaoEncerrada().valor(), antes + 1);
    }

    // The server files a playback under the version its reports name, and
    // keeps the session seekable only while every report says so.
    void sessaoDoServidorSabeAVersaoEABusca()
    {
        const QString id = m_jf->idDe(QStringLiteral("A Travessia"));
        // Takes the second version. value(1) gives a default entry if there is none, and the check
        // below then stops the test at the empty id.
        const QString quatroK = JfItem::fromJson(m_jf->item(id)).mediaSources.value(1).id;
        // The version must differ from the item id, or the test could not tell which of the two
        // the server filed.
        QVERIFY(!quatroK.isEmpty() && quatroK != id);
        JellyfinClient c(sessaoDoFalso());
        // The start and the progress report both name the version; the state read below is what
        // the server holds after the two.
        concluir(c.reportStart(id, quatroK, QStringLiteral("s")));
        concluir(c.reportProgress(id, quatroK, QStringLiteral("s"), 40min, false));
        const QString sessao = m_jf->sessaoTocando(id);
        QVERIFY(!sessao.isEmpty());
        // Stays empty if no session matches, and then the comparisons below fail.
        QJsonObject estado;
        for (const QJsonValue& s : m_jf->sessoes()) {
            if (s.toObject().value("Id").toString() == sessao)
                estado = s.toObject().value("PlayState").toObject();
        }
        QCOMPARE(estado.value("MediaSourceId").toString(), quatroK);
        QCOMPARE(estado.value("CanSeek").toBool(), true);
        // 40 min are 2400 s, or 24,000,000,000 ticks. The LL on the first factor makes the whole
        // product 64-bit.
        QCOMPARE(estado.value("PositionTicks").toInteger(), 40LL * 60 * 10000000);
    }

    // A stop refused with 401 would lose the resume point: the client renews
    // its session, as a read does, and sends the stop again.
    void paradaRecusadaRenovaEEnviaDeNovo()
    {
        // Switched on because the test ends by reading the position back from the item's UserData.
        m_jf->guardarDadosDoUsuario = true;
        const QString id = m_jf->idDe(QStringLiteral("A Travessia"));
        int renovacoes = 0;
        // The captures live in the lambda object and not in the coroutine's frame, so the stored
        // function has to outlive each call. The counter is captured by reference and belongs to
        // this test.
        JellyfinClient::definirRenovacao([this, &renovacoes]() -> QCoro::Task<MediaSession> {
            ++renovacoes;
            co_return testes::sessaoDo(*m_jf, QStringLiteral("renovado"));
        });
        // The client starts with the default token, now refused, while the one that the renewal
        // hands out is accepted. The first stop therefore fails and the second can succeed.
        m_jf->revogarToken(JellyfinFalso::tokenPadrao());
        m_jf->aceitarToken(QStringLiteral("renovado"));
        {
            JellyfinClient c(sessaoDoFalso());
            concluir(c.encerrar(id, id, QStringLiteral("s"), 50min, {}));
            // The client keeps the renewed session, so later calls start with the new token and
            // need no renewal of their own.
            QCOMPARE(c.session().accessToken, QStringLiteral("renovado"));
        }
        QCOMPARE(renovacoes, 1);
        // Two requests came in but one report was recorded, because the fake does not file a stop
        // that it refused.
        QCOMPARE(m_jf->servidor().pedidosPara(QStringLiteral("/Sessions/Playing/Stopped")).size(), 2);
        QCOMPARE(m_jf->relatos(QStringLiteral("/Sessions/Playing/Stopped")).size(), 1);
        const QJsonObject dados = m_jf->item(id).value("UserData").toObject();
        // 50 min are 3000 s, or 30,000,000,000 ticks: the position survived the refusal.
        QCOMPARE(dados.value("PlaybackPositionTicks").toInteger(), 50LL * 60 * 10000000);
    }

    // A renewal that gives a session the server refuses too ends there: one
    // more try, no loop.
    void paradaRecusadaDuasVezesDesiste()
    {
        int renovacoes = 0;
        JellyfinClient::definirRenovacao([this, &renovacoes]() -> QCoro::Task<MediaSession> {
            ++renovacoes;
            // This token is not accepted anywhere in the test, so the second attempt is bound to
            // be refused like the first.
            co_return testes::sessaoDo(*m_jf, QStringLiteral("tambem-revogado"));
        });
        m_jf->revogarTodos();
        JellyfinClient c(sessaoDoFalso());
        // Calls reportStopped directly, which shows that the retry belongs to the report and not
        // to encerrar. It must also end without an exception.
        concluir(c.reportStopped(QStringLiteral("i"), QStringLiteral("i"), QStringLiteral("s"), 1min));
        QCOMPARE(renovacoes, 1);
        QCOMPARE(m_jf->servidor().pedidosPara(QStringLiteral("/Sessions/Playing/Stopped")).size(), 2);
        QVERIFY(m_jf->relatos(QStringLiteral("/Sessions/Playing/Stopped")).isEmpty());
    }

    void escritas_data()
    {
        QTest::addColumn<Chamada>("chamada");
        QTest::addColumn<QString>("recusar");   // path prefix answered with the status below
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<bool>("retomadaZerada");
        // The id holds a slash, so each write must escape it as %2F or the server would see
        // another path.
        const Chamada favoritar = [](JellyfinClient& c) { return c.setFavorite("i/1", true); };
        const Chamada desfavoritar = [](JellyfinClient& c) { return c.setFavorite("i/1", false); };
        const Chamada assistir = [](JellyfinClient& c) { return c.setPlayed("i/1", true); };
        const Chamada desassistir = [](JellyfinClient& c) { return c.setPlayed("i/1", false); };
        const Chamada zerar = [](JellyfinClient& c) { return c.clearResume("i/1"); };
        const QString fav = QStringLiteral("/UserFavoriteItems/i%2F1");
        const QString vis = QStringLiteral("/UserPlayedItems/i%2F1");
        const QString ret = QStringLiteral("/UserItems/i%2F1/UserData");
        // The fifth column is the HTTP method: adding a mark uses POST and removing it uses DELETE
        // on the same path.
        QTest::newRow("favorito 204") << favoritar << fav << 204 << QByteArray("POST") << fav << "<sem erro>" << false;
        // The status code is part of the message, so the caller's text shows why the write was
        // refused.
        QTest::newRow("favorito 401") << favoritar << fav << 401 << QByteArray("POST") << fav
                                      << "Não foi possível atualizar a Minha lista (401)." << false;
        // A row without a prefix installs no interception, and its status 0 goes unused.
        QTest::newRow("tirar favorito") << desfavoritar << QString() << 0 << QByteArray("DELETE") << fav << "<sem erro>" << false;
        // Marking as watched also clears the resume point, so this one call leads to two requests.
        QTest::newRow("assistido") << assistir << QString() << 0 << QByteArray("POST") << vis << "<sem erro>" << true;
        // A refused mark keeps "Continuar": the title is still unwatched.
        QTest::newRow("assistido 500 mantém a retomada")
            << assistir << vis << 500 << QByteArray("POST") << vis << "Não foi possível atualizar o status de assistido (500)."
            << false;
        QTest::newRow("assistido 401 mantém a retomada")
            << assistir << vis << 401 << QByteArray("POST") << vis << "Não foi possível atualizar o status de assistido (401)."
            << false;
        // The mark succeeded and just the clearing that follows was refused, so the caller hears
        // of no error. Calling clearResume directly with a refusal, as in the last row, does
        // throw.
        QTest::newRow("assistido, retomada recusada") << assistir << ret << 500 << QByteArray("POST") << vis << "<sem erro>"
                                                      << false;
        QTest::newRow("não assistido 400") << desassistir << vis << 400 << QByteArray("DELETE") << vis
                                           << "Não foi possível atualizar o status de assistido (400)." << false;
        QTest::newRow("zerar retomada") << zerar << QString() << 0 << QByteArray("POST") << ret << "<sem erro>" << true;
        QTest::newRow("zerar retomada 403") << zerar << ret << 403 << QByteArray("POST") << ret
                                            << "Não foi possível limpar o progresso (403)." << false;
    }

    void escritas()
    {
        QFETCH(Chamada, chamada);
        QFETCH(QString, recusar);
        QFETCH(int, status);
        QFETCH(QByteArray, metodo);
        QFETCH(QString, caminho);
        QFETCH(QString, erro);
        QFETCH(bool, retomadaZerada);
        if (!recusar.isEmpty()) {
            // The lambda copies its captures because the server keeps it beyond this block.
            // Returning nullopt leaves the request to the fake's normal handling.
            m_jf->servidor().interceptar([recusar, status](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
                // Compared with the raw path, in which %2F is still escaped as in the table.
                if (QString::fromLatin1(p.caminhoBruto).startsWith(recusar))
                    return RespostaFalsa::vazia(status);
                return std::nullopt;
            });
        }
        JellyfinClient c(sessaoDoFalso());
        QCOMPARE(mensagemDe(falhaDe(chamada(c))), erro);
        const QList<PedidoRecebido> pedidos = m_jf->servidor().pedidos();
        // A call can make more than one request, so the one with the expected path is searched for
        // and not taken by position.
        const auto feito = std::find_if(pedidos.begin(), pedidos.end(), [&](const PedidoRecebido& p) {
            return QString::fromLatin1(p.caminhoBruto) == caminho;
        });
        // Guards the dereferences below, which are undefined on the end iterator.
        QVERIFY(feito != pedidos.end());
        QCOMPARE(feito->metodo, metodo);
        // The path does not name the user, so the request has to carry the user id as a parameter.
        QCOMPARE(feito->parametro(QStringLiteral("userId")), JellyfinClient(sessaoDoFalso()).session().userId);
        QVERIFY(feito->cabecalho("Authorization").contains("Token=\""));
        QCOMPARE(m_jf->retomadasZeradas.contains(QStringLiteral("i/1")), retomadaZerada);
        // A refused mark must stop before the resume request is even sent. Clearing first and
        // marking afterwards would lose the resume point on a refusal.
        if (status >= 400 && recusar.startsWith(QLatin1String("/UserPlayedItems/")))
            QVERIFY(m_jf->servidor().pedidosPara(QStringLiteral("/UserItems/i%2F1/UserData")).isEmpty());
        if (retomadaZerada) {
            const auto r = m_jf->servidor().pedidosPara(QStringLiteral("/UserItems/i%2F1/UserData"));
            QCOMPARE(r.first().cabecalho("Content-Type"), QByteArray("application/json"));
            // The body holds the position alone, so the write does not touch other user data such
            // as the favourite mark.
            QCOMPARE(QJsonDocument::fromJson(r.first().corpo).object(), (QJsonObject{{"PlaybackPositionTicks", 0}}));
        }
    }

    void escritaSemRedeChegaAoChamador_data()
    {
        QTest::addColumn<Chamada>("chamada");
        QTest::newRow("favorito") << Chamada([](JellyfinClient& c) { return c.setFavorite("i", true); });
        QTest::newRow("assistido") << Chamada([](JellyfinClient& c) { return c.setPlayed("i", false); });
        QTest::newRow("retomada") << Chamada([](JellyfinClient& c) { return c.clearResume("i"); });
    }

    void escritaSemRedeChegaAoChamador()
    {
        QFETCH(Chamada, chamada);
        JellyfinClient c(MediaSession{servidorInalcancavel(), QStringLiteral("u"), QStringLiteral("t")});
        // Unlike the playback reports, these calls come from an action of the user, so the network
        // error has to reach the caller.
        QCOMPARE(mensagemDe(falhaDe(chamada(c))), QStringLiteral("<rede>"));
    }

    void segmentosDoServidor()
    {
        const QString id = m_jf->idDe(QStringLiteral("A Travessia"));
        JellyfinClient c(sessaoDoFalso());
        const QList<JfSegment> s = concluir(c.mediaSegments(id));
        QCOMPARE(s.size(), 1);
        QCOMPARE(s.first().type, QStringLiteral("Outro"));
        QCOMPARE(s.first().start, std::chrono::microseconds(112min));
        // The server's own segments were enough, so the second source, the plugin's address, must
        // not be asked.
        QVERIFY(m_jf->servidor().pedidosPara(QStringLiteral("/Episode/") + id + QStringLiteral("/Timestamps")).isEmpty());
    }

    void segmentosDoPlugin_data()
    {
        QTest::addColumn<QByteArray>("respostaSegmentos");   // empty: the endpoint answers 404
        QTest::addColumn<bool>("comMarcas");
        QTest::addColumn<int>("quantos");
        // The answer is valid but holds neither an intro nor credits, which counts as having found
        // nothing and leads on to the plugin.
        QTest::newRow("so outros tipos") << QByteArray(R"({"Items":[{"Type":"Commercial","StartTicks":0,"EndTicks":100000000}]})")
                                         << true << 2;
        QTest::newRow("sem Items") << QByteArray("{}") << true << 2;
        QTest::newRow("primeira falha") << QByteArray() << true << 2;
        // With no source left the result is an empty list and not an exception, so playback can go
        // on without segments.
        QTest::newRow("ambas falham") << QByteArray() << false << 0;
    }

    void segmentosDoPlugin()
    {
        QFETCH(QByteArray, respostaSegmentos);
        QFETCH(bool, comMarcas);
        QFETCH(int, quantos);
        m_jf->servidor().interceptar([respostaSegmentos](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            // Just the first source is replaced. The plugin's address goes through to the fake,
            // which answers from the marks set below.
            if (p.caminho == QLatin1String("/MediaSegments/x"))
                return respostaSegmentos.isEmpty() ? RespostaFalsa::vazia(404) : RespostaFalsa::json(respostaSegmentos);
            return std::nullopt;
        });
        if (comMarcas) {
            // The plugin gives its times in seconds, as doubles, and not in ticks: 1300.0 must
            // come out as 1300 s.
            m_jf->definirMarcas(QStringLiteral("x"),
                                QJsonObject{{"Introduction", QJsonObject{{"IntroStart", 5.0}, {"IntroEnd", 65.0}, {"Valid", true}}},
                                            {"Credits", QJsonObject{{"IntroStart", 1300.0}, {"IntroEnd", 1400.0}, {"Valid", true}}}});
        }
        JellyfinClient c(sessaoDoFalso());
        const QList<JfSegment> s = concluir(c.mediaSegments(QStringLiteral("x")));
        QCOMPARE(s.size(), quantos);
        // The size was compared above, so at(0) and at(1) are within range for the rows that
        // expect two segments.
        if (quantos == 2) {
            QCOMPARE(s.at(0).type, QStringLiteral("Intro"));
            QCOMPARE(s.at(1).type, QStringLiteral("Outro"));
            QCOMPARE(s.at(1).start, std::chrono::microseconds(1300s));
        }
    }
};

TELVIO_TESTE(QCoreApplication, TstReproducao)
#include "tst_reproducao.moc"
