/*
 * Checks when playback is paused as the application changes state, and when the screen is kept
 * awake. The guard is told separately whether something is playing and which state the application
 * is in, and calls the given function when both together ask for a pause. States are passed in by
 * hand, so nothing depends on the real window.
 */
#include "support/ProgramaDeTestes.h"
#include "support/Continua.h"
#include "features/player/GuardaReproducao.h"

#include <QTest>

using namespace telvio;

class TstGuardaReproducao : public QObject {
    Q_OBJECT

private slots:
    void pausaSoNoSegundoPlano_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<bool>("tocando");
        QTest::addColumn<int>("pausas");
        QTest::newRow("escondida tocando") << int(Qt::ApplicationHidden) << true << 1;
        QTest::newRow("suspensa tocando") << int(Qt::ApplicationSuspended) << true << 1;
        // Losing focus alone must not pause: the video may still be in view beside another window.
        QTest::newRow("sem foco tocando") << int(Qt::ApplicationInactive) << true << 0;
        QTest::newRow("ativa tocando") << int(Qt::ApplicationActive) << true << 0;
        QTest::newRow("escondida pausada") << int(Qt::ApplicationHidden) << false << 0;
    }
    void pausaSoNoSegundoPlano()
    {
        QFETCH(int, estado);
        QFETCH(bool, tocando);
        QFETCH(int, pausas);
        int pausado = 0;
        GuardaReproducao guarda([&] { ++pausado; });
        // Has to come before the state change, which is judged against what is playing at that
        // moment.
        guarda.definirTocando(tocando);
        guarda.aoMudarEstado(Qt::ApplicationState(estado));
        QCOMPARE(pausado, pausas);
    }

    void telaAcesaEnquantoToca()
    {
        GuardaReproducao guarda({});
        QVERIFY(!guarda.telaMantidaAcesa());
        guarda.definirTocando(true);
        QVERIFY(guarda.telaMantidaAcesa());
        // Repeated calls are not counted: after two of `true`, a single `false` must release the
        // screen.
        guarda.definirTocando(true);
        QVERIFY(guarda.telaMantidaAcesa());
        guarda.definirTocando(false);
        QVERIFY(!guarda.telaMantidaAcesa());
        // A host without a screen saver service answers later or never; nothing
        // waits for it, and a late answer leaves the screen free to sleep.
        QVERIFY(testes::continua([&] { return !guarda.telaMantidaAcesa(); }));
    }
};

TELVIO_TESTE(QGuiApplication, TstGuardaReproducao)
#include "tst_guardareproducao.moc"
