/*
 * Runs the coroutine helpers against a clock moved by hand and a fake HTTP server, and checks how
 * their waits end. Tests that measure time build a RelogioManual before they start a coroutine,
 * then advance it, so ten seconds pass at once. Errors that no caller awaits travel from
 * semEsperar to a hook; init points that hook at m_relatados, and cleanup removes it before the
 * next test. The small coroutines at the top are the loads, waits and queue users that the tests
 * start.
 */
#include "support/ProgramaDeTestes.h"
#include "core/async/Despertador.h"
#include "core/async/FilaOrdenada.h"
#include "core/async/Guarda.h"
#include "core/async/Promessa.h"
#include "core/async/Relogio.h"
#include "core/async/SemEsperar.h"
#include "core/net/Http.h"
#include "fakes/ServidorFalso.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/RelogioManual.h"
#include "support/Continua.h"

#include <QPointer>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;
using testes::concluir;

namespace {

// A state object whose load outlives it: it awaits a request the fake holds.
class EstadoDeTela : public QObject {
    Q_OBJECT
public:
    QString titulo;
    bool concluiu = false;

    QCoro::Task<void> carregar(QUrl url)
    {
        // The guard is taken before the first suspension, while this object surely exists. It
        // lives in the coroutine frame, so it can still be asked after the object has been
        // deleted.
        auto vivo = guardar(this);
        net::Pedido pedido;
        pedido.url = url;
        const auto resposta = co_await net::enviar(pedido);
        // Must stand between the co_await and the first use of a member: when the object has gone
        // the coroutine ends here, and titulo and concluiu are not written.
        vivo.exigir();
        titulo = resposta.texto();
        concluiu = true;
    }
};

// texto is taken by value because the frame outlives the call: a reference to the caller's
// temporary would be dead when the throw comes.
QCoro::Task<void> falharDepois(std::chrono::milliseconds espera, std::string texto)
{
    co_await esperar(espera);
    throw std::runtime_error(texto);
}

QCoro::Task<int> valorDepois(std::chrono::milliseconds espera, int valor)
{
    co_await esperar(espera);
    co_return valor;
}

// The waits that measure time on the process clock, by name.
QCoro::Task<void> esperaNoRelogio(QString tipo)
{
    if (tipo == QLatin1String("esperar")) {
        co_await esperar(10s);
    } else if (tipo == QLatin1String("despertador")) {
        Despertador despertador(10s);
        while (!despertador.expirou())
            co_await despertador.esperar();
    } else {
        // Nobody fulfils this promise, so the wait can end by its 10 s limit or by the clock going
        // away.
        Promessa<int> nunca;
        co_await nunca.resultado(10s);
    }
}

QCoro::Task<void> anotarEmOrdem(FilaOrdenada& fila, std::vector<int>& ordem, int id, std::chrono::milliseconds duracao)
{
    // The turn stays in a local up to the closing brace, so the wait and the push_back both happen
    // inside it.
    auto vez = co_await fila.entrar();
    co_await esperar(duracao);
    ordem.push_back(id);
}

} // namespace

class TstAsync : public QObject {
    Q_OBJECT
    std::vector<std::string> m_relatados;

private slots:
    void init()
    {
        m_relatados.clear();
        definirGanchoErroAssincrono([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& erro) {
                m_relatados.emplace_back(erro.what());
            }
        });
    }
    void cleanup() { definirGanchoErroAssincrono({}); }

    void erroSemDonoVaiParaOGancho()
    {
        testes::RelogioManual relogio;
        semEsperar(falharDepois(10s, "falhou tarde"));
        // Completes at 5 s with a value nobody takes; that must not count as an error, so the
        // final count stays at 1.
        semEsperar(valorDepois(5s, 7));
        QVERIFY(m_relatados.empty());
        relogio.avancar(10s);
        QCOMPARE(m_relatados.size(), size_t(1));
        QCOMPARE(m_relatados.front(), std::string("falhou tarde"));
    }

    void erroSincronoTambemEPego()
    {
        // The unreachable co_return makes this lambda a coroutine. Without it the throw would
        // leave the lambda as a plain call, before semEsperar had anything to run.
        semEsperar([]() -> QCoro::Task<void> {
            throw std::logic_error("antes de esperar");
            co_return;
        }());
        QCOMPARE(m_relatados.size(), size_t(1));
    }

    void ganchoQueFalhaNaoVoltaAoGancho()
    {
        int chamadas = 0;
        // Replaces the hook from init with one that fails in two ways, by reporting from inside
        // and by throwing. Neither may call it again, so chamadas stays at 1.
        definirGanchoErroAssincrono([&](std::exception_ptr) {
            ++chamadas;
            // Reporting fails and raises again inside the hook.
            relatarErroAssincrono(std::make_exception_ptr(std::runtime_error("relatorio falhou")));
            throw std::runtime_error("o gancho falhou");
        });
        semEsperar([]() -> QCoro::Task<void> {
            throw std::runtime_error("original");
            co_return;
        }());
        QCOMPARE(chamadas, 1);
        // The program goes on: a later error is reported again.
        semEsperar([]() -> QCoro::Task<void> {
            throw std::runtime_error("seguinte");
            co_return;
        }());
        QCOMPARE(chamadas, 2);
    }

    void objetoFechadoDuranteOPedido()
    {
        fakes::ServidorFalso servidor;
        QVERIFY(servidor.iniciar());
        auto resposta = fakes::RespostaFalsa::texto("Filme");
        // The delay leaves time to delete the object after the server has the request and before
        // the reply; the 500 ms watch below then covers the reply.
        resposta.atrasoMs = 300;
        servidor.rota("GET", QStringLiteral("/item"), [resposta](const fakes::PedidoRecebido&) { return resposta; });

        auto* estado = new EstadoDeTela;
        QPointer<EstadoDeTela> observado(estado);
        semEsperar(estado->carregar(servidor.url().resolved(QUrl(QStringLiteral("/item")))));
        QTRY_COMPARE(servidor.pedidos().size(), 1);
        delete estado;
        // The reply arrives after the object is gone, within the moment given
        // here; under AddressSanitizer any touch of the dead object aborts the test.
        QVERIFY(observado.isNull());
        QVERIFY2(testes::continua([&] { return m_relatados.empty(); }, 500ms), "a closed screen is not an error to report");
    }

    void objetoVivoRecebeAResposta()
    {
        fakes::ServidorFalso servidor;
        QVERIFY(servidor.iniciar());
        servidor.rota("GET", QStringLiteral("/item"), [](const fakes::PedidoRecebido&) {
            return fakes::RespostaFalsa::texto("Filme");
        });
        EstadoDeTela estado;
        concluir(estado.carregar(servidor.url().resolved(QUrl(QStringLiteral("/item")))));
        QCOMPARE(estado.titulo, QStringLiteral("Filme"));
    }

    void filaMantemAOrdemPedida()
    {
        testes::RelogioManual relogio;
        FilaOrdenada fila;
        std::vector<int> ordem;
        // The first turn is the slowest; the later ones must still wait for it.
        semEsperar(anotarEmOrdem(fila, ordem, 1, 3s));
        semEsperar(anotarEmOrdem(fila, ordem, 2, 1s));
        // Outside the queue this one would finish first. In turn they finish at 3 s, 4 s and 4 s,
        // within the 10 s advanced.
        semEsperar(anotarEmOrdem(fila, ordem, 3, 0ms));
        relogio.avancar(10s);
        QCOMPARE(ordem, (std::vector<int>{1, 2, 3}));
    }

    void relogioManualDisparaNaOrdemDosPrazos()
    {
        testes::RelogioManual relogio;
        std::vector<int> disparos;
        auto repetido = relogio.criarAlarme();
        connect(repetido.get(), &Alarme::disparou, this, [&] { disparos.push_back(10); });
        repetido->iniciar(10s, true);
        auto unico = relogio.criarAlarme();
        connect(unico.get(), &Alarme::disparou, this, [&] { disparos.push_back(15); });
        unico->iniciar(15s, false);
        relogio.avancar(9999ms);
        QVERIFY(disparos.empty());
        // The clock now stands at 34.999 s: the repeating alarm fired at 10, 20 and 30 s, the
        // single one at 15 s, and 40 s is not reached.
        relogio.avancar(25s);
        QCOMPARE(disparos, (std::vector<int>{10, 15, 10, 10}));
        unico.reset();
        repetido->parar();
        QCOMPARE(relogio.alarmesAtivos(), 0);
    }

    // A coroutine left over from an earlier test may arm its alarm again
    // after that test's clock is gone: the alarm stays inert.
    void alarmeQueSobreviveAoRelogio()
    {
        std::unique_ptr<Alarme> alarme;
        {
            auto relogio = std::make_unique<testes::RelogioManual>();
            alarme = relogio->criarAlarme();
            alarme->iniciar(10s, false);
        }
        QVERIFY(!alarme->ativo());
        alarme->iniciar(5s, true);
        QVERIFY(!alarme->ativo());
        // A new clock must not take over an alarm that belonged to the old one.
        testes::RelogioManual seguinte;
        seguinte.avancar(10s);
        QVERIFY(!alarme->ativo());
    }

    // A wait measured on a test's clock can never pass once that clock is
    // gone: it ends then, as for an owner that has gone, and the coroutine
    // behind it unwinds instead of outliving the test.
    void esperaNoRelogioQueSaiTermina_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::newRow("esperar") << QStringLiteral("esperar");
        QTest::newRow("despertador") << QStringLiteral("despertador");
        QTest::newRow("promessa") << QStringLiteral("promessa");
    }

    void esperaNoRelogioQueSaiTermina()
    {
        QFETCH(QString, tipo);
        std::shared_ptr<testes::detail::Desfecho<void>> andamento;
        {
            testes::RelogioManual relogio;
            andamento = testes::acompanhar(esperaNoRelogio(tipo));
            // One second short of the 10 s limit, so the wait must still be pending when the clock
            // is destroyed at the end of this block.
            relogio.avancar(9s);
            QCoreApplication::processEvents();
            QVERIFY(!andamento->fim);
        }
        QTRY_VERIFY(andamento->fim);
        QVERIFY(andamento->erro);
        QVERIFY_THROWS_EXCEPTION(ObjetoEncerrado, std::rethrow_exception(andamento->erro));
    }
};

TELVIO_TESTE(QCoreApplication, TstAsync)
#include "tst_async.moc"
