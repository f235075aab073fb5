/*
 * Checks what TelvioApi::reportarErro posts to the fake backend: body, headers, masked secrets,
 * limits on repeats, and how a failed send ends. Sent texts are remembered for the whole run, so
 * every test starts from m_amb.redefinir(). Most tests finish a report with concluir and then read
 * the requests that the backend received. The last two let a detached coroutine throw instead, and
 * check that the installed hook turns the error into a report.
 */
#include "support/ProgramaDeTestes.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/backend/RelatorioErros.h"
#include "support/AmbienteBackend.h"
#include "support/Desfecho.h"
#include "support/RelogioManual.h"

#include <QJsonDocument>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::FalhaBackend;
using testes::concluir;

namespace {

// Used both to count requests and to script failures, so the two refer to the same endpoint.
const QString kPonto = QStringLiteral("erros");

// The keys of a JSON object text, in the order they were written.
QStringList chavesEmOrdem(const QByteArray& json)
{
    QStringList chaves;
    // QJsonObject hands its keys out sorted, which loses the written order. The position of each
    // key in the raw bytes recovers it: {"tela":1,"pilha":2} gives pilha, tela from keys() but
    // tela, pilha from this function.
    const QJsonObject objeto = QJsonDocument::fromJson(json).object();
    QList<QPair<qsizetype, QString>> posicoes;
    for (const QString& chave : objeto.keys())
        posicoes.append({json.indexOf("\"" + chave.toUtf8() + "\":"), chave});
    // Pairs compare by their first member, the byte offset. The search pattern needs the colon
    // right after the closing quote, as in compact JSON; a key not found that way gets -1 and
    // sorts to the front.
    std::sort(posicoes.begin(), posicoes.end());
    for (const auto& [posicao, chave] : posicoes)
        chaves.append(chave);
    return chaves;
}

// The text is taken by value because the coroutine keeps running after the caller's expression has
// ended; a reference to a temporary would dangle by the time of the throw.
QCoro::Task<void> falharDepois(QString texto)
{
    // Puts the throw behind a wait, so the error does not come up at once in the calling code.
    // With RelogioManual in place the test has to advance the clock by 0 ms to get past it.
    co_await esperar(0ms);
    throw std::runtime_error(texto.toStdString());
}

} // namespace

class TstRelatorioErros : public QObject {
    Q_OBJECT
    testes::AmbienteBackend m_amb;
    fakes::BackendFalso& backend() { return m_amb.backend(); }
    // Counts requests that arrived, including those answered with a scripted failure. The cast
    // gives QCOMPARE an int to set against plain literals.
    int relatorios() { return int(backend().pedidosPara(kPonto).size()); }

private slots:
    void initTestCase() { QVERIFY(m_amb.iniciar()); }
    void init()
    {
        // The version and platform are set after the reset, so nothing the reset does can undo the
        // values that corpo expects.
        m_amb.redefinir();
        globais().versaoApp = QStringLiteral("1.4.2");
        globais().plataformaApp = QStringLiteral("windows");
    }
    // Runs after a failed test as well, so a hook installed by one test does not report errors
    // raised in the next.
    void cleanup() { definirGanchoErroAssincrono(nullptr); }

    void corpo_data()
    {
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QString>("pilha");
        // A QVariant column can hold three cases: a screen name, a given but empty name, and no
        // screen at all as an invalid QVariant.
        QTest::addColumn<QVariant>("tela");
        QTest::addColumn<QStringList>("chaves");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("pilhaEnviada");
        // The order in which the body must list its keys. Rows without a stack or a screen expect
        // the same order with that key left out.
        const QStringList todas{"mensagem", "pilha", "tela", "versao", "plataforma"};
        // Message and stack are both masked. For the Authorization header the mask covers the
        // scheme word as well as the credential.
        QTest::newRow("every field") << "falhou token=abc" << "em f()\nAuthorization: Bearer s" << QVariant("detalhes")
                                     << todas << "falhou token=***" << "em f()\nAuthorization: ***";
        QTest::newRow("no stack, no screen") << "falhou" << "" << QVariant() << QStringList{"mensagem", "versao", "plataforma"}
                                             << "falhou" << "";
        // A stack without text is left out of the body, but a screen that was given stays in even
        // when it has no text.
        QTest::newRow("an empty screen tag is still given")
            << "falhou" << "" << QVariant(QString()) << QStringList{"mensagem", "tela", "versao", "plataforma"} << "falhou" << "";
        const QString longa = QString(600, QLatin1Char('m'));
        QTest::newRow("600 characters: the first 500") << longa << "" << QVariant() << QStringList{"mensagem", "versao", "plataforma"}
                                                       << longa.left(500) << "";
        // Masked first, then cut: the shorter masked text keeps what follows the key.
        const QString chave = QString(480, QLatin1Char('x')) + QStringLiteral("ApiKey=") + QString(30, QLatin1Char('a'))
                              + QStringLiteral(" FIM") + QString(100, QLatin1Char('y'));
        // The raw text has 480 + 7 + 30 + 4 + 100 = 621 characters, the masked one 594, and the
        // cut leaves six of the "y". Cutting first would stop inside the secret after 13 of its 30
        // characters, and " FIM" would be lost.
        const QString chaveLimpa = (QString(480, QLatin1Char('x')) + QStringLiteral("ApiKey=*** FIM") + QString(100, QLatin1Char('y')))
                                       .left(500);
        // The same text goes in as the stack. Its 594 masked characters are below the limit of
        // 4000, so it is expected whole while the message is cut.
        QTest::newRow("masked before the cut") << chave << chave << QVariant()
                                               << QStringList{"mensagem", "pilha", "versao", "plataforma"} << chaveLimpa
                                               << TelvioApi::limparSegredos(chave);
        const QString pilhaLonga = QString(5000, QLatin1Char('p'));
        QTest::newRow("a stack of 5000: the first 4000")
            << "falhou" << pilhaLonga << QVariant() << QStringList{"mensagem", "pilha", "versao", "plataforma"} << "falhou"
            << pilhaLonga.left(4000);
    }
    void corpo()
    {
        QFETCH(QString, erro);
        QFETCH(QString, pilha);
        QFETCH(QVariant, tela);
        QFETCH(QStringList, chaves);
        QFETCH(QString, mensagem);
        QFETCH(QString, pilhaEnviada);
        // An invalid QVariant becomes nullopt, which is how a caller says that there is no screen.
        const std::optional<QString> telaDada = tela.isValid() ? std::optional<QString>(tela.toString()) : std::nullopt;

        concluir(TelvioApi::reportarErro(erro, pilha, telaDada));

        // Checked before front() is called, because QCOMPARE leaves the function on failure and
        // front() needs a list that is not empty.
        QCOMPARE(relatorios(), 1);
        const auto p = backend().pedidosPara(kPonto).front();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(chavesEmOrdem(p.corpo), chaves);
        const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
        QCOMPARE(corpo.value(QLatin1String("mensagem")).toString(), mensagem);
        QCOMPARE(corpo.value(QLatin1String("pilha")).toString(), pilhaEnviada);
        // A missing key also reads as an empty text here. Whether the key was present is settled
        // by the comparison of chaves above.
        QCOMPARE(corpo.value(QLatin1String("tela")).toString(), tela.toString());
        QCOMPARE(corpo.value(QLatin1String("versao")).toString(), QStringLiteral("1.4.2"));
        QCOMPARE(corpo.value(QLatin1String("plataforma")).toString(), QStringLiteral("windows"));
    }

    void cabecalhos_data()
    {
        QTest::addColumn<bool>("conectado");
        QTest::newRow("signed in") << true;
        QTest::newRow("nobody signed in") << false;
    }
    void cabecalhos()
    {
        QFETCH(bool, conectado);
        const QString token = conectado ? m_amb.entrar() : QString();
        concluir(TelvioApi::reportarErro(QStringLiteral("falhou")));

        QCOMPARE(relatorios(), 1);
        const auto p = backend().pedidosPara(kPonto).front();
        // The network layer adds headers of its own, so the list is narrowed to the ones the
        // client sets, still in the order they arrived.
        QList<QByteArray> nossos;
        for (const QByteArray& nome : p.ordemCabecalhos) {
            if (nome == "content-type" || nome == "authorization" || nome.startsWith("x-telvio"))
                nossos.append(nome);
        }
        QList<QByteArray> esperados{"content-type", "x-telvio-device"};
        if (conectado)
            esperados.append("authorization");
        QCOMPARE(nossos, esperados);
        QCOMPARE(p.cabecalho("content-type"), QByteArray("application/json"));
        // The installation's id, created by the report when there was none yet.
        QVERIFY(p.cabecalho("x-telvio-device").startsWith("telvio-"));
        // Asked for after the report was sent. Equal values show that the id was kept, and not
        // made anew for each use.
        QCOMPARE(p.cabecalho("x-telvio-device"), concluir(TelvioApi::deviceId()).toUtf8());
        if (conectado)
            QCOMPARE(p.cabecalho("authorization"), "Bearer " + token.toUtf8());
    }

    void umaVezPorTexto()
    {
        // The two texts differ from character 501 on, so both are cut to the same 500 characters.
        const QString base = QString(500, QLatin1Char('e'));
        concluir(TelvioApi::reportarErro(base + QStringLiteral("primeiro")));
        // The same first 500 masked characters: the same text.
        concluir(TelvioApi::reportarErro(base + QStringLiteral("segundo")));
        // Both texts become "token=***" once masked. Four calls therefore make two reports.
        concluir(TelvioApi::reportarErro(QStringLiteral("token=abc")));
        concluir(TelvioApi::reportarErro(QStringLiteral("token=xyz")));
        QCOMPARE(relatorios(), 2);
    }

    void doisAoMesmoTempo()
    {
        // Both reports are started before either is waited for. The text must be noted as sent
        // before the first request finishes, or the second call would send it again.
        auto primeiro = testes::acompanhar(TelvioApi::reportarErro(QStringLiteral("falhou")));
        auto segundo = testes::acompanhar(TelvioApi::reportarErro(QStringLiteral("falhou")));
        QTRY_VERIFY(primeiro->fim && segundo->fim);
        QCOMPARE(relatorios(), 1);
    }

    void naoReenviaDepoisDeFalhar()
    {
        // A text counts as reported even if the server refused it. The failure is cleared
        // afterwards, so a second request would have gone through and been counted.
        backend().falhar(kPonto, FalhaBackend::comStatus(500));
        concluir(TelvioApi::reportarErro(QStringLiteral("falhou")));
        backend().limparFalhas();
        concluir(TelvioApi::reportarErro(QStringLiteral("falhou")));
        QCOMPARE(relatorios(), 1);
    }

    void vinteTextosPorExecucao()
    {
        // All 25 texts differ, so it is the limit of 20 and not the check for repeats that stops
        // the last five.
        for (int i = 1; i <= 25; ++i)
            concluir(TelvioApi::reportarErro(QStringLiteral("erro %1").arg(i)));
        QCOMPARE(relatorios(), 20);
        QCOMPARE(backend().relatorios().last().value(QLatin1String("mensagem")).toString(), QStringLiteral("erro 20"));
        concluir(TelvioApi::reportarErro(QStringLiteral("erro 1")));
        QCOMPARE(relatorios(), 20);

        // A new run may report again.
        m_amb.redefinir();
        // This text was turned away before the reset. The count is 1 and not 21 because the reset
        // also empties the backend's list of requests.
        concluir(TelvioApi::reportarErro(QStringLiteral("erro 21")));
        QCOMPARE(relatorios(), 1);
    }

    void textoDoErro_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("texto");
        QTest::newRow("a std::exception") << 0 << "falhou ApiKey=***";
        QTest::newRow("TelvioApiException hides its message") << 1 << "TelvioApiException";
        QTest::newRow("something else") << 2 << "erro desconhecido";
    }
    void textoDoErro()
    {
        QFETCH(int, caso);
        QFETCH(QString, texto);
        std::exception_ptr erro;
        // The what() text goes through the same masking as a message given directly.
        if (caso == 0)
            erro = std::make_exception_ptr(std::runtime_error("falhou ApiKey=segredo"));
        else if (caso == 1)
            erro = std::make_exception_ptr(TelvioApiException(QStringLiteral("Sessão expirada. Entre novamente.")));
        else
            erro = std::make_exception_ptr(42);
        concluir(TelvioApi::reportarErro(erro));
        QCOMPARE(relatorios(), 1);
        QCOMPARE(backend().relatorios().front().value(QLatin1String("mensagem")).toString(), texto);
    }

    // Every TelvioApiException has one text form, so all of them make one report a run.
    void todasAsTelvioApiExceptionSaoUmSo()
    {
        concluir(TelvioApi::reportarErro(std::make_exception_ptr(TelvioApiException(QStringLiteral("a")))));
        concluir(TelvioApi::reportarErro(std::make_exception_ptr(TelvioApiException(QStringLiteral("b")))));
        QCOMPARE(relatorios(), 1);
    }

    void falhaNaoChegaAoChamador_data()
    {
        QTest::addColumn<QString>("falha");
        QTest::newRow("connection dropped") << "queda";
        QTest::newRow("500") << "500";
        QTest::newRow("401") << "401";
        QTest::newRow("not JSON") << "lixo";
        QTest::newRow("the protected store fails") << "armazem";
    }
    void falhaNaoChegaAoChamador()
    {
        QFETCH(QString, falha);
        // The row's tag chooses the failure; what reaches the last branch is a status number
        // written as text.
        if (falha == QLatin1String("queda"))
            backend().falhar(kPonto, FalhaBackend::queda());
        else if (falha == QLatin1String("lixo"))
            backend().falhar(kPonto, FalhaBackend::lixo());
        else if (falha == QLatin1String("armazem"))
            m_amb.armazemFalha(true);
        else
            backend().falhar(kPonto, FalhaBackend::comStatus(falha.toInt()));
        // The outcome alone is checked. How many requests arrived differs by kind of failure and
        // does not matter to the caller.
        QCOMPARE(testes::desfecho(TelvioApi::reportarErro(QStringLiteral("falhou"))), QStringLiteral("ok"));
    }

    // Errors nobody awaited reach the backend through the launcher's hook.
    void ganchoDoLancador()
    {
        m_amb.entrar();
        instalarRelatorioErros();
        // The detached task has no caller to catch its error, so the hook is the one way it can be
        // noticed.
        semEsperar(falharDepois(QStringLiteral("sem rede: http://jf/Items?api_key=segredo")));
        // The report goes out from the event loop after this point, so the test polls for it.
        QTRY_COMPARE(relatorios(), 1);
        const QJsonObject corpo = backend().relatorios().front();
        QCOMPARE(corpo.value(QLatin1String("mensagem")).toString(), QStringLiteral("sem rede: http://jf/Items?api_key=***"));
        // The hook knows no screen, so the key has to be absent and not merely empty.
        QVERIFY(!corpo.contains(QLatin1String("tela")));
    }

    // A report that fails (here by its 10 s time limit) never brings another
    // error back into the hook, and the hook keeps working afterwards.
    void falhaAoRelatarNaoVoltaAoGancho()
    {
        // Created before the first wait starts, so that the delay in falharDepois and the report's
        // time limit both run on the manual clock.
        testes::RelogioManual relogio;
        instalarRelatorioErros();
        backend().falhar(kPonto, FalhaBackend::silencio());
        semEsperar(falharDepois(QStringLiteral("primeiro")));
        // Releases the 0 ms wait in falharDepois, after which the error is thrown and reaches the
        // hook.
        relogio.avancar(0ms);
        QTRY_COMPARE(relatorios(), 1);
        // 9999 ms + 1 ms reaches the limit of 10 s exactly, without waiting that long in real
        // time.
        relogio.avancar(9999ms);
        QCOMPARE(relatorios(), 1);
        relogio.avancar(1ms);
        // A second report would need a few turns of the event loop to arrive. Since the test is
        // for something that must not happen, there is no condition to poll for.
        for (int i = 0; i < 10; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(relatorios(), 1);

        backend().limparFalhas();
        // A different text is needed here, because "primeiro" already counts as reported and would
        // be dropped.
        semEsperar(falharDepois(QStringLiteral("segundo")));
        relogio.avancar(0ms);
        QTRY_COMPARE(relatorios(), 2);
        QCOMPARE(backend().relatorios().last().value(QLatin1String("mensagem")).toString(), QStringLiteral("segundo"));
    }
};

TELVIO_TESTE(QCoreApplication, TstRelatorioErros)
#include "tst_relatorioerros.moc"
