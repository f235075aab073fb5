/*
 * Drives MethodChannel in both directions with small handlers standing in for the host and for the
 * program. Data rows send values out and back to check which types pass, how they are converted
 * and which are refused; the remaining tests cover timing, order, error transport and channel
 * names. A call returns a task, and concluir waits for it and hands back its result or throws its
 * error. Handlers are registered per channel name and outlast the test that made them, so each
 * test takes a fresh name and, where its lambda captured locals, replaces it with an empty handler
 * at the end.
 */
#include "support/ProgramaDeTestes.h"

#include "platform/tvhost/MethodChannel.h"
#include "support/Concluir.h"

#include <QColor>
#include <QDateTime>
#include <QTest>
#include <QUrl>

using namespace telvio;
using testes::concluir;

namespace {

// Shared by all tests and rows of the run; it only grows, so a name left registered or withdrawn
// by one test cannot touch the next.
int g_canais = 0;

// A name no other test has used in this run.
QString canalNovo()
{
    // Increments first, so the names run telvio/teste_canal_1, telvio/teste_canal_2 and so on.
    return QStringLiteral("telvio/teste_canal_%1").arg(++g_canais);
}

} // namespace

class TstCanal : public QObject {
    Q_OBJECT

private slots:
    // What the host receives for what the program sends: the encoding's own
    // types, every integer widened to 64 bits.
    void valoresPermitidos_data()
    {
        QTest::addColumn<QVariant>("enviado");
        QTest::addColumn<QVariant>("recebido");
        QTest::addColumn<int>("tipo");
        QTest::newRow("null") << QVariant() << QVariant() << int(QMetaType::UnknownType);
        // A null pointer has a type of its own in QVariant, yet must arrive as the plain invalid
        // value, the same as the row above.
        QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << QVariant() << int(QMetaType::UnknownType);
        QTest::newRow("bool") << QVariant(true) << QVariant(true) << int(QMetaType::Bool);
        QTest::newRow("int") << QVariant(7) << QVariant(qint64(7)) << int(QMetaType::LongLong);
        // rgba() of opaque white is 0xFFFFFFFF. Widened as unsigned it is 4294967295; passing
        // through a signed 32-bit int it would arrive as -1.
        QTest::newRow("uint branco opaco") << QVariant(QColor(Qt::white).rgba())
                                           << QVariant(qint64(4294967295)) << int(QMetaType::LongLong);
        QTest::newRow("double") << QVariant(1.5) << QVariant(1.5) << int(QMetaType::Double);
        QTest::newRow("texto") << QVariant(QStringLiteral("olá")) << QVariant(QStringLiteral("olá"))
                               << int(QMetaType::QString);
        QTest::newRow("lista de textos") << QVariant(QStringList{QStringLiteral("a")})
                                         << QVariant(QVariantList{QStringLiteral("a")}) << int(QMetaType::QVariantList);
        // Widening must reach inside containers: the 1 is an int in a list in a map, and still
        // arrives as a 64-bit integer.
        QTest::newRow("mapa aninhado") << QVariant(QVariantMap{{QStringLiteral("n"), QVariantList{1}}})
                                       << QVariant(QVariantMap{{QStringLiteral("n"), QVariantList{qint64(1)}}})
                                       << int(QMetaType::QVariantMap);
    }
    void valoresPermitidos()
    {
        QFETCH(QVariant, enviado);
        QFETCH(QVariant, recebido);
        QFETCH(int, tipo);
        const QString nome = canalNovo();
        QVariant visto;
        // The handler keeps what reached it and echoes it, so one call shows the conversion on the
        // way out (visto) and on the way back (resposta).
        MethodChannel::registerHandler(nome, [&](const QString&, const QVariant& args) {
            visto = args;
            return args;
        });
        const QVariant resposta = concluir(MethodChannel(nome).invoke(QStringLiteral("eco"), enviado));
        // The type is compared on its own because QVariant equality holds across numeric types: an
        // int 7 equals a qint64 7, so the value check alone would miss an integer that was not
        // widened.
        QCOMPARE(visto.typeId(), tipo);
        QCOMPARE(visto, recebido);
        QCOMPARE(resposta, recebido);
        // The lambda holds references to locals of this function, so it must not stay registered
        // after they are gone.
        MethodChannel::registerHandler(nome, {});
    }

    // Anything else fails the call, on the way out and on the way back.
    void valoresRecusados_data()
    {
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("cor") << QVariant(QColor(Qt::white));
        QTest::newRow("bytes") << QVariant(QByteArray("x"));
        QTest::newRow("endereco") << QVariant(QUrl(QStringLiteral("https://a")));
        QTest::newRow("data") << QVariant(QDateTime::currentDateTime());
        // One bad element condemns the whole container; the valid 1 before it does not get through
        // alone.
        QTest::newRow("dentro de uma lista") << QVariant(QVariantList{1, QUrl()});
        QTest::newRow("dentro de um mapa") << QVariant(QVariantMap{{QStringLiteral("c"), QColor(Qt::red)}});
        // 2^63 is 9223372036854775808, one more than the largest signed 64-bit integer, so
        // widening cannot represent it.
        QTest::newRow("uint64 grande demais") << QVariant(quint64(1) << 63);
    }
    void valoresRecusados()
    {
        QFETCH(QVariant, valor);
        const QString nome = canalNovo();
        int chamadas = 0;
        // Hands the refused value back only for "devolve", which lets one handler serve both
        // directions.
        MethodChannel::registerHandler(nome, [&](const QString& metodo, const QVariant&) {
            ++chamadas;
            return metodo == QLatin1String("devolve") ? valor : QVariant();
        });
        QVERIFY_THROWS_EXCEPTION(ValorForaDoCanal, concluir(MethodChannel(nome).invoke(QStringLiteral("envia"), valor)));
        // Zero calls shows that the value was refused before the handler ran, not after.
        QCOMPARE(chamadas, 0);
        QVERIFY_THROWS_EXCEPTION(ValorForaDoCanal, concluir(MethodChannel(nome).invoke(QStringLiteral("devolve"))));
        // Here the request itself was valid, so the handler did run once and it was its answer
        // that failed.
        QCOMPARE(chamadas, 1);
        MethodChannel::registerHandler(nome, {});
    }

    void respostaNumaVoltaPosterior()
    {
        const QString nome = canalNovo();
        bool atendido = false;
        MethodChannel::registerHandler(nome, [&](const QString&, const QVariant&) {
            atendido = true;
            return QVariant(1);
        });
        auto tarefa = MethodChannel(nome).invoke(QStringLiteral("x"));
        // Still in the turn that made the call: invoke must return before the handler runs, or
        // callers would see reentrant answers.
        QVERIFY(!atendido);
        QCOMPARE(concluir(std::move(tarefa)), QVariant(qint64(1)));
        QVERIFY(atendido);
        MethodChannel::registerHandler(nome, {});
    }

    void ordemDasChamadasMantida()
    {
        const QString nome = canalNovo();
        QStringList vistos;
        MethodChannel::registerHandler(nome, [&](const QString& metodo, const QVariant&) {
            vistos << metodo;
            return QVariant();
        });
        const MethodChannel canal(nome);
        auto a = canal.invoke(QStringLiteral("a"));
        auto b = canal.invoke(QStringLiteral("b"));
        auto c = canal.invoke(QStringLiteral("c"));
        // Waited for in the order c, a, b on purpose. The handler must still see a, b, c, so the
        // order comes from the invoke calls and not from who waits first.
        concluir(std::move(c));
        concluir(std::move(a));
        concluir(std::move(b));
        QCOMPARE(vistos, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
        MethodChannel::registerHandler(nome, {});
    }

    void erroDoAnfitriaoChegaComoPlatformError()
    {
        const QString nome = canalNovo();
        MethodChannel::registerHandler(nome, [](const QString&, const QVariant&) -> QVariant {
            // The third argument is the details value; code, message and details must each survive
            // the trip as given.
            throw PlatformError(QStringLiteral("E1"), QStringLiteral("falhou"), 3);
        });
        try {
            concluir(MethodChannel(nome).invoke(QStringLiteral("x")));
            QFAIL("no error");
        } catch (const PlatformError& e) {
            QCOMPARE(e.code, QStringLiteral("E1"));
            QCOMPARE(e.message, QStringLiteral("falhou"));
            QCOMPARE(e.details, QVariant(3));
        }
        MethodChannel::registerHandler(nome, {});
    }

    void semAnfitriaoFalhaComoPluginAusente()
    {
        const QString nome = canalNovo();
        try {
            // No handler was registered under this name, and the error text must name both the
            // method and the channel.
            concluir(MethodChannel(nome).invoke(QStringLiteral("state")));
            QFAIL("no error");
        } catch (const MissingHandlerError& e) {
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("No implementation found for method state on channel ") + nome);
        }
    }

    void nomeRetiradoNuncaVolta()
    {
        const QString nome = canalNovo();
        MethodChannel::registerHandler(nome, [](const QString&, const QVariant&) { return QVariant(1); });
        MethodChannel::retirar(nome);
        // This registration comes after the withdrawal and must have no effect: the call below
        // fails and does not answer 2.
        MethodChannel::registerHandler(nome, [](const QString&, const QVariant&) { return QVariant(2); });
        QVERIFY_THROWS_EXCEPTION(MissingHandlerError, concluir(MethodChannel(nome).invoke(QStringLiteral("x"))));
    }

    // The way back: the host calls the program, which answers in a later turn.
    void anfitriaoChamaOPrograma()
    {
        const QString nome = canalNovo();
        const MethodChannel canal(nome);
        // Nobody has called setHandler for this name yet, so the host's call finds no program
        // side.
        QVERIFY_THROWS_EXCEPTION(MissingHandlerError, concluir(MethodChannel::chamarPrograma(nome, QStringLiteral("x"))));
        QVariant visto;
        canal.setHandler([&](const QString&, const QVariant& args) {
            visto = args;
            return QVariant();
        });
        // The 2u is an unsigned int inside a list; the same widening applies in this direction and
        // it arrives as qint64(2).
        auto tarefa = MethodChannel::chamarPrograma(nome, QStringLiteral("x"), QVariantList{2u});
        // visto stays invalid until the event loop turns, so the program's handler has not run
        // inside the host's call.
        QVERIFY(!visto.isValid());
        QCOMPARE(concluir(std::move(tarefa)), QVariant());
        QCOMPARE(visto, QVariant(QVariantList{qint64(2)}));
        // An invalid colour is refused as well, because it is the type that counts and not the
        // content.
        QVERIFY_THROWS_EXCEPTION(ValorForaDoCanal,
                                 concluir(MethodChannel::chamarPrograma(nome, QStringLiteral("x"), QColor())));
        // An empty handler puts the channel back to having none, which the next call confirms.
        canal.setHandler({});
        QVERIFY_THROWS_EXCEPTION(MissingHandlerError, concluir(MethodChannel::chamarPrograma(nome, QStringLiteral("x"))));
    }
};

TELVIO_TESTE(QCoreApplication, TstCanal)
#include "tst_canal.moc"
