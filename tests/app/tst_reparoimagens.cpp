/*
 * Checks what repararCacheDeImagens does to the JSON index of the image cache in a given folder. A
 * table writes chosen bytes to the index, or leaves it out, runs the repair, then compares the
 * returned result with the state of the disk. Two further cases cover a folder that does not exist
 * and an index that cannot be opened as a file. Temporary folders are made per case, so no case
 * sees another's files.
 */
#include "support/ProgramaDeTestes.h"
#include "app/inicio/ReparoCacheImagens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

class TstReparoImagens : public QObject {
    Q_OBJECT

private slots:
    void tabela_data()
    {
        QTest::addColumn<bool>("existe");
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<ReparoIndice>("esperado");
        QTest::addColumn<bool>("ficaNoDisco");

        QTest::newRow("ausente") << false << QByteArray() << ReparoIndice::Ausente << false;
        QTest::newRow("vazio") << true << QByteArray() << ReparoIndice::Apagado << false;
        QTest::newRow("só espaços") << true << QByteArray(" \n\t ") << ReparoIndice::Apagado << false;
        QTest::newRow("quebrado") << true << QByteArray(R"({"cacheKey": "a",)") << ReparoIndice::Apagado << false;
        QTest::newRow("cortado no meio") << true << QByteArray(R"([{"id": 1}, {"id")") << ReparoIndice::Apagado << false;
        // Two values side by side are not one JSON text, yet inside added brackets they would
        // parse as the list [1, 2]. The next row is the sibling trap: wrapped, it reads [1],[2],
        // where the brackets balance but there are still two values.
        QTest::newRow("dois valores") << true << QByteArray("1, 2") << ReparoIndice::Apagado << false;
        QTest::newRow("fecha e reabre") << true << QByteArray("1],[2") << ReparoIndice::Apagado << false;
        // The length is passed because the first byte is zero: without it QByteArray would stop
        // there and this row would repeat the empty one.
        QTest::newRow("lixo binário") << true << QByteArray("\x00\xff\xfe", 3) << ReparoIndice::Apagado << false;
        QTest::newRow("objeto") << true << QByteArray(R"({"a": [1, 2, {"b": null}]})") << ReparoIndice::Valido << true;
        QTest::newRow("lista") << true << QByteArray("[]") << ReparoIndice::Valido << true;
        QTest::newRow("número") << true << QByteArray("42") << ReparoIndice::Valido << true;
        QTest::newRow("texto") << true << QByteArray(R"("x")") << ReparoIndice::Valido << true;
        QTest::newRow("null") << true << QByteArray("null") << ReparoIndice::Valido << true;
    }
    void tabela()
    {
        QFETCH(bool, existe);
        QFETCH(QByteArray, conteudo);
        QFETCH(ReparoIndice, esperado);
        QFETCH(bool, ficaNoDisco);

        QTemporaryDir pasta;
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("libCachedImageData.json"));
        // The file is flushed and closed at the end of this block, before the repair opens it.
        if (existe) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        QCOMPARE(repararCacheDeImagens(pasta.path()), esperado);
        QCOMPARE(QFile::exists(caminho), ficaNoDisco);
        if (ficaNoDisco) {
            QFile f(caminho);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // A valid index must come back byte for byte, not parsed and written out anew.
            QCOMPARE(f.readAll(), conteudo);
        }
    }

    void pastaAusenteNaoCriaNada()
    {
        QTemporaryDir base;
        const QString pasta = QDir(base.path()).filePath(QStringLiteral("nao-existe"));
        QCOMPARE(repararCacheDeImagens(pasta), ReparoIndice::Ausente);
        QVERIFY(!QFileInfo::exists(pasta));
    }

    void ilegivelFicaESegue()
    {
        QTemporaryDir pasta;
        // A folder where the file should be: it cannot be read as a file.
        QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("libCachedImageData.json")));
        QCOMPARE(repararCacheDeImagens(pasta.path()), ReparoIndice::Falhou);
    }
};

TELVIO_TESTE(QCoreApplication, TstReparoImagens)
#include "tst_reparoimagens.moc"
