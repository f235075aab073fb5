/*
 * Drives JellyfinClient against a fake server: batched and direct reads, the fallback between
 * them, session renewal after a 401, playback posts and JSON decoding. getRaw queues batchable
 * paths; after 40 ms, or at 40 requests, the queue leaves as one POST to /telvio/lote, whose reply
 * lines find their callers by id. Reads that a failed batch leaves unanswered go out directly. The
 * fake is shared by the whole class, so init clears its faults, tokens, interceptor and logs. A
 * test of limits creates its RelogioManual before the reads it times.
 */
#include "support/ProgramaDeTestes.h"
#include "core/Globais.h"
#include "core/async/Guarda.h"
#include "core/async/Promessa.h"
#include "core/backend/Erros.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/DecodificarJson.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/LeituraJson.h"
#include "fakes/DownloadsFalsos.h"
#include "fakes/JellyfinFalso.h"
#include "support/ClienteExposto.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/Continua.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QSemaphore>
#include <QTest>
#include <QThreadPool>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::FalhasLote;
using fakes::JellyfinFalso;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;
using testes::ClienteExposto;
using testes::concluir;
using testes::deixarCorrer;
using testes::EmCurso;
using testes::mensagemDe;

Q_DECLARE_METATYPE(FalhasLote)

namespace {

// Path prefix of the fake's default user. The same read under another user's id is refused with
// 403, as leituraDireta shows.
const QString u = QStringLiteral("/Users/") + JellyfinFalso::usuarioPadrao();

// A read of one item through a batchable path: its answer names the item.
net::Consulta doItem(const QString& id)
{
    return {{QStringLiteral("ids"), id}};
}

// A level that is missing, or an empty list, gives an empty string and not a crash, so a wrong
// reply shows up as a failed comparison of ids.
QString primeiroId(const QJsonValue& resposta)
{
    return resposta.toObject().value(QStringLiteral("Items")).toArray().first().toObject().value(QStringLiteral("Id")).toString();
}

// An exception_ptr can be examined only by throwing it again. Classes derived from E match as
// well, and a null pointer, meaning that no error happened, answers false.
template <typename E>
bool eh(std::exception_ptr erro)
{
    if (!erro)
        return false;
    try {
        std::rethrow_exception(erro);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The reply in flight for a path, among the process's network objects.
QNetworkReply* respostaPara(const QString& caminho)
{
    // Finished replies are passed over, since one may linger until it is deleted. Null means none
    // is in flight yet, which lets a caller poll until one appears.
    for (QNetworkReply* r : QCoreApplication::instance()->findChildren<QNetworkReply*>())
        if (r->url().path() == caminho && !r->isFinished())
            return r;
    return nullptr;
}

// A stand-in for the backend's media-session fetch: counts its calls and
// answers when the test says so.
struct RenovacaoFalsa {
    int chamadas = 0;
    Promessa<MediaSession> resposta;

    // The function keeps a pointer to this object, which therefore has to outlive the reads that
    // may renew. The promise can be settled before the call or after it: renovacaoQueFalha settles
    // it first, renovacaoUmaSoParaLeiturasSimultaneas while two reads are waiting.
    RenovacaoSessao funcao()
    {
        return [this]() -> QCoro::Task<MediaSession> {
            ++chamadas;
            return resposta.resultado();
        };
    }
};

} // namespace

class TstJellyfinClient : public QObject {
    Q_OBJECT
    JellyfinFalso m_jf;
    // Declared after m_jf because it is built on that object's server: members are made in the
    // order of declaration and destroyed in reverse.
    fakes::DownloadsFalsos m_downloads{m_jf.servidor(), [](const QString& t) { return t == JellyfinFalso::tokenPadrao(); }};
    QStringList m_filmes;

    MediaSession sessao(const QString& token = JellyfinFalso::tokenPadrao()) const { return testes::sessaoDo(m_jf, token); }

    // Lets the queue flush on the manual clock and waits for the exchange to reach the fake.
    void flushLote(testes::RelogioManual& relogio, qsizetype lotesEsperados)
    {
        // 40 ms is the full wait of a queue. The expected number is the total since the log was
        // last cleared, not the number of batches this call adds.
        relogio.avancar(40ms);
        QTRY_COMPARE(m_jf.lotes().size(), lotesEsperados);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        // Three titles whose reads answer with themselves.
        m_filmes = {m_jf.idDe(QStringLiteral("A Travessia")), m_jf.idDe(QStringLiteral("O Farol")),
                    m_jf.idDe(QStringLiteral("Terra Alta"))};
        // An empty id would make the reads of that title meaningless. A failure here stops the run
        // before any test uses one.
        QVERIFY(!m_filmes.contains(QString()));
    }

    void init()
    {
        testes::redefinirProcesso();
        m_jf.falhasLote = FalhasLote{};
        m_jf.latenciaMs = 0;
        // Revoked first, then accepted, so that the default token is the only valid one even after
        // a test that had the fake accept "novo".
        m_jf.revogarTodos();
        m_jf.aceitarToken(JellyfinFalso::tokenPadrao());
        m_jf.servidor().interceptar(nullptr);
        m_jf.limparRegistros();
    }

    void cabecalhoDeAutorizacao_data()
    {
        QTest::addColumn<QString>("plataforma");
        QTest::addColumn<QString>("dispositivo");
        QTest::addColumn<QString>("esperado");
        // A null device id leaves the global one as the reset made it, and the header then carries
        // the short "telvio-win". The second row shows a known id used as it is.
        QTest::newRow("antes do id do aparelho")
            << "windows" << QString()
            << R"(MediaBrowser Client="TelvioApp", Device="windows", DeviceId="telvio-win", Version="1.4.2", Token="tk")";
        QTest::newRow("com o id do aparelho")
            << "tv" << "telvio-0123456789abcdef0123456789abcdef"
            << R"(MediaBrowser Client="TelvioApp", Device="tv", DeviceId="telvio-0123456789abcdef0123456789abcdef", Version="1.4.2", Token="tk")";
    }
    void cabecalhoDeAutorizacao()
    {
        QFETCH(QString, plataforma);
        QFETCH(QString, dispositivo);
        QFETCH(QString, esperado);
        globais().plataformaApp = plataforma;
        globais().versaoApp = QStringLiteral("1.4.2");
        if (!dispositivo.isNull())
            globais().cachedDeviceId = dispositivo;
        ClienteExposto cliente(sessao(QStringLiteral("tk")));
        const net::Cabecalhos cabecalhos = cliente.headers();
        QCOMPARE(cabecalhos.size(), 1);
        QCOMPARE(cabecalhos.first().first, QByteArray("Authorization"));
        QCOMPARE(QString::fromUtf8(cabecalhos.first().second), esperado);
    }

    void caminhoEscolheOCaminho_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("emLote");
        QTest::newRow("bibliotecas") << u + "/Views" << true;
        QTest::newRow("itens") << u + "/Items" << true;
        QTest::newRow("continuar") << u + "/Items/Resume" << true;
        QTest::newRow("recentes") << u + "/Items/Latest" << true;
        QTest::newRow("proximos") << "/Shows/NextUp" << true;
        // The path must match exactly. A trailing slash, or the lower-case "/users" below, is
        // enough to send the read directly.
        QTest::newRow("proximos com barra") << "/Shows/NextUp/" << false;
        QTest::newRow("um item") << u + "/Items/" + m_filmes.value(0) << false;
        QTest::newRow("itens com barra") << u + "/Items/" << false;
        QTest::newRow("minusculas") << "/users/" + JellyfinFalso::usuarioPadrao() + "/Items" << false;
        QTest::newRow("temporadas") << "/Shows/" + m_filmes.value(2) + "/Seasons" << false;
        QTest::newRow("pessoas") << "/Persons" << false;
    }
    void caminhoEscolheOCaminho()
    {
        QFETCH(QString, caminho);
        QFETCH(bool, emLote);
        ClienteExposto cliente(sessao());
        try {
            concluir(cliente.getRaw(caminho));
        } catch (const TelvioApiException&) {
            // A path the fake does not know still shows which road it took.
        }
        // Exactly one of the two logs gets the read, so a path that went both ways would fail as
        // well.
        QCOMPARE(m_jf.lotes().size(), emLote ? 1 : 0);
        QCOMPARE(m_jf.leiturasDiretas().size(), emLote ? 0 : 1);
        if (emLote)
            QCOMPARE(m_jf.lotes().first().first().caminho, caminho);
        else
            QCOMPARE(m_jf.leiturasDiretas().first().caminho, caminho);
    }

    void loteSai40msDepoisDoPrimeiro()
    {
        testes::RelogioManual relogio;
        ClienteExposto cliente(sessao());
        auto a = deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[0])));
        // The queue is 39 ms old when the second read joins it. Both must leave at 40 ms, counted
        // from the first.
        relogio.avancar(39ms);
        auto b = deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[1])));
        TELVIO_CONTINUA_IGUAL(m_jf.servidor().pedidos().size(), 0);
        // The timer is not restarted by the second request: 1 ms more is enough.
        relogio.avancar(1ms);
        QTRY_COMPARE(m_jf.lotes().size(), 1);
        QTRY_VERIFY(a->fim && b->fim);
        QCOMPARE(primeiroId(*a->valor), m_filmes[0]);
        QCOMPARE(primeiroId(*b->valor), m_filmes[1]);

        const QJsonObject enviado = QJsonDocument::fromJson(m_jf.servidor().pedidos().first().corpo).object();
        const QJsonArray pedidos = enviado.value(QStringLiteral("pedidos")).toArray();
        QCOMPARE(pedidos.size(), 2);
        // An entry carries its id as a string, the path, and the query as an object of names and
        // values. Ids start at "0" here because the process was reset.
        QCOMPARE(pedidos[0].toObject(), (QJsonObject{{"id", "0"}, {"path", u + "/Items"}, {"query", QJsonObject{{"ids", m_filmes[0]}}}}));
        QCOMPARE(pedidos[1].toObject().value("id"), QJsonValue("1"));
        QCOMPARE(m_jf.servidor().pedidos().first().cabecalho("Content-Type"), QByteArray("application/json"));
    }

    // The id counter belongs to the process, the queue to a client. The reads take 0, 1 and 2 in
    // order of call, so the first client sends 0 and 2 in its batch and the second sends 1 in
    // another.
    void idsContamPorTodosOsClientes()
    {
        testes::RelogioManual relogio;
        ClienteExposto um(sessao());
        ClienteExposto outro(sessao());
        auto a = deixarCorrer(um.getRaw(u + "/Views"));
        auto b = deixarCorrer(outro.getRaw(u + "/Views"));
        auto c = deixarCorrer(um.getRaw(u + "/Views"));
        flushLote(relogio, 2);
        QTRY_VERIFY(a->fim && b->fim && c->fim);
        const auto idsDoLote = [](const PedidoRecebido& post) {
            QStringList lista;
            for (const QJsonValue& p : QJsonDocument::fromJson(post.corpo).object().value("pedidos").toArray())
                lista.append(p.toObject().value("id").toString());
            return lista;
        };
        const auto posts = m_jf.servidor().pedidosPara(QStringLiteral("/telvio/lote"));
        QCOMPARE(idsDoLote(posts[0]) + idsDoLote(posts[1]), (QStringList{"0", "2", "1"}));
        // An empty query is not sent at all.
        QVERIFY(!QJsonDocument::fromJson(posts[0].corpo).object().value("pedidos").toArray()[0].toObject().contains("query"));
    }

    void quadragesimoPedidoSaiNaHora()
    {
        testes::RelogioManual relogio;
        ClienteExposto cliente(sessao());
        QList<EmCurso<QJsonValue>> leituras;
        // Only three different titles among the 40 reads: equal requests are not merged, and each
        // takes its own place in the batch.
        for (int i = 0; i < 40; ++i)
            leituras.append(deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[i % 3]))));
        // The clock has not moved since the first read, so it is the count of 40 that sends the
        // queue, not the timer.
        QTRY_COMPARE(m_jf.lotes().size(), 1);
        QCOMPARE(m_jf.lotes().first().size(), 40);
        // The 41st starts a new queue with a new 40 ms wait.
        leituras.append(deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[0]))));
        TELVIO_CONTINUA_IGUAL(m_jf.lotes().size(), 1);
        flushLote(relogio, 2);
        QCOMPARE(m_jf.lotes().last().size(), 1);
        for (const auto& leitura : leituras)
            QTRY_VERIFY(leitura->fim && leitura->valor);
        QCOMPARE(m_jf.leiturasDiretas().size(), 0);
    }

    void respostaChegaAntesDoFimDoCorpo_data()
    {
        QTest::addColumn<bool>("foraDeOrdem");
        QTest::newRow("em ordem") << false;
        QTest::newRow("fora de ordem") << true;
    }
    void respostaChegaAntesDoFimDoCorpo()
    {
        QFETCH(bool, foraDeOrdem);
        testes::RelogioManual relogio;
        // The fake sends one line and then leaves the body open, so whatever is answered now was
        // handed over before the end of the reply.
        m_jf.falhasLote.pararDepoisDe = 1;
        m_jf.falhasLote.foraDeOrdem = foraDeOrdem;
        ClienteExposto cliente(sessao());
        // Callers that wait longer than the exchange's idle limit.
        auto a = deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[0]), 120s));
        auto b = deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[1]), 120s));
        flushLote(relogio, 1);
        // Lines are matched by id, not by position: out of order, the first line to arrive belongs
        // to the second caller.
        auto& primeira = foraDeOrdem ? b : a;
        auto& segunda = foraDeOrdem ? a : b;
        // Answered while the body is still open.
        QTRY_VERIFY(primeira->fim);
        QVERIFY(primeira->valor);
        QVERIFY(testes::continua([&] { return !segunda->fim; }));
        QCOMPARE(m_jf.leiturasDiretas().size(), 0);

        // The body never goes on: after 60 s idle the rest is read directly.
        relogio.avancar(60s);
        QTRY_VERIFY(segunda->fim);
        QCOMPARE(primeiroId(*segunda->valor), foraDeOrdem ? m_filmes[0] : m_filmes[1]);
        // Only the read still waiting is repeated directly; the answer that the batch had already
        // given stands.
        QCOMPARE(m_jf.leiturasDiretas().size(), 1);

        // A line had been matched, so batching stays on.
        m_jf.falhasLote = FalhasLote{};
        auto c = deixarCorrer(cliente.getRaw(u + "/Views"));
        flushLote(relogio, 2);
        QTRY_VERIFY(c->fim);
    }

    // respondidasNoLote is how many of the three callers the batch answers, avancoMs how far the
    // clock must go before the failure is noticed, and desliga whether batching is then switched
    // off. In these rows it goes off exactly when no caller had been answered: a cut after two
    // lines leaves it on, a cut before the first turns it off.
    void falhasDoLote_data()
    {
        QTest::addColumn<FalhasLote>("falhas");
        QTest::addColumn<int>("respondidasNoLote");
        QTest::addColumn<int>("avancoMs");
        QTest::addColumn<bool>("desliga");
        const auto com = [](auto ajuste) {
            FalhasLote f;
            ajuste(f);
            return f;
        };
        QTest::newRow("status 500") << com([](FalhasLote& f) { f.status = 500; }) << 0 << 0 << true;
        QTest::newRow("401 do lote inteiro") << com([](FalhasLote& f) { f.status = 401; }) << 0 << 0 << true;
        // Two limits apply to an exchange: 15 s for the headers to come, and 60 s of silence once
        // the body has started, as the next row shows.
        QTest::newRow("sem cabecalhos em 15 s") << com([](FalhasLote& f) { f.semResposta = true; }) << 0 << 15000 << true;
        QTest::newRow("parado antes da primeira linha")
            << com([](FalhasLote& f) { f.pararAntesDaPrimeiraLinha = true; }) << 0 << 60000 << true;
        QTest::newRow("parado depois de uma linha") << com([](FalhasLote& f) { f.pararDepoisDe = 1; }) << 1 << 60000 << false;
        QTest::newRow("cortado antes da primeira linha") << com([](FalhasLote& f) { f.cortarDepoisDe = 0; }) << 0 << 0 << true;
        QTest::newRow("cortado depois de duas linhas") << com([](FalhasLote& f) { f.cortarDepoisDe = 2; }) << 2 << 0 << false;
        QTest::newRow("primeira linha quebrada") << com([](FalhasLote& f) { f.linhaQuebradaEm = 0; }) << 0 << 0 << true;
        // Counted from zero, so the first line is good and answers its caller. Nothing after the
        // broken line is used, which leaves two reads to make directly.
        QTest::newRow("segunda linha quebrada") << com([](FalhasLote& f) { f.linhaQuebradaEm = 1; }) << 1 << 0 << false;
        // A line is one reply, held whole until its end: past a reply's size
        // the exchange fails at once, without waiting for the idle limit.
        QTest::newRow("primeira linha sem fim maior que uma resposta")
            << com([](FalhasLote& f) { f.linhaSemFim = net::kLimiteJson + 1; }) << 0 << 0 << true;
    }
    void falhasDoLote()
    {
        QFETCH(FalhasLote, falhas);
        QFETCH(int, respondidasNoLote);
        QFETCH(int, avancoMs);
        QFETCH(bool, desliga);
        testes::RelogioManual relogio;
        m_jf.falhasLote = falhas;
        ClienteExposto cliente(sessao());
        QList<EmCurso<QJsonValue>> leituras;
        // Callers that wait longer than the exchange's own limits.
        for (const QString& id : m_filmes.mid(0, 3))
            leituras.append(deixarCorrer(cliente.getRaw(u + "/Items", doItem(id), 120s)));
        flushLote(relogio, 1);
        if (avancoMs > 0) {
            // Only what the exchange answers before it stalls is in; then its limit passes.
            QTRY_COMPARE(std::count_if(leituras.begin(), leituras.end(), [](const auto& l) { return l->fim; }),
                         qsizetype(respondidasNoLote));
            relogio.avancar(std::chrono::milliseconds(avancoMs));
        }

        // Every caller still gets its answer, from the exchange or read directly.
        for (int i = 0; i < 3; ++i) {
            QTRY_VERIFY(leituras[i]->fim);
            QVERIFY2(leituras[i]->valor, qPrintable(mensagemDe(leituras[i]->erro)));
            QCOMPARE(primeiroId(*leituras[i]->valor), m_filmes[i]);
        }
        // What the batch did not answer is read once each: a cut after two lines leaves 3 - 2 = 1
        // direct read.
        QCOMPARE(m_jf.leiturasDiretas().size(), 3 - respondidasNoLote);

        // With the fault gone and the logs empty, one more batchable read shows which way the
        // client now chooses: a batch if it still trusts them, a direct read if it stopped.
        m_jf.falhasLote = FalhasLote{};
        m_jf.limparRegistros();
        auto seguinte = deixarCorrer(cliente.getRaw(u + "/Views"));
        relogio.avancar(40ms);
        QTRY_VERIFY(seguinte->fim);
        QCOMPARE(m_jf.lotes().size(), desliga ? 0 : 1);
        QCOMPARE(m_jf.leiturasDiretas().size(), desliga ? 1 : 0);
    }

    void loteVoltaDepoisDe120s()
    {
        testes::RelogioManual relogio;
        m_jf.falhasLote.status = 500;
        ClienteExposto cliente(sessao());
        auto a = deixarCorrer(cliente.getRaw(u + "/Views"));
        flushLote(relogio, 1);
        QTRY_VERIFY(a->fim && a->valor);
        m_jf.falhasLote = FalhasLote{};

        // One millisecond before the 120 s pause is over. The read still goes directly, which
        // makes two direct reads: the fallback of the first one and this one.
        relogio.avancar(119999ms);
        concluir(cliente.getRaw(u + "/Views"));
        QCOMPARE(m_jf.lotes().size(), 1);
        QCOMPARE(m_jf.leiturasDiretas().size(), 2);

        // The pause ends at exactly 120 s, and the next read is queued again without any call to
        // switch batching on.
        relogio.avancar(1ms);
        auto b = deixarCorrer(cliente.getRaw(u + "/Views"));
        flushLote(relogio, 2);
        QTRY_VERIFY(b->fim && b->valor);
        QCOMPARE(m_jf.leiturasDiretas().size(), 2);
    }

    void linhasDoLoteComoVierem()
    {
        // A reply written by hand: line ends of every kind, a line split
        // across chunks in the middle of a character, an unknown id, a repeat.
        m_jf.servidor().interceptar([](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            // Only the batch is answered by hand. Returning nullopt leaves other requests to the
            // fake, which the direct read at the end of this test needs.
            if (p.caminho != QLatin1String("/telvio/lote"))
                return std::nullopt;
            RespostaFalsa r;
            r.cabecalhos.append({QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-ndjson")});
            // Two bytes in UTF-8, sent in different pieces. Decoding piece by piece would spoil
            // the character, so a line must be put together as bytes first.
            const QByteArray acento = QStringLiteral("ã").toUtf8();
            // Empty lines are skipped and the id 999, which nobody asked for, is ignored. A lone
            // carriage return ends a line too, the second answer for "0" does not replace the
            // first, and the last line counts although no line break follows it.
            r.pedacos = {{"\r\n{\"id\":\"999\",\"status\":200,\"body\":{}}\r\n", 0},
                         {"{\"id\":\"0\",\"status\":200,\"body\":{\"nome\":\"S" + acento.left(1), 0},
                         {acento.mid(1) + "o\"}}\r{\"id\":\"0\",\"status\":200,\"body\":{\"nome\":\"outro\"}}\n\n", 0},
                         {"{\"id\":\"1\",\"status\":404}\n{\"id\":\"2\",\"status\":200}", 0}};
            return r;
        });
        ClienteExposto cliente(sessao());
        auto a = deixarCorrer(cliente.getRaw(u + "/Views"));
        auto b = deixarCorrer(cliente.getRaw(u + "/Views"));
        auto c = deixarCorrer(cliente.getRaw(u + "/Views"));
        auto d = deixarCorrer(cliente.getRaw(u + "/Views"));
        QTRY_VERIFY(a->fim && b->fim && c->fim && d->fim);
        QCOMPARE(a->valor->toObject().value("nome").toString(), QStringLiteral("São"));
        QCOMPARE(mensagemDe(b->erro), QStringLiteral("Falha ao carregar o catálogo (404)."));
        // Status 200 without a body is a failure too, and the message carries that status.
        QCOMPARE(mensagemDe(c->erro), QStringLiteral("Falha ao carregar o catálogo (200)."));
        // The one left unanswered is read directly (the interceptor lets it through).
        QVERIFY(d->valor);
        QCOMPARE(m_jf.leiturasDiretas().size(), 1);
    }

    void limiteDoPedidoEmLoteContaDaFila()
    {
        testes::RelogioManual relogio;
        m_jf.falhasLote.pararAntesDaPrimeiraLinha = true;
        ClienteExposto cliente(sessao());
        auto a = deixarCorrer(cliente.getRaw(u + "/Views"));
        flushLote(relogio, 1);
        // The read's 15 s began when it was queued: 40 ms until the batch left plus 14,959 ms make
        // 14,999, and the next millisecond ends it. Counted from the departure of the batch, it
        // would end 40 ms later.
        relogio.avancar(14959ms);
        QVERIFY(!a->fim);
        relogio.avancar(1ms);
        QTRY_VERIFY(a->fim);
        QVERIFY(eh<net::TempoEsgotado>(a->erro));
        // The request stayed in its exchange: once that fails it is still read, and dropped.
        relogio.avancar(60s);
        QTRY_COMPARE(m_jf.leiturasDiretas().size(), 1);
    }

    void quatroLeiturasDiretasNoMaximo()
    {
        testes::RelogioManual relogio;
        // Single items are always read directly; these never answer.
        m_jf.servidor().interceptar([](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (!p.caminho.contains(QLatin1String("/Items/")))
                return std::nullopt;
            RespostaFalsa r;
            r.semResposta = true;
            return r;
        });
        ClienteExposto um(sessao());
        ClienteExposto outro(sessao());
        QList<EmCurso<QJsonValue>> leituras;
        // The reads alternate between two clients, so the limit of four has to be shared by the
        // process and not counted per client.
        for (int i = 0; i < 5; ++i)
            leituras.append(deixarCorrer((i % 2 ? outro : um).getDireto(u + "/Items/" + m_filmes[i % 3])));
        QTRY_COMPARE(m_jf.servidor().pedidos().size(), 4);
        TELVIO_CONTINUA_IGUAL(m_jf.servidor().pedidos().size(), 4);

        // The first four time out together and give back their permits, which is what lets the
        // fifth request leave.
        relogio.avancar(15s);
        QTRY_COMPARE(m_jf.servidor().pedidos().size(), 5);
        for (int i = 0; i < 4; ++i) {
            QTRY_VERIFY(leituras[i]->fim);
            QVERIFY(eh<net::TempoEsgotado>(leituras[i]->erro));
        }
        // The fifth waited for its permit; its 15 s start now.
        relogio.avancar(14999ms);
        QVERIFY(!leituras[4]->fim);
        relogio.avancar(1ms);
        QTRY_VERIFY(leituras[4]->fim);
        QVERIFY(eh<net::TempoEsgotado>(leituras[4]->erro));
    }

    // A null message marks the row that must succeed; leituraDireta relies on this to tell whether
    // a read that did not throw is right.
    void leituraDireta_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("existe") << u + "/Items/" + m_filmes.value(0) << QString();
        QTest::newRow("nao existe") << u + "/Items/00000000000000000000000000000000"
                                    << QStringLiteral("Falha ao carregar o catálogo (404).");
        QTest::newRow("outro usuario") << "/Users/ffffffffffffffffffffffffffffffff/Items/" + m_filmes.value(0)
                                       << QStringLiteral("Falha ao carregar o catálogo (403).");
    }
    void leituraDireta()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, mensagem);
        ClienteExposto cliente(sessao());
        try {
            const QJsonObject item = concluir(cliente.getJson(caminho));
            QVERIFY(mensagem.isNull());
            QCOMPARE(item.value("Id").toString(), m_filmes[0]);
        } catch (const TelvioApiException& e) {
            QCOMPARE(e.message, mensagem);
        }
    }

    void respostaQueNaoEhObjeto()
    {
        ClienteExposto cliente(sessao());
        // The latest items come as a bare array: fine for getRaw, a type failure for getJson.
        QVERIFY(concluir(cliente.getDireto(u + "/Items/Latest")).isArray());
        QVERIFY_THROWS_EXCEPTION(json::ErroTipo, concluir(cliente.getJson(u + "/Items/Latest")));
        m_jf.servidor().interceptar([](const PedidoRecebido&) -> std::optional<RespostaFalsa> {
            // Readable text that is not JSON fails as JsonInvalido. Bytes that cannot be decoded,
            // further down, fail earlier and as ErroFormato.
            return RespostaFalsa::json("<html>");
        });
        QVERIFY_THROWS_EXCEPTION(JsonInvalido, concluir(cliente.getDireto(u + "/Items/" + m_filmes[0])));

        // Bytes that are not UTF-8, small and large (the large one is read on a worker).
        for (const int tamanho : {100, 30000}) {
            m_jf.servidor().interceptar([tamanho](const PedidoRecebido&) -> std::optional<RespostaFalsa> {
                return RespostaFalsa::json("{\"a\":\"" + QByteArray(tamanho, 'x') + "\xff\xfe\"}");
            });
            QVERIFY_THROWS_EXCEPTION(net::ErroFormato, concluir(cliente.getDireto(u + "/Items/" + m_filmes[0])));
        }
        m_jf.servidor().interceptar([](const PedidoRecebido&) -> std::optional<RespostaFalsa> {
            // 30,000 characters of two bytes each, so 60,000 bytes on the wire. The count of
            // characters below shows that the decoding away from this thread kept them whole.
            return RespostaFalsa::json("{\"a\":\"" + QString(30000, QChar(0x00E3)).toUtf8() + "\"}");
        });
        QCOMPARE(concluir(cliente.getJson(u + "/Items/" + m_filmes[0])).value("a").toString().size(), 30000);
    }

    void renovacaoUmaSoParaLeiturasSimultaneas()
    {
        RenovacaoFalsa renovacao;
        JellyfinClient::definirRenovacao(renovacao.funcao());
        // The token in use is refused and only "novo" works, so both reads can succeed only by way
        // of the renewal.
        m_jf.revogarTodos();
        m_jf.aceitarToken(QStringLiteral("novo"));
        ClienteExposto cliente(sessao());
        auto a = deixarCorrer(cliente.getDireto(u + "/Items/" + m_filmes[0]));
        auto b = deixarCorrer(cliente.getDireto(u + "/Items/" + m_filmes[1]));
        QTRY_COMPARE(m_jf.servidor().pedidos().size(), 2);
        QTRY_COMPARE(renovacao.chamadas, 1);
        // Let the second refusal reach the client while the renewal is still pending.
        QTest::qWait(200);
        // Both refusals now wait on the same promise. Keeping it hands the new session to both,
        // and each read is sent again with the new token.
        renovacao.resposta.cumprir(sessao(QStringLiteral("novo")));
        QTRY_VERIFY(a->fim && b->fim);
        QVERIFY(a->valor && b->valor);
        QCOMPARE(renovacao.chamadas, 1);
        QCOMPARE(cliente.session().accessToken, QStringLiteral("novo"));
        QVERIFY(m_jf.servidor().pedidos().last().cabecalho("Authorization").contains("Token=\"novo\""));
    }

    void renovacaoQueFalha_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("mensagem");
        // When the renewal fails for reasons of its own, the reader sees the first refusal, the
        // 401, and not the error of the renewal. The expired session further down does replace
        // that message.
        QTest::newRow("rede") << "rede" << QStringLiteral("Falha ao carregar o catálogo (401).");
        QTest::newRow("backend fora do ar") << "indisponivel" << QStringLiteral("Falha ao carregar o catálogo (401).");
        QTest::newRow("nova sessao tambem recusada") << "recusada" << QStringLiteral("Falha ao carregar o catálogo (401).");
        QTest::newRow("backend saiu da conta") << "saiu" << QStringLiteral("Sessão expirada. Entre novamente.");
        // Rows without a message are checked by the type of the exception, which has to reach the
        // caller unchanged.
        QTest::newRow("perfil removido") << "perfil" << QString();
        QTest::newRow("sessao superada por outra entrada") << "superada" << QString();
    }
    void renovacaoQueFalha()
    {
        QFETCH(QString, falha);
        QFETCH(QString, mensagem);
        RenovacaoFalsa renovacao;
        JellyfinClient::definirRenovacao(renovacao.funcao());
        if (falha == "rede")
            renovacao.resposta.falhar(std::make_exception_ptr(net::ErroRede("sem rede")));
        else if (falha == "indisponivel")
            renovacao.resposta.falhar(std::make_exception_ptr(TelvioApiException("Serviço indisponível. Tente mais tarde.")));
        else if (falha == "recusada")
            renovacao.resposta.cumprir(sessao(QStringLiteral("tambem-revogado")));
        else if (falha == "saiu")
            renovacao.resposta.falhar(std::make_exception_ptr(TelvioApiException::sessaoExpirada()));
        else if (falha == "superada")
            renovacao.resposta.falhar(std::make_exception_ptr(RespostaSuperadaException()));
        else
            renovacao.resposta.falhar(std::make_exception_ptr(PerfilInexistenteException()));
        // No token is accepted from here on, not even the one the renewal hands out in the
        // "recusada" row.
        m_jf.revogarTodos();

        ClienteExposto cliente(sessao());
        auto leitura = deixarCorrer(cliente.getDireto(u + "/Items/" + m_filmes[0]));
        QTRY_VERIFY(leitura->fim);
        QVERIFY(leitura->erro);
        if (falha == "perfil")
            QVERIFY(eh<PerfilInexistenteException>(leitura->erro));
        else if (falha == "superada")
            // A newer sign-in owns the screen now: nothing to show for this read.
            QVERIFY(eh<RespostaSuperadaException>(leitura->erro));
        else
            QCOMPARE(mensagemDe(leitura->erro), mensagem);
        QCOMPARE(renovacao.chamadas, 1);
        // Only a renewal that delivers a session leads to a second request. When that is refused
        // as well, the read ends there: one renewal per read, so it cannot go round in a loop.
        QCOMPARE(m_jf.servidor().pedidos().size(), falha == "recusada" ? 2 : 1);
    }

    void linhas401NoLote_data()
    {
        QTest::addColumn<QString>("renovacao");
        QTest::addColumn<int>("diretas");
        QTest::addColumn<QString>("mensagem");
        // The batch succeeds as an exchange, but each of its lines says 401. After the renewal all
        // three are read directly, not queued again, and so the number of batches stays at 1. If
        // the backend has ended the session, nothing is repeated.
        QTest::newRow("nova sessao aceita") << "aceita" << 3 << QString();
        QTest::newRow("nova sessao recusada") << "recusada" << 3 << QStringLiteral("Falha ao carregar o catálogo (401).");
        QTest::newRow("backend saiu da conta") << "saiu" << 0 << QStringLiteral("Sessão expirada. Entre novamente.");
    }
    void linhas401NoLote()
    {
        QFETCH(QString, renovacao);
        QFETCH(int, diretas);
        QFETCH(QString, mensagem);
        RenovacaoFalsa renovar;
        JellyfinClient::definirRenovacao(renovar.funcao());
        if (renovacao == "saiu")
            renovar.resposta.falhar(std::make_exception_ptr(TelvioApiException::sessaoExpirada()));
        else
            renovar.resposta.cumprir(sessao(renovacao == "aceita" ? QStringLiteral("novo") : QStringLiteral("revogado")));
        m_jf.revogarTodos();
        m_jf.aceitarToken(QStringLiteral("novo"));

        ClienteExposto cliente(sessao());
        QList<EmCurso<QJsonValue>> leituras;
        for (int i = 0; i < 3; ++i)
            leituras.append(deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[i]))));
        for (const auto& leitura : leituras) {
            QTRY_VERIFY(leitura->fim);
            if (mensagem.isNull())
                QVERIFY(leitura->valor);
            else
                QCOMPARE(mensagemDe(leitura->erro), mensagem);
        }
        // Three refused lines share a single renewal, as simultaneous direct reads do.
        QCOMPARE(renovar.chamadas, 1);
        QCOMPARE(m_jf.lotes().size(), 1);
        QCOMPARE(m_jf.leiturasDiretas().size(), diretas);
    }

    void postSempreCompletaEmAte30s()
    {
        testes::RelogioManual relogio;
        ClienteExposto cliente(sessao());
        concluir(cliente.post(QStringLiteral("/Sessions/Playing"), net::CamposJson{{QStringLiteral("ItemId"), m_filmes[0]}, {QStringLiteral("CanSeek"), true}}));
        const PedidoRecebido enviado = m_jf.servidor().pedidos().last();
        QCOMPARE(enviado.metodo, QByteArray("POST"));
        QCOMPARE(enviado.cabecalho("Content-Type"), QByteArray("application/json"));
        QVERIFY(enviado.cabecalho("Authorization").startsWith("MediaBrowser Client=\"TelvioApp\""));
        QCOMPARE(QJsonDocument::fromJson(enviado.corpo).object().value("ItemId").toString(), m_filmes[0]);

        // A server that takes the post and never answers.
        m_jf.servidor().interceptar([](const PedidoRecebido&) -> std::optional<RespostaFalsa> {
            RespostaFalsa r;
            r.semResposta = true;
            return r;
        });
        // A playback post gives up after 30 s and still ends without an error, so the caller has
        // nothing to catch.
        auto parado = deixarCorrer(cliente.post(QStringLiteral("/Sessions/Playing/Progress"), {}));
        QTRY_COMPARE(m_jf.servidor().pedidos().size(), 2);
        relogio.avancar(29999ms);
        QVERIFY(!parado->fim);
        relogio.avancar(1ms);
        QTRY_VERIFY(parado->fim);
        QVERIFY(!parado->erro);

        // The same silence on a write through escrever does reach the caller as a timeout: here
        // the caller must know that the change may not have been made.
        auto escrita = deixarCorrer(cliente.escrever("POST", m_jf.url().toString() + "/UserFavoriteItems/" + m_filmes[0]));
        QTRY_COMPARE(m_jf.servidor().pedidos().size(), 3);
        relogio.avancar(30s);
        QTRY_VERIFY(escrita->fim);
        QVERIFY(eh<net::TempoEsgotado>(escrita->erro));
    }

    void postSemServidor()
    {
        // Listening and closing at once gives a port number on which nothing answers any more, so
        // the connection is refused.
        QTcpServer fechado;
        QVERIFY(fechado.listen(QHostAddress::LocalHost));
        const quint16 porta = fechado.serverPort();
        fechado.close();
        ClienteExposto cliente(MediaSession{QStringLiteral("http://127.0.0.1:%1").arg(porta), QStringLiteral("u"), QStringLiteral("t")});
        // concluir would throw if the task failed, so getting past this line is the check. A read
        // from the same address does throw.
        concluir(cliente.post(QStringLiteral("/Sessions/Playing/Stopped"), {}));
        QVERIFY_THROWS_EXCEPTION(net::ErroRede, concluir(cliente.getDireto(QStringLiteral("/Items/x"))));
    }

    void leituraTerminaDepoisDoCliente()
    {
        testes::RelogioManual relogio;
        EmCurso<QJsonValue> emLote;
        EmCurso<QJsonValue> direta;
        {
            // The client is destroyed while one read is still queued and the other is under way.
            // Both must hold what they need themselves, as the clock moves only after the client
            // is gone.
            ClienteExposto cliente(sessao());
            emLote = deixarCorrer(cliente.getRaw(u + "/Views"));
            direta = deixarCorrer(cliente.getDireto(u + "/Items/" + m_filmes[0]));
        }
        relogio.avancar(40ms);
        QTRY_VERIFY(emLote->fim && direta->fim);
        QVERIFY(emLote->valor && direta->valor);
    }

    // The clock a queue waits on goes before the queue leaves: its read ends
    // as every wait on that clock does, and the next read is queued and sent
    // on the clock in use, not left behind the old clock's dead alarm.
    void filaTerminaComORelogio()
    {
        ClienteExposto cliente(sessao());
        EmCurso<QJsonValue> antes;
        {
            // Destroyed at the end of this block, before the 40 ms are up and with the read still
            // in the queue.
            testes::RelogioManual relogio;
            antes = deixarCorrer(cliente.getRaw(u + "/Views"));
        }
        QTRY_VERIFY(antes->fim);
        QVERIFY(eh<ObjetoEncerrado>(antes->erro));
        testes::RelogioManual outro;
        auto depois = deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[1])));
        flushLote(outro, 1);
        QTRY_VERIFY(depois->fim);
        QVERIFY(depois->valor);
        QCOMPARE(primeiroId(*depois->valor), m_filmes[1]);
        // One entry only: the read that ended with the old clock is not sent along with the new
        // one.
        QCOMPARE(m_jf.lotes().first().size(), 1);
    }

    void decodificacaoGrandeVaiParaOutraThread_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<bool>("naHora");
        // Length in characters decides: 24,575 is decoded on the spot, 24,576 already goes to a
        // worker.
        QTest::newRow("24575") << 24575 << true;
        QTest::newRow("24576") << 24576 << false;
    }
    void decodificacaoGrandeVaiParaOutraThread()
    {
        QFETCH(int, tamanho);
        QFETCH(bool, naHora);
        // The frame takes 8 characters, so a text of 24,576 holds a run of 24,568 letters.
        const QString moldura = QStringLiteral(R"({"a":""})");
        const QString texto = QStringLiteral(R"({"a":")") + QString(tamanho - moldura.size(), QLatin1Char('x'))
            + QStringLiteral(R"("})");
        QCOMPARE(texto.size(), tamanho);
        // Every worker of the pool held until the check: a handed-over decode
        // cannot finish first, however fast, and so cannot look synchronous.
        QThreadPool& pool = *QThreadPool::globalInstance();
        // Shared: a holder the pool starts late still finds its semaphore.
        const auto soltar = std::make_shared<QSemaphore>();
        const int trabalhadores = pool.maxThreadCount();
        for (int i = 0; i < trabalhadores; ++i)
            pool.start([soltar] { soltar->acquire(); });
        auto tarefa = decodificarJson(texto);
        // Decoded at once on this thread, or handed to a worker and awaited.
        const bool pronta = tarefa.isReady();
        // Released before the comparison, because a failed QCOMPARE returns at once and would
        // leave the workers of the pool blocked.
        soltar->release(trabalhadores);
        QCOMPARE(pronta, naHora);
        const QJsonValue valor = concluir(std::move(tarefa));
        QCOMPARE(valor.toObject().value("a").toString().size(), tamanho - moldura.size());

        // The closing brace is replaced by a comma, which keeps the length, so broken text is
        // tried on the same side of the limit as the good one.
        QString quebrado = texto;
        quebrado.chop(1);
        quebrado.append(QLatin1Char(','));
        QVERIFY_THROWS_EXCEPTION(JsonInvalido, concluir(decodificarJson(quebrado)));
    }

    void sessaoQueQuebraOCabecalho_data()
    {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        // The token is written between quotes in the Authorization header. A quote inside it would
        // end the field early and add a second Token; a line break, as in the next rows, could
        // start a header of its own.
        QTest::newRow("aspas no token") << "accessToken" << "abc\", Token=\"outro";
        QTest::newRow("quebra de linha no token") << "accessToken" << "abc\r\nX-Outro: 1";
        QTest::newRow("quebra de linha no usuario") << "userId" << "abc\ndef";
        QTest::newRow("retorno no endereco") << "serverUrl" << "http://a\r";
    }
    void sessaoQueQuebraOCabecalho()
    {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QJsonObject json{{"serverUrl", "http://127.0.0.1:8096"}, {"userId", "u"}, {"accessToken", "t"}};
        // The unchanged session must be accepted first, so that the exception below can only come
        // from the one field replaced.
        QVERIFY(MediaSession::fromJson(json).accessToken == QStringLiteral("t"));
        json.insert(campo, valor);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, MediaSession::fromJson(json));
    }

    void loteQueGotejaUmaLinhaNaoSegura()
    {
        // A server that answers the batch with one line's bytes, a few at a
        // time, and never ends the line.
        testes::RelogioManual relogio;
        QTcpServer servidor;
        QVERIFY(servidor.listen(QHostAddress::LocalHost));
        QList<QTcpSocket*> conexoes;
        connect(&servidor, &QTcpServer::newConnection, this, [&] {
            while (QTcpSocket* s = servidor.nextPendingConnection())
                conexoes.append(s);
        });
        // peek leaves the bytes in the socket, so each poll sees the request from its beginning. A
        // connection that has not come yet reads as empty.
        const auto recebido = [&](int i) { return conexoes.size() > i ? conexoes[i]->peek(1 << 16) : QByteArray(); };
        ClienteExposto cliente(MediaSession{QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort()),
                                            JellyfinFalso::usuarioPadrao(), JellyfinFalso::tokenPadrao()});
        // The caller allows 600 s, far more than the test lets pass, so that what ends the
        // exchange is its own limit and not the caller's.
        auto leitura = deixarCorrer(cliente.getRaw(u + "/Items", doItem(m_filmes[0]), 600s));
        relogio.avancar(40ms);
        QTRY_VERIFY(recebido(0).startsWith("POST /telvio/lote") && recebido(0).contains("\"pedidos\""));
        QTcpSocket* lote = conexoes[0];
        lote->write("HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\nTransfer-Encoding: chunked\r\n\r\n");
        // Each piece is seen by the client before the clock moves on.
        QPointer<QNetworkReply> resposta;
        // The pointer turns null when the reply is deleted, and the loop below takes that as the
        // client having given up.
        QTRY_VERIFY((resposta = respostaPara(QStringLiteral("/telvio/lote"))));
        int pedacosVistos = 0;
        connect(resposta, &QNetworkReply::readyRead, this, [&] { ++pedacosVistos; });
        const QByteArray linha = R"({"id":"0","status":200,"body":{"Items":[],"TotalRecordCount":0}})";
        for (int i = 0; i < 10; ++i) {
            // A chunk of one byte, its size first as chunked encoding wants it. Ten of them cover
            // only the first ten characters, so the line never ends.
            lote->write("1\r\n" + linha.mid(i, 1) + "\r\n");
            // (Once the client has given up, nothing more is read.)
            QTRY_VERIFY(pedacosVistos == i + 1 || !resposta || resposta->isFinished());
            // A byte arrives every 10 s, well within the 60 s of silence allowed. If each byte
            // counted as progress, the exchange would stay open; only a finished line may renew
            // its time.
            relogio.avancar(10s);
        }
        // 100 s of bytes without a line: the exchange is given up and the
        // read goes to the server directly.
        QTRY_VERIFY(recebido(1).startsWith("GET /Users/"));
        // This server does not answer the direct read either, so the caller is still waiting, well
        // inside its own 600 s.
        QVERIFY(!leitura->fim);
    }

    void downloadsNaoOcupamAsConexoesDoCatalogo()
    {
        // Qt opens six connections to one host; seven transfers that stall
        // mid-body would hold all of them if they shared the catalogue's.
        QTemporaryDir pasta;
        auto& downloads = m_downloads;
        // Each transfer gets 64 of its 256 KiB and then stalls with the connection open.
        downloads.falhas.enviarSo = 64 * 1024;
        downloads.falhas.fim = RespostaFalsa::Fim::Parar;
        auto& dm = DownloadManager::instance();
        dm.redefinir();
        dm.usarPasta(pasta.path());
        // Replaces the free-space probe with one that knows nothing, so the outcome does not
        // depend on the disk of the machine running the test.
        dm.usarEspacoLivre([](QString) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
        QList<EmCurso<void>> baixando;
        for (int i = 0; i < 7; ++i) {
            const QString id = QStringLiteral("parado%1").arg(i);
            downloads.servirDados(id, QByteArray(256 * 1024, 'v'));
            JfItem item;
            item.id = id;
            item.name = id;
            item.type = QStringLiteral("Movie");
            baixando.append(deixarCorrer(dm.download(sessao(), item, QUrl())));
        }
        // The last download has to reach the server, and each file has to hold some bytes, before
        // the catalogue is tried. Earlier, the transfers might not yet be holding their
        // connections.
        QTRY_COMPARE(m_jf.servidor().pedidosPara(QStringLiteral("/Items/parado6/Download")).size(), 1);
        for (int i = 0; i < 7; ++i)
            QTRY_VERIFY(QFileInfo(QDir(pasta.path()).filePath(QStringLiteral("parado%1.bin").arg(i))).size() > 0);

        ClienteExposto cliente(sessao());
        // Each within its own limit, with room for the test to see it fail.
        const QJsonValue lido = concluir(cliente.getDireto(u + QStringLiteral("/Items"), doItem(m_filmes[0])), 20000);
        QCOMPARE(primeiroId(lido), m_filmes[0]);
        concluir(cliente.reportProgress(m_filmes[0], m_filmes[0], QStringLiteral("s1"), 5s, false), 20000);
        QCOMPARE(m_jf.relatos(QStringLiteral("/Sessions/Playing/Progress")).size(), 1);

        // Still unfinished, so the read and the report above were answered while the transfers
        // were stalled, not after they had made room.
        for (const auto& d : baixando)
            QVERIFY(!d->fim);
        // Ends the stalled transfers. Their tasks are waited for here, before the temporary folder
        // they write to is removed at the end of the test.
        dm.redefinir();
        for (const auto& d : baixando)
            QTRY_VERIFY(d->fim);
    }
};

TELVIO_TESTE(QCoreApplication, TstJellyfinClient)
#include "tst_jellyfinclient.moc"
