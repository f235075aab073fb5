/*
 * Runs the HTTP layer against a fake server owned by the test class: encoding of queries and
 * paths, redirects, time and size limits, dropped connections, streamed bodies, cancellation and
 * charset decoding. A test registers a route whose lambda builds the reply, then sends a request
 * through concluir, or through acompanhar when it has to act while the request waits. The server
 * is started once, and its request log is cleared before each test so that counts start at zero.
 * Tests of waiting time move a RelogioManual forward instead of sleeping.
 */
#include "support/ProgramaDeTestes.h"
#include "core/net/Http.h"
#include "fakes/ServidorFalso.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/RelogioManual.h"

#include <QBuffer>
#include <QTest>
#include <optional>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;
using testes::concluir;

namespace {

// The path is resolved against the server's address, so an empty one gives that address itself,
// which segmentoNaoMudaOCaminho then completes on its own.
net::Pedido pedidoPara(const fakes::ServidorFalso& servidor, const QString& caminho)
{
    net::Pedido pedido;
    pedido.url = servidor.url().resolved(QUrl(caminho));
    return pedido;
}

// A reply of `tamanho` bytes: announced by Content-Length with only a few
// bytes sent and the rest never coming, or sent chunked without a length.
RespostaFalsa respostaDe(const QString& forma, qint64 tamanho)
{
    RespostaFalsa r;
    r.cabecalhos.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    if (forma == QLatin1String("anunciada")) {
        // Shared ownership keeps the buffer alive after this function returns, while the server is
        // still reading from it.
        auto inicio = std::make_shared<QBuffer>();
        inicio->setData(QByteArray("{\"Items\":[      "));
        inicio->open(QIODevice::ReadOnly);
        r.fonte = inicio;
        r.tamanhoAnunciado = tamanho;
        r.fim = RespostaFalsa::Fim::Parar;
    } else {
        // Spaces are enough, since these tests look at the size and never parse the body. An odd
        // size splits unevenly: 5 bytes go out as 2 and 3.
        const QByteArray corpo(tamanho, ' ');
        r.pedacos = {{corpo.left(tamanho / 2), 0}, {corpo.mid(tamanho / 2), 0}};
    }
    return r;
}

} // namespace

class TstHttp : public QObject {
    Q_OBJECT
    fakes::ServidorFalso m_servidor;

private slots:
    void initTestCase() { QVERIFY(m_servidor.iniciar()); }
    void init() { m_servidor.limparPedidos(); }

    void consultaChegaComoDigitada_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("mais") << QStringLiteral("C++ & co");
        QTest::newRow("igual e interrogacao") << QStringLiteral("a=b?c#d");
        QTest::newRow("acentos") << QStringLiteral("Ação ção");
        // The text already holds "%25". It has to arrive unchanged, so its percent sign must
        // itself be encoded; left alone it would arrive as "100% real".
        QTest::newRow("percentual") << QStringLiteral("100%25 real");
        QTest::newRow("barra") << QStringLiteral("a/b\\c");
    }
    void consultaChegaComoDigitada()
    {
        QFETCH(QString, valor);
        m_servidor.rota("GET", QStringLiteral("/busca"), [](const PedidoRecebido&) { return RespostaFalsa::vazia(204); });
        auto pedido = pedidoPara(m_servidor, QStringLiteral("/busca"));
        pedido.url = net::comConsulta(pedido.url, {{QStringLiteral("searchTerm"), valor}, {QStringLiteral("Limit"), QStringLiteral("5")}});
        concluir(net::enviar(pedido));
        const auto recebido = m_servidor.pedidos().last();
        // Exactly two parameters: an ampersand left bare in the value, as in "C++ & co", would
        // have split it and raised the count.
        QCOMPARE(recebido.consulta.size(), 2);
        QCOMPARE(recebido.parametro(QStringLiteral("searchTerm")), valor);
        QCOMPARE(recebido.parametro(QStringLiteral("Limit")), QStringLiteral("5"));
    }

    void segmentoNaoMudaOCaminho()
    {
        m_servidor.rota("GET", QStringLiteral("/Items/([^/]+)"), [](const PedidoRecebido& p) {
            return RespostaFalsa::texto(p.capturas.value(0).toUtf8());
        });
        auto pedido = pedidoPara(m_servidor, QString());
        // The segment is already percent-encoded, and StrictMode keeps it that way. The default
        // mode takes a percent sign as plain text and would send "%252F" for a slash.
        pedido.url.setPath(QStringLiteral("/Items/") + net::segmento(QStringLiteral("../a/b?x")), QUrl::StrictMode);
        const auto resposta = concluir(net::enviar(pedido));
        QCOMPARE(resposta.status, 200);
        // With its slashes encoded, "../a/b?x" stays one segment: nothing climbs a level and no
        // query begins.
        QCOMPARE(m_servidor.pedidos().last().caminhoBruto, QByteArray("/Items/..%2Fa%2Fb%3Fx"));
    }

    void statusEAResposta()
    {
        m_servidor.rota("POST", QStringLiteral("/eco"), [](const PedidoRecebido& p) {
            // A status such as 409 comes back as an ordinary reply with its body, not as an
            // exception.
            auto r = RespostaFalsa::json(p.corpo, 409);
            r.cabecalhos.append({"X-Eco", p.cabecalho("X-Teste")});
            return r;
        });
        auto pedido = pedidoPara(m_servidor, QStringLiteral("/eco"));
        pedido.metodo = "POST";
        pedido.corpo = R"({"nome":"Ana"})";
        pedido.cabecalhos = {{"Content-Type", "application/json"}, {"X-Teste", "1"}};
        const auto resposta = concluir(net::enviar(pedido));
        QCOMPARE(resposta.status, 409);
        QCOMPARE(resposta.corpo, QByteArray(R"({"nome":"Ana"})"));
        // The server sent "X-Eco"; header names are looked up without regard to case.
        QCOMPARE(resposta.cabecalho("x-eco"), QByteArray("1"));
    }

    void redirecionamentoNaoESeguido()
    {
        m_servidor.rota("GET", QStringLiteral("/antigo"), [](const PedidoRecebido&) {
            auto r = RespostaFalsa::vazia(302);
            r.cabecalhos.append(qMakePair(QByteArray("Location"), QByteArray("/novo")));
            return r;
        });
        m_servidor.rota("GET", QStringLiteral("/novo"), [](const PedidoRecebido&) { return RespostaFalsa::texto("novo"); });
        auto pedido = pedidoPara(m_servidor, QStringLiteral("/antigo"));
        pedido.cabecalhos = {{"Authorization", "Bearer segredo"}};
        const auto resposta = concluir(net::enviar(pedido));
        // The caller gets the 302 itself, and /novo must not see a single request. Following it
        // unasked would take a request that carries a bearer token to an address chosen by the
        // reply.
        QCOMPARE(resposta.status, 302);
        QCOMPARE(m_servidor.pedidosPara(QStringLiteral("/novo")).size(), 0);

        // Following is a choice made per request: the same one, allowed to follow, ends at /novo
        // with 200.
        pedido.seguirRedirecionamentos = true;
        QCOMPARE(concluir(net::enviar(pedido)).status, 200);
    }

    void tempoEsgotadoNoRelogioInjetado()
    {
        // Created before the request, so that the request's 15 s limit is counted on this clock.
        testes::RelogioManual relogio;
        m_servidor.rota("GET", QStringLiteral("/lento"), [](const PedidoRecebido&) {
            RespostaFalsa r;
            r.semResposta = true;
            return r;
        });
        auto pedido = pedidoPara(m_servidor, QStringLiteral("/lento"));
        pedido.limite = 15s;
        const auto andamento = testes::acompanhar(net::enviar(pedido));
        // The clock may move only once the server holds the request; before that, the test could
        // time out a request that was never sent.
        QTRY_COMPARE(m_servidor.pedidosPara(QStringLiteral("/lento")).size(), 1);
        // 14,999 ms is still inside the limit, and the single millisecond below reaches it.
        relogio.avancar(14999ms);
        QVERIFY(!andamento->fim);
        relogio.avancar(1ms);
        QTRY_VERIFY(andamento->fim);
        QCOMPARE(testes::classificar(andamento->erro), QStringLiteral("tempo"));
    }

    void conexaoCortadaEErroDeRede_data()
    {
        QTest::addColumn<bool>("antes");
        QTest::newRow("antes da resposta") << true;
        QTest::newRow("no meio do corpo") << false;
    }
    void conexaoCortadaEErroDeRede()
    {
        QFETCH(bool, antes);
        // The flag is captured by value because the route stays with the server after this
        // function has returned.
        m_servidor.rota("GET", QStringLiteral("/cortado"), [antes](const PedidoRecebido&) {
            auto r = RespostaFalsa::json(R"({"parcial":)");
            r.cortarAntes = antes;
            r.fim = RespostaFalsa::Fim::Cortar;
            return r;
        });
        QVERIFY_THROWS_EXCEPTION(net::ErroRede, concluir(net::enviar(pedidoPara(m_servidor, QStringLiteral("/cortado")))));
    }

    // A body over its limit fails as a broken reply, by its announced length
    // before the body comes, or by the bytes of a body without one.
    void respostaAlemDoLimite_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<qint64>("tamanho");
        QTest::addColumn<qint64>("limite");
        QTest::addColumn<QString>("esperado");
        const qint64 json = net::kLimiteJson;
        const qint64 imagem = net::kLimiteImagem;
        // One byte over the limit fails, and a body of exactly the limit, two rows down, passes.
        QTest::newRow("JSON announced over its limit") << "anunciada" << json + 1 << json << "formato";
        QTest::newRow("JSON chunked over its limit") << "pedacos" << json + 1 << json << "formato";
        QTest::newRow("JSON chunked at its limit") << "pedacos" << json << json << "ok";
        // The size that failed as JSON passes here, though the reply still calls itself
        // application/json: the limit belongs to the request, not to the type of the reply.
        QTest::newRow("picture over the JSON limit") << "pedacos" << json + 1 << imagem << "ok";
        QTest::newRow("picture announced over its limit") << "anunciada" << imagem + 1 << imagem << "formato";
    }
    void respostaAlemDoLimite()
    {
        QFETCH(QString, forma);
        QFETCH(qint64, tamanho);
        QFETCH(qint64, limite);
        QFETCH(QString, esperado);
        // A path of its own per row: the first route that matches answers.
        static int linha = 0;
        const QString caminho = QStringLiteral("/grande/%1").arg(++linha);
        m_servidor.rota("GET", caminho, [forma, tamanho](const PedidoRecebido&) { return respostaDe(forma, tamanho); });
        auto pedido = pedidoPara(m_servidor, caminho);
        // Two separate limits: limiteCorpo is in bytes, limite is a time.
        pedido.limiteCorpo = limite;
        pedido.limite = 20s;
        std::optional<net::Resposta> resposta;
        // The lambda takes what it needs as parameters, since those are kept in the coroutine's
        // own frame; captures would live only as long as the lambda object. The reply comes out
        // through the reference and stays empty when the request fails.
        const QString desfecho = testes::desfecho([](net::Pedido p, std::optional<net::Resposta>& r) -> QCoro::Task<void> {
            r = co_await net::enviar(std::move(p));
        }(pedido, resposta));
        QCOMPARE(desfecho, esperado);
        if (resposta)
            QCOMPARE(resposta->corpo.size(), tamanho);
    }

    void fluxoEntregaCadaPedacoAoChegar()
    {
        m_servidor.rota("POST", QStringLiteral("/lote"), [](const PedidoRecebido&) {
            RespostaFalsa r;
            r.cabecalhos.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-ndjson")));
            r.pedacos = {{"primeira\n", 0}, {"segunda\n", 0}};
            r.fim = RespostaFalsa::Fim::Parar;   // the rest never comes
            return r;
        });
        auto pedido = pedidoPara(m_servidor, QStringLiteral("/lote"));
        pedido.metodo = "POST";
        // Opening ends once the status is known, with the body still coming. The 60 s is the
        // longest silence allowed between pieces, not a limit on the whole stream.
        auto fluxo = concluir(net::abrirFluxo(pedido, 60s));
        QCOMPARE(fluxo->status(), 200);
        QByteArray lido;
        // The network may join or split what the server wrote, so the loop collects until the
        // second line is there and compares the whole, not the single pieces.
        while (!lido.contains("segunda\n")) {
            const auto pedaco = concluir(fluxo->proximoPedaco());
            QVERIFY(pedaco.has_value());
            lido += *pedaco;
        }
        QCOMPARE(lido, QByteArray("primeira\nsegunda\n"));
    }

    void fluxoParadoEsgotaAposOcio()
    {
        testes::RelogioManual relogio;
        m_servidor.rota("GET", QStringLiteral("/parado"), [](const PedidoRecebido&) {
            RespostaFalsa r;
            r.pedacos = {{"inicio", 0}, {"", 0}};
            r.fim = RespostaFalsa::Fim::Parar;
            return r;
        });
        auto fluxo = concluir(net::abrirFluxo(pedidoPara(m_servidor, QStringLiteral("/parado")), 60s));
        // Taking the first piece leaves the next read with nothing to deliver, so what follows
        // measures pure silence: 59 s is tolerated, the 60th second ends it.
        QCOMPARE(concluir(fluxo->proximoPedaco()).value_or(QByteArray()), QByteArray("inicio"));
        const auto andamento = testes::acompanhar(fluxo->proximoPedaco());
        relogio.avancar(59s);
        QVERIFY(!andamento->fim);
        relogio.avancar(1s);
        QTRY_VERIFY(andamento->fim);
        QCOMPARE(testes::classificar(andamento->erro), QStringLiteral("tempo"));
    }

    void cancelamentoInterrompeEmQualquerEtapa()
    {
        m_servidor.rota("GET", QStringLiteral("/espera"), [](const PedidoRecebido&) {
            RespostaFalsa r;
            r.semResposta = true;
            return r;
        });
        auto pedido = pedidoPara(m_servidor, QStringLiteral("/espera"));
        // Shared, so that the test can still cancel after a copy of the request has gone into the
        // call.
        pedido.cancelamento = std::make_shared<net::Cancelamento>();
        const auto andamento = testes::acompanhar(net::abrirFluxo(pedido, 60s));
        // Cancelling only after the server has the request makes sure that a wait in progress is
        // interrupted.
        QTRY_COMPARE(m_servidor.pedidosPara(QStringLiteral("/espera")).size(), 1);
        pedido.cancelamento->cancelar();
        QTRY_VERIFY(andamento->fim);
        // A cancelled request ends as a network error, not as a timeout.
        QCOMPARE(testes::classificar(andamento->erro), QStringLiteral("rede"));

        // Already cancelled before it starts: nothing is waited for.
        QVERIFY_THROWS_EXCEPTION(net::ErroRede, concluir(net::enviar(pedido)));
    }

    void conjuntoDeCaracteres_data()
    {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("texto");
        const QByteArray utf8 = QStringLiteral("ação").toUtf8();
        QTest::newRow("json sem charset: utf-8") << QByteArray("application/json") << utf8 << QStringLiteral("ação");
        // Without a charset only JSON is taken as UTF-8. Here each byte becomes one character, so
        // the 6 bytes of "ação" give 6 characters, not 4.
        QTest::newRow("texto sem charset: latin-1") << QByteArray("text/plain") << utf8 << QString::fromLatin1(utf8);
        QTest::newRow("sem tipo: latin-1") << QByteArray() << QByteArray("\xe7") << QStringLiteral("ç");
        QTest::newRow("charset nomeado") << QByteArray("text/html; charset=UTF-8") << utf8 << QStringLiteral("ação");
        QTest::newRow("charset entre aspas") << QByteArray("application/json; charset=\"iso-8859-1\"") << QByteArray("\xe7") << QStringLiteral("ç");
        // A charset name that is not known falls back to latin-1 instead of failing.
        QTest::newRow("charset desconhecido: latin-1") << QByteArray("text/plain; charset=x-nada") << QByteArray("\xe7") << QStringLiteral("ç");
    }
    void conjuntoDeCaracteres()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, texto);
        QCOMPARE(net::decodificarCorpo(tipo, corpo), texto);
    }

    void utf8QuebradoEErroDeFormato()
    {
        // The byte 0xff never occurs in UTF-8. JSON that breaks the encoding fails as a whole,
        // instead of passing with replacement characters in it.
        QVERIFY_THROWS_EXCEPTION(net::ErroFormato, net::decodificarCorpo("application/json", QByteArray("\xff\xfe{")));
    }
};

TELVIO_TESTE(QCoreApplication, TstHttp)
#include "tst_http.moc"
