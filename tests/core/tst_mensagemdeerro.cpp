/*
 * Data-driven checks of how a thrown exception becomes a failure kind, a text for the screen and
 * an answer on whether the sign-in expired. Each row of porTipo_data stores a lambda that throws;
 * falhaDe runs it and keeps what came out, and porTipo questions the functions under test with
 * that pointer. It then rethrows the same exception and asks again through a std::exception
 * reference, so both ways of calling must agree. A separate test covers the null pointer, where
 * nothing failed.
 */
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "core/async/Guarda.h"
#include "core/backend/Erros.h"
#include "core/backend/MensagemDeErro.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/DecodificarJson.h"
#include "core/media/LeituraJson.h"
#include "core/net/Http.h"

#include <QTest>
#include <functional>

using namespace telvio;


namespace {

// What a screen shows for a failure: its own message, the screen's text for
// failures without one, or nothing.
enum Mostra { Propria, DaTela, Nada };

// Catches everything, even a thrown int, so the row for a non-standard exception can be captured
// too. The result is null when lancar returns without throwing.
std::exception_ptr falhaDe(const std::function<void()>& lancar)
{
    try {
        lancar();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// DaTela rows expect this text back when it is passed as the second argument of mensagemDeErro,
// and kFalhaDeConexao when it is not.
const QString kDaTela = QStringLiteral("O servidor demorou a responder. Tente de novo.");

} // namespace

class TstMensagemDeErro : public QObject {
    Q_OBJECT

private slots:
    // One row per kind of failure, each thrown as the program throws it.
    void porTipo_data()
    {
        QTest::addColumn<std::function<void()>>("lancar");
        // Both enums travel as int, so they need no metatype of their own and a mismatch prints as
        // two numbers.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("mostra");
        QTest::addColumn<QString>("propria");
        using F = std::function<void()>;
        // The lambdas below copy these strings, since they run in porTipo after this function has
        // returned.
        const QString cheia = QStringLiteral("A conta já tem o máximo de 5 perfis.");
        const QString expirada = QStringLiteral("Sessão expirada. Entre novamente.");
        QTest::newRow("the service's refusal")
            << F([cheia] { throw TelvioApiException(cheia); }) << int(TipoFalha::servico) << int(Propria) << cheia;
        QTest::newRow("expired sign-in") << F([] { throw TelvioApiException::sessaoExpirada(); })
                                         << int(TipoFalha::sessaoExpirada) << int(Propria) << expirada;
        // Same text as the row above, but thrown through the plain constructor: the kind must be
        // servico and sessaoExpirada must say false, so the wording cannot decide the kind.
        QTest::newRow("the same words alone do not expire")
            << F([expirada] { throw TelvioApiException(expirada); }) << int(TipoFalha::servico) << int(Propria)
            << expirada;
        QTest::newRow("profile gone") << F([] { throw PerfilInexistenteException(); })
                                      << int(TipoFalha::perfilInexistente) << int(DaTela) << QString();
        // This row and the next expect no message at all, even when the caller supplies a text for
        // the screen.
        QTest::newRow("superseded reply") << F([] { throw RespostaSuperadaException(); }) << int(TipoFalha::superada)
                                          << int(Nada) << QString();
        QTest::newRow("screen gone") << F([] { throw ObjetoEncerrado(); }) << int(TipoFalha::encerrado) << int(Nada)
                                     << QString();
        // The text inside the exception is technical: "refused" must not reach the screen, which
        // gets its own text instead.
        QTest::newRow("no connection") << F([] { throw net::ErroRede("refused"); }) << int(TipoFalha::rede)
                                       << int(DaTela) << QString();
        QTest::newRow("time limit") << F([] { throw net::TempoEsgotado(); }) << int(TipoFalha::rede) << int(DaTela)
                                    << QString();
        QTest::newRow("unreadable reply") << F([] { throw net::ErroFormato("not UTF-8"); }) << int(TipoFalha::formato)
                                          << int(DaTela) << QString();
        QTest::newRow("not JSON") << F([] { throw JsonInvalido("not JSON"); }) << int(TipoFalha::formato)
                                  << int(DaTela) << QString();
        QTest::newRow("malformed record") << F([] { throw json::ErroTipo("\"Id\" is missing"); })
                                          << int(TipoFalha::formato) << int(DaTela) << QString();
        QTest::newRow("download refused") << F([] { throw DownloadDenied(); }) << int(TipoFalha::recusada)
                                          << int(DaTela) << QString();
        QTest::newRow("disk full") << F([] { throw DownloadSemEspaco(); }) << int(TipoFalha::local) << int(DaTela)
                                   << QString();
        QTest::newRow("a library's exception") << F([] { throw std::invalid_argument("no \"id\""); })
                                               << int(TipoFalha::formato) << int(DaTela) << QString();
        // An int has no std::exception base, so this row is checked only through the exception_ptr
        // calls; after the rethrow it lands in the empty catch at the end of porTipo.
        QTest::newRow("not a standard exception") << F([] { throw 7; }) << int(TipoFalha::formato) << int(DaTela)
                                                  << QString();
    }
    void porTipo()
    {
        QFETCH(std::function<void()>, lancar);
        QFETCH(int, tipo);
        QFETCH(int, mostra);
        QFETCH(QString, propria);
        const std::exception_ptr erro = falhaDe(lancar);
        // Stops a row whose lambda did not throw, because rethrowing a null pointer further down
        // is undefined behaviour.
        QVERIFY(erro);
        // The fallback is a parameter so that one rule serves both calls: the one with the default
        // text and the one with the screen's text.
        const auto esperada = [&](const QString& daTela) -> std::optional<QString> {
            switch (mostra) {
            case Propria:
                return propria;
            case DaTela:
                return daTela;
            default:
                return std::nullopt;
            }
        };
        const bool expirou = tipo == int(TipoFalha::sessaoExpirada);
        QCOMPARE(int(tipoDeFalha(erro)), tipo);
        QCOMPARE(mensagemDeErro(erro), esperada(kFalhaDeConexao));
        QCOMPARE(mensagemDeErro(erro, kDaTela), esperada(kDaTela));
        QCOMPARE(sessaoExpirada(erro), expirou);
        // The same from inside a catch block.
        try {
            // Here the static type is only std::exception, so the overloads have to find the real
            // kind from a base reference and still give the same answers.
            std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            QCOMPARE(int(tipoDeFalha(e)), tipo);
            QCOMPARE(mensagemDeErro(e), esperada(kFalhaDeConexao));
            QCOMPARE(mensagemDeErro(e, kDaTela), esperada(kDaTela));
            QCOMPARE(sessaoExpirada(e), expirou);
        } catch (...) {
        }
    }

    void semFalhaNadaAMostrar()
    {
        // A null pointer means no failure, so the answer is no message rather than the fallback,
        // with or without a text from the screen.
        QCOMPARE(mensagemDeErro(std::exception_ptr()), std::nullopt);
        QCOMPARE(mensagemDeErro(std::exception_ptr(), kDaTela), std::nullopt);
        QVERIFY(!sessaoExpirada(std::exception_ptr()));
    }
};

TELVIO_TESTE(QCoreApplication, TstMensagemDeErro)
#include "tst_mensagemdeerro.moc"
