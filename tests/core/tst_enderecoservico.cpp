/*
 * Checks which service addresses count as secure and how an override replaces the default one. Qt
 * Test fills the table in each _data method, then calls the slot of the same name once per row,
 * where QFETCH reads the columns by name. The first pair tests enderecoSeguro alone; the second
 * passes override text to detail::enderecoComSobreposicao and compares the result with what a null
 * string gives.
 */
#include "support/ProgramaDeTestes.h"
#include "core/backend/EnderecoServico.h"

#include <QTest>

using namespace telvio;

class TstEnderecoServico : public QObject {
    Q_OBJECT

private slots:
    void seguro_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("seguro");
        QTest::newRow("https") << "https://app.example.com" << true;
        QTest::newRow("https with port and path") << "https://10.0.0.2:8443/base/" << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080" << true;
        QTest::newRow("http to elsewhere in 127/8") << "http://127.45.6.7/" << true;
        QTest::newRow("http to ::1") << "http://[::1]:9000" << true;
        QTest::newRow("http to localhost") << "http://localhost:9000" << true;
        QTest::newRow("http to LOCALHOST") << "http://LOCALHOST" << true;
        QTest::newRow("http to a host named like localhost") << "http://localhost.example.com" << false;
        QTest::newRow("http to a host named like 127.0.0.1") << "http://127.0.0.1.example.com" << false;
        QTest::newRow("http to a private address") << "http://192.168.0.10:8080" << false;
        QTest::newRow("http to a name") << "http://app.example.com" << false;
        QTest::newRow("http to the any address") << "http://0.0.0.0:8080" << false;
        // Text before the @ is the user name, so the host is app.example.com; matching the start
        // of the address would get this wrong.
        QTest::newRow("http with loopback as user name") << "http://127.0.0.1@app.example.com" << false;
        QTest::newRow("another scheme to loopback") << "ftp://127.0.0.1" << false;
        // The scheme is not enough: three slashes leave the host empty and make /api the path.
        QTest::newRow("https without host") << "https:///api" << false;
        QTest::newRow("no scheme") << "127.0.0.1:8080" << false;
        QTest::newRow("empty") << "" << false;
    }
    void seguro()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, seguro);
        QCOMPARE(enderecoSeguro(QUrl(endereco)), seguro);
    }

    void sobreposicao_data()
    {
        QTest::addColumn<QString>("sobreposicao");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("none") << "" << false;
        QTest::newRow("https") << "https://staging.example.com" << true;
        QTest::newRow("http to this machine, blanks around") << "  http://127.0.0.1:8123 " << true;
        QTest::newRow("http elsewhere") << "http://staging.example.com" << false;
        QTest::newRow("not an address") << "http://[::1" << false;
    }
    void sobreposicao()
    {
        QFETCH(QString, sobreposicao);
        QFETCH(bool, aceita);
        const QUrl padrao = detail::enderecoComSobreposicao(QString());
        QVERIFY(padrao.scheme() == QLatin1String("https"));
        // Must be registered before the call that logs; the row also fails if this exact text
        // never appears. An empty override counts as none given, so no warning is awaited.
        if (!aceita && !sobreposicao.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "TELVIO_SERVICE_URL ignored: only https, or http to this machine, is accepted");
        // Accepted text is expected without its outer blanks, rejected text gives the default.
        QCOMPARE(detail::enderecoComSobreposicao(sobreposicao), aceita ? QUrl(sobreposicao.trimmed()) : padrao);
    }
};

TELVIO_TESTE(QCoreApplication, TstEnderecoServico)
#include "tst_enderecoservico.moc"
