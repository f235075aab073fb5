/*
 * Exercises the host layer: which addresses may go to the browser, the TV and 4K probes, free disk
 * space, the data and cache folders, and the machine identifier. Host calls that return tasks are
 * run to their end by concluir before their result is compared. The tests share one process, so
 * init resets its state before each of them and cleanup takes the channel handler away afterwards.
 * Tests that need a certain environment set the variables themselves.
 */
#include "support/ProgramaDeTestes.h"
#include "core/Globais.h"
#include "core/settings/Preferencias.h"
#include "platform/Host.h"
#include "platform/tvhost/MethodChannel.h"
#include "support/Concluir.h"
#include "support/RedefinirProcesso.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using testes::concluir;

Q_DECLARE_METATYPE(QVariant)

namespace {

// A file's mode as chmod writes it ("755").
QString modo(const QString& caminho)
{
    const QFile::Permissions p = QFile::permissions(caminho);
    // The order carries the meaning: owner, group, others, each as read, write, execute, from the
    // highest bit down.
    const QFile::Permission bits[] = {QFile::ReadOwner, QFile::WriteOwner, QFile::ExeOwner, QFile::ReadGroup,
                                      QFile::WriteGroup, QFile::ExeGroup, QFile::ReadOther, QFile::WriteOther,
                                      QFile::ExeOther};
    int valor = 0;
    // Each turn doubles the value and adds the next bit. With the three owner bits alone,
    // 111000000 is 448, which prints in octal as "700".
    for (const QFile::Permission bit : bits)
        valor = valor * 2 + (p.testFlag(bit) ? 1 : 0);
    return QString::number(valor, 8);
}

} // namespace

class TstHost : public QObject {
    Q_OBJECT

private slots:
    void init() { testes::redefinirProcesso(); }
    // The handler of sonda4k refers to that test's local variables, so it must be gone before
    // another test asks the channel. sonda4kSemCanal also counts on finding none.
    void cleanup() { MethodChannel::registerHandler(QStringLiteral("telvio/aparelho"), {}); }

    void navegadorSoAbreHttps_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("https") << QStringLiteral("https://telvio.com.br/painel?t=1") << true;
        QTest::newRow("http") << QStringLiteral("http://telvio.com.br/painel") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("caminho solto") << QStringLiteral("/usr/bin/xterm") << false;
        QTest::newRow("caminho windows") << QStringLiteral("C:\\Windows\\System32\\calc.exe") << false;
        QTest::newRow("unc") << QStringLiteral("\\\\servidor\\share\\x.exe") << false;
        // Read as a URL this has a host but no scheme, so a check on the host alone would let it
        // through.
        QTest::newRow("unc com barras") << QStringLiteral("//servidor/share/x.exe") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        // The opposite case: the right scheme with an empty host. Both parts have to be there.
        QTest::newRow("https sem host") << QStringLiteral("https:///x") << false;
        // A name and password before the host are refused even though the scheme and the host are
        // fine.
        QTest::newRow("credenciais") << QStringLiteral("https://user:pw@telvio.com.br/") << false;
        QTest::newRow("vazio") << QString() << false;
    }
    void navegadorSoAbreHttps()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, aceito);
        QCOMPARE(host::enderecoNavegavel(endereco), aceito);
        // Only refused addresses go on to abrirNoNavegador, which must answer false by itself. An
        // accepted one stops at the check above, so a test run does not ask for a real browser.
        if (!aceito)
            QCOMPARE(concluir(host::abrirNoNavegador(endereco)), false);
    }

    void sondaTv_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<bool>("tv");
        // A null array stands for a variable that is not set; sondaTv tells it from a set one with
        // isNull.
        QTest::newRow("ausente") << QByteArray() << false;
        QTest::newRow("um") << QByteArray("1") << true;
        QTest::newRow("zero") << QByteArray("0") << false;
        // The value is not read as a general boolean: "1" turns TV mode on, the word "true" does
        // not.
        QTest::newRow("true") << QByteArray("true") << false;
    }
    void sondaTv()
    {
        QFETCH(QByteArray, valor);
        QFETCH(bool, tv);
        if (valor.isNull())
            qunsetenv("TELVIO_TV");
        else
            qputenv("TELVIO_TV", valor);
        QCOMPARE(concluir(host::detectTv()), tv);
        qunsetenv("TELVIO_TV");
    }

    void sonda4k_data()
    {
        QTest::addColumn<QVariant>("resposta");
        QTest::addColumn<int>("entradas");
        QTest::addColumn<bool>("suporta");
        const auto mapa = [](std::initializer_list<std::pair<const char*, QVariant>> itens) {
            QVariantMap m;
            for (const auto& [k, v] : itens)
                m.insert(QString::fromLatin1(k), v);
            return QVariant(m);
        };
        QTest::newRow("tudo") << mapa({{"tela4k", true}, {"hevc4k", true}, {"hdr10", true}}) << 3 << true;
        // An entry that is missing counts as not supported: two entries arrive, yet the answer is
        // false.
        QTest::newRow("sem hdr10") << mapa({{"tela4k", true}, {"hevc4k", true}}) << 2 << false;
        QTest::newRow("hdr10 falso") << mapa({{"tela4k", true}, {"hevc4k", true}, {"hdr10", false}}) << 3 << false;
        QTest::newRow("nada") << QVariant() << 0 << false;
        QTest::newRow("lista em vez de mapa") << QVariant(QVariantList{true}) << 0 << false;
        // One value of the wrong type drops the whole map. The 1 here is an int, so 0 entries are
        // expected, not the 2 that are real booleans.
        QTest::newRow("valor nao bool") << mapa({{"tela4k", 1}, {"hevc4k", true}, {"hdr10", true}}) << 0 << false;
    }
    void sonda4k()
    {
        QFETCH(QVariant, resposta);
        QFETCH(int, entradas);
        QFETCH(bool, suporta);
        QString metodoPedido;
        // The handler records the method it was asked for, so the test also fixes the name
        // "capacidade4k" that the other side of the channel has to answer to.
        MethodChannel::registerHandler(QStringLiteral("telvio/aparelho"), [&](const QString& metodo, const QVariant&) {
            metodoPedido = metodo;
            return resposta;
        });
        const auto mapa = concluir(host::detectar4k());
        QCOMPARE(metodoPedido, QStringLiteral("capacidade4k"));
        QCOMPARE(mapa.size(), entradas);
        QCOMPARE(host::suporta4k(mapa), suporta);
        // The probe answers; what the run keeps is start-up's to write.
        QCOMPARE(globais().suporta4k, false);
    }

    void sonda4kSemCanal()
    {
        // With no handler on the channel the probe still ends, with an empty map instead of an
        // exception.
        QVERIFY(concluir(host::detectar4k()).isEmpty());
    }

    void espacoLivre()
    {
        QTemporaryDir dir;
        const auto livre = concluir(host::espacoLivre(dir.path()));
        QVERIFY(livre.has_value());
        QVERIFY(*livre > 0);
        // nullopt means that the space could not be found out, which callers can tell from a disk
        // with 0 bytes free. An empty path gets the same answer.
        QCOMPARE(concluir(host::espacoLivre(QStringLiteral("/nao/existe/volume"))), std::nullopt);
        QCOMPARE(concluir(host::espacoLivre(QString())), std::nullopt);
    }

    // Other local users reach nothing in the data and cache folders: both are
    // owner-only when made, and made so when an earlier run left them open
    // (the files inside keep their modes; nobody else can enter).
    void pastasSoDoDono_data()
    {
        QTest::addColumn<QString>("qual");
        QTest::addColumn<bool>("existiaAberta");
        QTest::newRow("dados, nova") << "dados" << false;
        QTest::newRow("dados, aberta antes") << "dados" << true;
        QTest::newRow("cache, nova") << "cache" << false;
        QTest::newRow("cache, aberta antes") << "cache" << true;
    }
    void pastasSoDoDono()
    {
        QFETCH(QString, qual);
        QFETCH(bool, existiaAberta);
        QTemporaryDir raiz;
        const QByteArray dadosAntes = qgetenv("XDG_DATA_HOME");
        const QByteArray cacheAntes = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_DATA_HOME", raiz.filePath(QStringLiteral("dados")).toUtf8());
        qputenv("XDG_CACHE_HOME", raiz.filePath(QStringLiteral("cache")).toUtf8());
        // A guard, because a failed QVERIFY returns from the test early. A variable that was not
        // set before comes back empty, which the XDG rules treat as not set.
        const auto restaurar = qScopeGuard([&] {
            qputenv("XDG_DATA_HOME", dadosAntes);
            qputenv("XDG_CACHE_HOME", cacheAntes);
        });
        const bool dados = qual == QLatin1String("dados");
        const QString esperada =
            QStandardPaths::writableLocation(dados ? QStandardPaths::AppDataLocation : QStandardPaths::CacheLocation);
        // Stops the test before it touches any permission if the new environment was not picked
        // up; otherwise the user's real folders would be changed.
        QVERIFY(esperada.startsWith(raiz.path()));
        const auto soDono = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        const auto abertaATodos = soDono | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        const QString antigo = QDir(esperada).filePath(QStringLiteral("historico.json"));
        // Leaves what an earlier run could have left: the folder at 755 with a file of mode 644 in
        // it. The 700 found later can then only come from the call under test.
        if (existiaAberta) {
            QVERIFY(QDir().mkpath(esperada));
            QVERIFY(QFile::setPermissions(esperada, abertaATodos));
            QFile arquivo(antigo);
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            QVERIFY(arquivo.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
        }

        const QString pasta = dados ? host::pastaDadosApp() : host::pastaCacheApp();
        QCOMPARE(pasta, esperada);
        QCOMPARE(modo(pasta), QStringLiteral("700"));
        if (existiaAberta)
            QVERIFY(QFile::exists(antigo));   // what was there stays
        if (dados) {
            // The preferences are written inside it.
            Preferencias::usarArquivo(QString());
            // Writing a value gives the checks below a file on disk to find.
            Preferencias::definirTexto(QStringLiteral("teste"), QStringLiteral("1"));
            QCOMPARE(QFileInfo(Preferencias::arquivo()).absolutePath(), pasta);
            QVERIFY(QFile::exists(Preferencias::arquivo()));
        }
    }

    void identificadorDaMaquina()
    {
        const auto id = host::identificadorMaquina();
        // The lookup has run by now, but its result is judged only where one of the two files
        // exists; elsewhere the test is skipped, not failed.
        if (!QFile::exists(QStringLiteral("/etc/machine-id")) && !QFile::exists(QStringLiteral("/var/lib/dbus/machine-id")))
            QSKIP("this machine has no machine-id");
        QVERIFY(id.has_value());
        QVERIFY(!id->isEmpty());
        // A machine-id file ends in a line break, which must not become part of the identifier.
        QCOMPARE(*id, id->trimmed());
    }
};

TELVIO_TESTE(QCoreApplication, TstHost)
#include "tst_host.moc"
