#include "support/ProgramaDeTestes.h"
#include "support/Desfecho.h"
#include "core/Falha.h"
#include "core/async/Promessa.h"
#include "features/catalog/AlternanciaOtimista.h"

#include <QTest>
#include <deque>
#include <memory>

using namespace telvio;
using namespace telvio::testes;

namespace {

QCoro::Task<void> esperarResposta(Promessa<bool> resposta)
{
    co_await resposta.resultado();
}

} // namespace

// The mark under the list and watched buttons, on its own: presses are
// answered one by one, in the order they were sent, as the page's queue does.
class TstDetalhesAlternancia : public QObject {
    Q_OBJECT

private slots:
    void roteiro_data()
    {
        QTest::addColumn<bool>("inicial");
        // p: a press; o / f: the oldest unanswered send succeeds / fails;
        // x: the page closes.
        QTest::addColumn<QString>("roteiro");
        // What is shown after each step, 1 or 0; "-" once the page has closed.
        QTest::addColumn<QString>("mostrados");
        QTest::addColumn<QString>("enviados");
        QTest::addColumn<int>("falhasContadas");

        QTest::newRow("confirmada") << false << "po" << "11" << "1" << 0;
        QTest::newRow("a falha põe de volta") << false << "pf" << "10" << "1" << 1;
        QTest::newRow("a falha põe de volta, desmarcando") << true << "pf" << "01" << "0" << 1;
        QTest::newRow("segundo toque no voo, a primeira falha") << false << "ppfo" << "1000" << "10" << 1;
        // Back to what the server confirmed, not to what the page opened with.
        QTest::newRow("segundo toque no voo, a última falha") << false << "ppof" << "1001" << "10" << 1;
        QTest::newRow("segundo toque no voo, ambas falham") << true << "ppff" << "0111" << "01" << 2;
        QTest::newRow("três toques, o do meio falha") << false << "pppofo" << "101111" << "101" << 1;
        QTest::newRow("página fechada no voo, com falha") << false << "pxf" << "1--" << "1" << 0;
        QTest::newRow("página fechada no voo, confirmada") << true << "pxo" << "0--" << "0" << 0;
        QTest::newRow("página fechada com dois no voo") << false << "ppxfo" << "10---" << "10" << 0;
    }

    void roteiro()
    {
        QFETCH(bool, inicial);
        QFETCH(QString, roteiro);
        QFETCH(QString, mostrados);
        QFETCH(QString, enviados);
        QFETCH(int, falhasContadas);

        int falhas = 0;
        auto marca = std::make_unique<AlternanciaOtimista>([&falhas](std::exception_ptr e) {
            QVERIFY(e);
            ++falhas;
        });
        marca->redefinir(std::nullopt, inicial);
        QCOMPARE(marca->mostrado(inicial), inicial);

        QString enviou;
        std::deque<Promessa<bool>> respostas;
        const AlternanciaOtimista::Envio enviar = [&](bool valor) {
            enviou += valor ? u'1' : u'0';
            respostas.emplace_back();
            return esperarResposta(respostas.back());
        };
        std::vector<std::shared_ptr<detail::Desfecho<void>>> toques;
        QString viu;
        for (const QChar passo : roteiro) {
            if (passo == u'p') {
                toques.push_back(acompanhar(marca->alternar(marca->mostrado(inicial), enviar)));
            } else if (passo == u'x') {
                marca.reset();
            } else {
                QVERIFY(!respostas.empty());
                Promessa<bool> resposta = respostas.front();
                respostas.pop_front();
                if (passo == u'o')
                    resposta.cumprir(true);
                else
                    resposta.falhar(std::make_exception_ptr(Falha(TipoFalha::rede, "offline")));
            }
            // Each answered press has run to its end before the next step.
            const auto respondidos = std::count(roteiro.cbegin(), roteiro.cbegin() + viu.size() + 1, u'o')
                + std::count(roteiro.cbegin(), roteiro.cbegin() + viu.size() + 1, u'f');
            QTRY_VERIFY(std::count_if(toques.cbegin(), toques.cend(), [](const auto& t) { return t->fim; })
                        == respondidos);
            viu += marca ? (marca->mostrado(inicial) ? u'1' : u'0') : u'-';
        }
        QCOMPARE(viu, mostrados);
        QCOMPARE(enviou, enviados);
        QCOMPARE(falhas, falhasContadas);
        // A failed send never escapes the press.
        for (const auto& t : toques)
            QVERIFY(!t->erro);
    }

    // A fresh copy of the title while a press is in the air: the copy is
    // shown, and a failure of the press goes back to that copy.
    void copiaNovaNoVoo()
    {
        AlternanciaOtimista marca;
        marca.redefinir(std::nullopt, false);
        Promessa<bool> resposta;
        auto toque = acompanhar(marca.alternar(false, [&](bool) { return esperarResposta(resposta); }));
        QCOMPARE(marca.mostrado(false), true);
        marca.redefinir(true, true);
        resposta.falhar(std::make_exception_ptr(Falha(TipoFalha::rede, "offline")));
        QTRY_VERIFY(toque->fim);
        QCOMPARE(marca.mostrado(false), true);
        QCOMPARE(marca.desejo(), std::optional(true));
    }
};

TELVIO_TESTE(QGuiApplication, TstDetalhesAlternancia)
#include "tst_detalhesalternancia.moc"
