/*
 * Tests the library lookup at two levels. The table cases hand BibliotecaMpv::procurar a variable
 * and a list of names and inspect the BuscaMpv it returns: the path, the error and the function
 * table. The last case goes through the state kept for the whole process, moved by pedir, funcoes
 * and carregar. It expects that state to be untouched when it starts, so a case that calls pedir
 * or carregar cannot be put before it.
 */
#include "support/ProgramaDeTestes.h"
#include "motor/BibliotecaMpv.h"

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

// Finding libmpv at run time: the environment's path first, then the host's
// names in order; anything that does not load, or is not libmpv, is passed over.
class TstBibliotecaMpv : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Gives the path of a file that is named like a library but holds plain text, so the loader
    // finds it and then refuses it. Each call writes the same bytes again, so repeated calls are
    // harmless.
    QString quebrada() const
    {
        const QString caminho = m_dir.filePath(QStringLiteral("libquebrada.so"));
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write("isto nao e uma biblioteca");
        return caminho;
    }

private slots:
    void nomesDoSistemaNaOrdem()
    {
#if defined(Q_OS_WIN)
        QCOMPARE(BibliotecaMpv::nomesDoSistema(),
                 (QStringList{"libmpv-2.dll", "mpv-2.dll", "mpv-1.dll"}));
#else
        QCOMPARE(BibliotecaMpv::nomesDoSistema(), (QStringList{"libmpv.so.2", "libmpv.so.1"}));
#endif
    }

    void procurar_data()
    {
        QTest::addColumn<QString>("variavel");
        QTest::addColumn<QStringList>("nomes");
        QTest::addColumn<bool>("carrega");
        QTest::addColumn<QString>("esperado");   // part of the loaded file's name

        // The rows that load need a host whose loader finds this name.
        const QString real = QStringLiteral("libmpv.so.2");
        QTest::newRow("variavel aponta para libmpv") << real << QStringList{QStringLiteral("nao-existe.so")} << true << "libmpv";
        QTest::newRow("variavel aponta para arquivo que nao carrega")
            << quebrada() << QStringList{QStringLiteral("nao-existe.so"), real} << true << "libmpv";
        // Unlike the broken file, this one may well load; it has to be refused for lacking mpv's
        // functions, and the search must then go on to the names.
        QTest::newRow("variavel aponta para outra biblioteca")
            << QStringLiteral("libz.so.1") << QStringList{real} << true << "libmpv";
        QTest::newRow("outra biblioteca entre os nomes e pulada")
            << QString() << QStringList{QStringLiteral("libz.so.1"), real} << true << "libmpv";
        QTest::newRow("nada carrega") << quebrada() << QStringList{QStringLiteral("nao-existe-2.so"), QStringLiteral("nao-existe-1.so")}
                                      << false << QString();
    }

    void procurar()
    {
        QFETCH(QString, variavel);
        QFETCH(QStringList, nomes);
        QFETCH(bool, carrega);
        QFETCH(QString, esperado);

        const BuscaMpv busca = BibliotecaMpv::procurar(variavel, nomes);
        QCOMPARE(busca.carregada(), carrega);
        if (carrega) {
            QVERIFY2(busca.caminho.contains(esperado), qPrintable(busca.caminho));
            QVERIFY(busca.erro.isEmpty());
            QVERIFY(busca.funcoes.create && busca.funcoes.render_context_create);
            // libmpv packs its version as major << 16 | minor, so the shift leaves the major
            // number: 0x20003 and 0x20001 both give 2 and count as equal, since a minor difference
            // does not break the interface.
            QCOMPARE(busca.funcoes.client_api_version() >> 16, MPV_CLIENT_API_VERSION >> 16);
        } else {
            // The message names the first library the host looks for.
            QVERIFY2(busca.erro.contains(nomes.first()), qPrintable(busca.erro));
            QVERIFY(!busca.funcoes.create);
        }
    }

    void carregadaUmaVezSo()
    {
        QCOMPARE(BibliotecaMpv::estado(), BibliotecaMpv::Estado::NaoProcurada);
        QVERIFY(!BibliotecaMpv::funcoes());
        // Asking for the functions before pedir gives null and must not start a search by itself.
        QCOMPARE(BibliotecaMpv::estado(), BibliotecaMpv::Estado::NaoProcurada);
        // Once wanted, a player made before the load has run gets it all the same.
        BibliotecaMpv::pedir();
        const FuncoesMpv* primeira = BibliotecaMpv::funcoes();
        QVERIFY(primeira);
        QCOMPARE(BibliotecaMpv::estado(), BibliotecaMpv::Estado::Carregada);
        QVERIFY(BibliotecaMpv::carregar());
        QCOMPARE(BibliotecaMpv::funcoes(), primeira);
        // A later change of the variable does not make it look again.
        qputenv("LIBMPV_LIBRARY_PATH", quebrada().toUtf8());
        QVERIFY(BibliotecaMpv::carregar());
        QCOMPARE(BibliotecaMpv::funcoes(), primeira);
        QCOMPARE(BibliotecaMpv::estado(), BibliotecaMpv::Estado::Carregada);
        QVERIFY(BibliotecaMpv::erro().isEmpty());
    }
};

// No window is opened here, so a QCoreApplication is enough and the tests need no display.
TELVIO_TESTE(QCoreApplication, TstBibliotecaMpv)
#include "tst_bibliotecampv.moc"
