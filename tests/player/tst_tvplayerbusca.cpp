// The TV player's pending seek on its own, on the manual clock: how
// far presses and held arrows move the target, where it stops, the label the
// seek layer writes, and when the seek is sent.
#include "support/ProgramaDeTestes.h"
#include "support/RelogioManual.h"
#include "features/player/tv/BuscaTvPlayer.h"

#include <QSignalSpy>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

class TstTvPlayerBusca : public QObject {
    Q_OBJECT

private slots:
    // Each script is a list of steps: "d" / "e" a press of right / left,
    // "D" / "E" a repeat of a held one, "t250" 250 ms on the clock, "solta"
    // the arrow let go, "x" Back. Then the target (-1 for none), its label
    // and the seeks sent, in seconds.
    void roteiros_data()
    {
        QTest::addColumn<int>("posicao");
        QTest::addColumn<int>("duracao");
        QTest::addColumn<QString>("roteiro");
        QTest::addColumn<qint64>("alvoMs");
        QTest::addColumn<QString>("rotulo");
        QTest::addColumn<QString>("enviadas");

        QTest::newRow("um toque") << 100 << 600 << "d" << qint64(110000) << "+10 s" << "";
        QTest::newRow("toques somam") << 100 << 600 << "d d d e" << qint64(120000) << "+20 s" << "";
        QTest::newRow("para trás") << 100 << 600 << "e e" << qint64(80000) << "\u221220 s" << "";
        QTest::newRow("minutos") << 100 << 600 << "d D t200 D t200 D t200 D t200 D t200 D t200 D"
                                 << qint64(210000) << "+1 min 50 s" << "";
        QTest::newRow("preso no começo") << 5 << 600 << "e" << qint64(0) << "\u22125 s" << "";
        QTest::newRow("preso no fim") << 595 << 600 << "d" << qint64(600000) << "+5 s" << "";
        QTest::newRow("sem duração não há fim") << 595 << 0 << "d" << qint64(605000) << "+10 s" << "";
        // Remotes repeat faster than a person follows: a repeat too soon moves nothing.
        QTest::newRow("repetição cedo demais") << 100 << 600 << "d t100 D" << qint64(110000) << "+10 s" << "";
        // Held past a second, each step is 30 s; past three, 60 s.
        QTest::newRow("segurada acelera") << 100 << 1200 << QStringLiteral("d") + QStringLiteral(" t200 D").repeated(16)
                                          << qint64(570000) << "+7 min 50 s" << "";
        // A hold that pauses longer than the wait sends what it reached, and goes on from there.
        QTest::newRow("segurada com pausa") << 100 << 1200 << "d t1000 D" << qint64(140000) << "+30 s" << "110";
        QTest::newRow("a espera envia") << 100 << 600 << "d d t600" << qint64(-1) << "" << "120";
        QTest::newRow("tecla reinicia a espera") << 100 << 600 << "d t500 d t500" << qint64(120000) << "+20 s" << "";
        QTest::newRow("segurada e solta envia") << 100 << 600 << "d t200 D solta" << qint64(-1) << "" << "120";
        QTest::newRow("toque solto espera") << 100 << 600 << "d solta" << qint64(110000) << "+10 s" << "";
        QTest::newRow("voltar descarta") << 100 << 600 << "d x t600" << qint64(-1) << "" << "";
        QTest::newRow("depois do envio parte do alvo") << 100 << 600 << "d t600 d" << qint64(120000) << "+10 s"
                                                       << "110";
    }
    void roteiros()
    {
        QFETCH(int, posicao);
        QFETCH(int, duracao);
        QFETCH(QString, roteiro);
        QFETCH(qint64, alvoMs);
        QFETCH(QString, rotulo);
        QFETCH(QString, enviadas);
        testes::RelogioManual relogio;
        BuscaTvPlayer busca;
        busca.definirLeitura(std::chrono::seconds(posicao), std::chrono::seconds(duracao));
        QStringList enviados;
        connect(&busca, &BuscaTvPlayer::buscar, this, [&](std::chrono::microseconds alvo) {
            enviados << QString::number(std::chrono::duration_cast<std::chrono::seconds>(alvo).count());
        });
        for (const QString& passo : roteiro.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (passo == QLatin1String("d") || passo == QLatin1String("e"))
                busca.passoDaSeta(passo == QLatin1String("d") ? 1 : -1, false);
            else if (passo == QLatin1String("D") || passo == QLatin1String("E"))
                busca.passoDaSeta(passo == QLatin1String("D") ? 1 : -1, true);
            else if (passo.startsWith(QLatin1Char('t')))
                relogio.avancar(std::chrono::milliseconds(passo.mid(1).toInt()));
            else if (passo == QLatin1String("solta"))
                busca.soltouSeta();
            else if (passo == QLatin1String("x"))
                busca.cancelar();
            else
                QFAIL(qPrintable(QStringLiteral("unknown step ") + passo));
        }
        QCOMPARE(busca.alvoSeekMs(), alvoMs);
        QCOMPARE(busca.temAlvoSeek(), alvoMs >= 0);
        QCOMPARE(busca.rotuloDelta(), rotulo);
        QCOMPARE(enviados.join(QLatin1Char(' ')), enviadas);
    }

    // Once the page closes nothing more is sent, nor can the target move.
    void encerrada()
    {
        testes::RelogioManual relogio;
        BuscaTvPlayer busca;
        busca.definirLeitura(100s, 600s);
        QSignalSpy enviadas(&busca, &BuscaTvPlayer::buscar);
        busca.passoDaSeta(1, false);
        busca.encerrar();
        relogio.avancar(BuscaTvPlayer::esperaSeek);
        busca.confirmar();
        busca.relativo(10s);
        QCOMPARE(enviadas.count(), 0);
        QCOMPARE(relogio.alarmesAtivos(), 0);
    }
};

TELVIO_TESTE(QCoreApplication, TstTvPlayerBusca)
#include "tst_tvplayerbusca.moc"
