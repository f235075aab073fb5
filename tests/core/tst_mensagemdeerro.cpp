#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "core/backend/Erros.h"
#include "core/backend/MensagemDeErro.h"
#include "core/media/LeituraJson.h"
#include "core/net/Http.h"

#include <QTest>
#include <functional>

using namespace telvio;


namespace {

std::exception_ptr falhaDe(const std::function<void()>& lancar)
{
    if (!lancar)
        return nullptr;
    try {
        lancar();
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

} // namespace

class TstMensagemDeErro : public QObject {
    Q_OBJECT

private slots:
    void mensagem_data()
    {
        QTest::addColumn<std::function<void()>>("lancar");
        QTest::addColumn<QVariant>("mensagem");   // none when invalid
        QTest::addColumn<bool>("expirada");
        const QVariant conexao = QStringLiteral("Falha de conexão. Verifique sua internet.");
        QTest::newRow("own message") << std::function<void()>([] {
            throw TelvioApiException(QStringLiteral("A conta já tem o máximo de 5 perfis."));
        }) << QVariant(QStringLiteral("A conta já tem o máximo de 5 perfis.")) << false;
        QTest::newRow("expired sign-in") << std::function<void()>([] {
            throw TelvioApiException(QStringLiteral("Sessão expirada. Entre novamente."));
        }) << QVariant(QStringLiteral("Sessão expirada. Entre novamente.")) << true;
        QTest::newRow("other words do not expire") << std::function<void()>([] {
            throw TelvioApiException(QStringLiteral("entre de novo"));
        }) << QVariant(QStringLiteral("entre de novo")) << false;
        QTest::newRow("no connection") << std::function<void()>([] { throw net::ErroRede("refused"); }) << conexao << false;
        QTest::newRow("time limit") << std::function<void()>([] { throw net::TempoEsgotado(); }) << conexao << false;
        QTest::newRow("unreadable reply") << std::function<void()>([] { throw net::ErroFormato("not JSON"); }) << conexao
                                          << false;
        QTest::newRow("malformed record") << std::function<void()>([] { throw json::ErroTipo("\"Id\" is missing"); })
                                          << conexao << false;
        QTest::newRow("not a standard exception") << std::function<void()>([] { throw 7; }) << conexao << false;
        QTest::newRow("superseded reply: nothing to show")
            << std::function<void()>([] { throw RespostaSuperadaException(); }) << QVariant() << false;
        QTest::newRow("no failure") << std::function<void()>() << QVariant() << false;
    }
    void mensagem()
    {
        QFETCH(std::function<void()>, lancar);
        QFETCH(QVariant, mensagem);
        QFETCH(bool, expirada);
        const std::exception_ptr erro = falhaDe(lancar);
        const std::optional<QString> esperada =
            mensagem.isValid() ? std::optional<QString>(mensagem.toString()) : std::nullopt;
        QCOMPARE(mensagemDeErro(erro), esperada);
        QCOMPARE(sessaoExpirada(erro), expirada);
        // The same from inside a catch block.
        try {
            if (erro)
                std::rethrow_exception(erro);
        } catch (const std::exception& e) {
            QCOMPARE(mensagemDeErro(e), esperada);
            QCOMPARE(sessaoExpirada(e), expirada);
        } catch (...) {
        }
    }
};

TELVIO_TESTE(QCoreApplication, TstMensagemDeErro)
#include "tst_mensagemdeerro.moc"
