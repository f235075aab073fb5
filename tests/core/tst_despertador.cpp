/*
 * Checks a wake-up signal that coroutines wait on: calls made before the waiter resumes merge into
 * one, and a time limit, driven here by a clock moved by hand, ends the wait and leaves the object
 * expired.
 */
#include "support/ProgramaDeTestes.h"
#include "core/async/Despertador.h"
#include "support/Desfecho.h"
#include "support/RelogioManual.h"

#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

class TstDespertador : public QObject {
    Q_OBJECT

private slots:
    void doisAvisosAcordamUmaVez()
    {
        Despertador despertador;
        int voltas = 0;
        auto esperar = [&]() -> QCoro::Task<void> {
            co_await despertador.esperar();
            ++voltas;
            co_await despertador.esperar();
            ++voltas;
        };
        auto andamento = testes::acompanhar(esperar());
        // Both before the waiter has run: the second changes nothing.
        despertador.acordar();
        despertador.acordar();
        QTRY_COMPARE(voltas, 1);
        // Gives a second wake-up the chance to run, so that voltas staying at 1 means something.
        QCoreApplication::processEvents();
        QCOMPARE(voltas, 1);
        despertador.acordar();
        QTRY_VERIFY(andamento->fim);
        QCOMPARE(voltas, 2);
    }

    void limiteNoRelogioDoProcesso()
    {
        testes::RelogioManual relogio;
        Despertador despertador(30s);
        auto andamento = testes::acompanhar(despertador.esperar());
        // One second short of the limit; the next step reaches it exactly.
        relogio.avancar(29s);
        QVERIFY(!andamento->fim);
        QVERIFY(!despertador.expirou());
        relogio.avancar(1s);
        QTRY_VERIFY(andamento->fim);
        QVERIFY(despertador.expirou());
        // Once expired, a wait returns at once.
        auto outra = testes::acompanhar(despertador.esperar());
        // Checked without turning the event loop, so the wait must have finished inside the call.
        QVERIFY(outra->fim);
    }
};

TELVIO_TESTE(QCoreApplication, TstDespertador)
#include "tst_despertador.moc"
