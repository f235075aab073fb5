#include "e2e/Motorista.h"

#include <QTest>

using telvio::testes::Motorista;

// The program as a user walks it, against the demo service, by keys only:
// once on the desktop and once on the TV with the remote's keys. Each screen
// that joins the walk adds its few steps here.
class TstCaminhada : public QObject {
    Q_OBJECT

private slots:
    void caminhada_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::newRow("desktop") << false;
        QTest::newRow("tv") << true;
    }
    void caminhada()
    {
        QFETCH(bool, tv);
        Motorista m;
        QVERIFY(m.iniciarServico());
        QVERIFY(m.iniciarPrograma(tv));

        // Signed out: device activation, with a code the service handed out.
        QVERIFY2(m.esperarTela(QStringLiteral("AtivarScreen")), qPrintable(m.registroPrograma()));
        QVERIFY(m.esperarPedido("POST", QStringLiteral("/api/app/device/start")));
        QVERIFY(m.esperarPedido("GET", QStringLiteral("/api/app/device/poll")));
        if (!tv) {
            // To the e-mail sign-in and back, while the first code is still pending.
            QVERIFY(m.teclar({QStringLiteral("Tab"), QStringLiteral("Return")}));
            QVERIFY2(m.esperarTela(QStringLiteral("LoginScreen")), qPrintable(m.registroPrograma()));
            QVERIFY(m.teclar({QStringLiteral("Tab"), QStringLiteral("Tab"), QStringLiteral("Return")}));
            QVERIFY2(m.esperarTela(QStringLiteral("AtivarScreen")), qPrintable(m.registroPrograma()));
            QVERIFY(m.esperarPedido("POST", QStringLiteral("/api/app/device/start")));
        }
        // The service confirms the code 4 s after handing it out; the next poll signs in.
        QVERIFY2(m.esperarTela(QStringLiteral("HomeScreen")), qPrintable(m.registroPrograma()));
    }
};

QTEST_MAIN(TstCaminhada)
#include "tst_caminhada.moc"
