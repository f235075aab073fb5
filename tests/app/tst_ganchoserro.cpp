/*
 * Checks that failures raised inside a QML engine become error reports, while mere warnings stop
 * at the console. Each test writes its scene to a temporary folder, installs the hooks on a fresh
 * engine before loading it, and then waits for m_relatorios to reach the expected count. Expected
 * console lines are declared before the scene is created, because QTest::ignoreMessage matches
 * only later messages and fails the test if one never comes.
 */
#include "support/ProgramaDeTestes.h"
#include "app/inicio/RelatorioErro.h"
#include "core/async/SemEsperar.h"
#include "support/CapturaLog.h"

#include <QFile>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace telvio;

namespace {

struct Relatorio {
    QString erro;
    QString pilha;
};

} // namespace

class TstGanchosErro : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QList<Relatorio> m_relatorios;

    // Gives back an empty URL when the file cannot be opened. The QFile closes as the function
    // returns, so the bytes are on disk before an engine reads them.
    QUrl escrever(const QString& nome, const QByteArray& qml)
    {
        QFile f(m_dir.filePath(nome));
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write(qml);
        return QUrl::fromLocalFile(f.fileName());
    }

private slots:
    void initTestCase()
    {
        // Read once per run, before any report could go out.
        qputenv("TELVIO_SERVICE_URL", "http://127.0.0.1:1");
    }
    void init()
    {
        m_relatorios.clear();
        definirDestinoRelatorios([this](const QString& erro, const QString& pilha) { m_relatorios.append({erro, pilha}); });
    }
    void cleanup()
    {
        // The destination captures this test object, so it must not outlast the test; QTest runs
        // cleanup() after a failed test too.
        definirDestinoRelatorios({});
        definirGanchoErroAssincrono({});
    }

    void avisosSoSaoImpressosErrosSaoRelatados()
    {
        // A component that cannot be built because a file it uses is broken.
        escrever(QStringLiteral("Filho.qml"), "import QtQuick\nItem {\n    naoExiste: 3\n}\n");
        const QUrl quebrado = escrever(QStringLiteral("Quebrado.qml"), "import QtQuick\nItem {\n    Filho {}\n}\n");
        const QUrl cena = escrever(QStringLiteral("Cena.qml"), R"(import QtQuick
Item {
    id: raiz
    property var nada: null
    property int numero: undefined
    width: height + 1
    height: width + 1
    function ler() { return nada.campo }
    Component.onCompleted: ler()
    Loader { source: "Quebrado.qml" }
}
)");
        QVERIFY(!quebrado.isEmpty() && !cena.isEmpty());

        QQmlEngine engine;
        instalarGanchosDeErro(engine);
        // The warnings still reach the console.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Binding loop detected")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Unable to assign \\[undefined\\] to int")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("TypeError: Cannot read property 'campo' of null")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Type Filho unavailable")));
        QQmlComponent componente(&engine, cena);
        // Declared after the engine and the component, so the scene is destroyed before both.
        std::unique_ptr<QObject> objeto(componente.create());
        // Quebrado.qml is reached through a Loader at run time, so its failure leaves the scene
        // itself able to build.
        QVERIFY2(objeto, qPrintable(componente.errorString()));

        // Four warnings are printed but two reports are expected: the TypeError and the failed
        // component. The binding loop and the undefined assignment do not count.
        QTRY_COMPARE(m_relatorios.size(), 2);
        // Looks a report up by its text, so their order does not matter. No match gives empty
        // strings, which fail the comparisons below.
        const auto de = [this](const QString& texto) {
            for (const Relatorio& r : std::as_const(m_relatorios))
                if (r.erro.contains(texto))
                    return r;
            return Relatorio{};
        };
        const Relatorio tipo = de(QStringLiteral("TypeError"));
        QCOMPARE(tipo.erro, QStringLiteral("TypeError: Cannot read property 'campo' of null"));
        QCOMPARE(tipo.pilha, cena.toString() + QStringLiteral(":8"));
        // The failed component's report carries the way to its cause.
        const Relatorio componenteFalhou = de(QStringLiteral("Filho"));
        QCOMPARE(componenteFalhou.erro, QStringLiteral("Type Filho unavailable"));
        const QStringList pilha = componenteFalhou.pilha.split(QLatin1Char('\n'));
        QCOMPARE(pilha.size(), 2);
        QCOMPARE(pilha[0], quebrado.toString() + QStringLiteral(":3:5"));
        QVERIFY2(pilha[1].startsWith(m_dir.filePath(QStringLiteral("Filho.qml")).prepend(QStringLiteral("file://")) + QStringLiteral(":3:5: ")),
                 qPrintable(pilha[1]));
        QVERIFY(pilha[1].contains(QStringLiteral("naoExiste")));
    }

    void valorLancadoQueNaoEErroTambemERelatado()
    {
        const QUrl cena = escrever(QStringLiteral("Lanca.qml"), "import QtQuick\nItem {\n    Component.onCompleted: { throw \"sem tipo\" }\n}\n");
        QQmlEngine engine;
        instalarGanchosDeErro(engine);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("sem tipo")));
        QQmlComponent componente(&engine, cena);
        std::unique_ptr<QObject> objeto(componente.create());
        QTRY_COMPARE(m_relatorios.size(), 1);
        // A thrown string has no error type, so the report's text is the bare value with no
        // prefix.
        QCOMPARE(m_relatorios[0].erro, QStringLiteral("sem tipo"));
    }

    // What the console shows of a view's message, and the report's own line
    // there, are masked as the report sent is.
    void linhasNoConsoleSaoMascaradas()
    {
        const QUrl cena = escrever(QStringLiteral("Segredo.qml"),
                                   "import QtQuick\nItem {\n    Component.onCompleted: { throw new Error("
                                   "\"falhou em https://m.example/x?ApiKey=SEGREDO1&mediaToken=SEGREDO2\") }\n}\n");
        testes::CapturaLog log;
        QQmlEngine engine;
        instalarGanchosDeErro(engine);
        // The closing $ lets nothing follow the last mask: ApiKey=SEGREDO1&mediaToken=SEGREDO2
        // must end as ApiKey=***&mediaToken=***.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Segredo\\.qml:3: Error: falhou em "
                                                                             "https://m\\.example/x\\?ApiKey=\\*\\*\\*&mediaToken=\\*\\*\\*$")));
        QQmlComponent componente(&engine, cena);
        std::unique_ptr<QObject> objeto(componente.create());
        // The scene's report has to arrive before the destination is cleared below, or it would no
        // longer be collected here.
        QTRY_COMPARE(m_relatorios.size(), 1);

        // Without a destination of the test's own the report goes out (to
        // nowhere: the service is this machine's closed port 1) and its line
        // reaches the console.
        definirDestinoRelatorios({});
        // A plain string must match the whole message, so both values become *** while
        // session_token= and Bearer stay readable.
        QTest::ignoreMessage(QtWarningMsg, "error: falhou com session_token=*** e Bearer ***");
        enviarRelatorioErro(QStringLiteral("falhou com session_token=SEGREDO3 e Bearer SEGREDO4"), {});
        for (const QString& m : log.mensagens())
            QVERIFY2(!m.contains(QStringLiteral("SEGREDO")), qPrintable(m));
    }
};

TELVIO_TESTE(QGuiApplication, TstGanchosErro)
#include "tst_ganchoserro.moc"
