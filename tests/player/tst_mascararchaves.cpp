/*
 * Checks that the values of API keys are replaced by "***" in any text, whether a URL, a log line
 * or JSON, with all the rest left as it was.
 */
#include "features/player/MascararChaves.h"

#include <QTest>

using namespace telvio;

class TstMascararChaves : public QObject {
    Q_OBJECT

private slots:
    void mascarar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // The real length does not show: "abc123" and "1" both become three asterisks.
        QTest::newRow("direto") << "https://m.example/Videos/1/stream?static=true&ApiKey=abc123"
                                << "https://m.example/Videos/1/stream?static=true&ApiKey=***";
        QTest::newRow("hls, chave no meio") << "https://m.example/Videos/1/main.m3u8?ApiKey=abc&DeviceId=telvio-app"
                                            << "https://m.example/Videos/1/main.m3u8?ApiKey=***&DeviceId=telvio-app";
        // A value ends at a space here, and at `&`, `;` or a closing quote in other rows, and what
        // follows must survive.
        QTest::newRow("api_key minusculo") << "GET /x?api_key=S3gr3d0 failed" << "GET /x?api_key=*** failed";
        QTest::newRow("maiusculas") << "API_KEY=zz;" << "API_KEY=***;";
        QTest::newRow("duas chaves") << "a?ApiKey=1&api_key=2" << "a?ApiKey=***&api_key=***";
        QTest::newRow("json") << R"({"ApiKey": "xyz", "n": 1})" << R"({"ApiKey": "***", "n": 1})";
        QTest::newRow("sem chave") << "/tmp/filme.mkv" << "/tmp/filme.mkv";
        // With no value there is nothing to hide, so no asterisks are put in.
        QTest::newRow("valor vazio fica como esta") << "?ApiKey=&x=1" << "?ApiKey=&x=1";
    }

    void mascarar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(mascararChaves(texto), esperado);
    }
};

QTEST_GUILESS_MAIN(TstMascararChaves)
#include "tst_mascararchaves.moc"
