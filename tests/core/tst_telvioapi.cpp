/*
 * Runs the TelvioApi calls against a fake backend and checks both sides: what the caller gets and
 * what was sent or stored. One environment, m_amb, holds the fake and the protected store and is
 * reset before each row. A test usually signs in, arranges a fault with backend().falhar, makes
 * the call, and then looks at the received request, the saved token and the cached session.
 * Outcomes are compared as short texts such as "ok", "formato", "rede" or "telvio:" with a
 * message, which testes::desfecho or testes::classificar makes from the result or exception. Tests
 * about timing start the call with acompanhar and wait for the request before they act.
 */
#include "support/ProgramaDeTestes.h"
#include "core/Globais.h"
#include "core/backend/Perfis.h"
#include "core/backend/TelvioApi.h"
#include "core/secrets/Cofre.h"
#include "core/settings/Preferencias.h"
#include "platform/Host.h"
#include "support/AmbienteBackend.h"
#include "support/Desfecho.h"
#include "support/RelogioManual.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::FalhaBackend;
using testes::concluir;
using testes::desfecho;

namespace {

const QString kEmail = QStringLiteral("ana@example.com");
// Names of the entries in the protected store. The tests read them there directly, besides asking
// TelvioApi, so they must equal the names the client writes under.
const QString kEntradaToken = QStringLiteral("telvio_app_token");
const QString kEntradaSessao = QStringLiteral("telvio_media_session");
// Expected both when no token is stored, in which case nothing is sent, and when the backend
// answers 401.
const QString kExpirada = QStringLiteral("expirada:Sessão expirada. Entre novamente.");
// A cached session from before the call under test. Its https address passes the address rule, and
// its token "t0" shows afterwards whether the cache was kept or replaced.
const QString kSessaoAntiga =
    QStringLiteral("{\"serverUrl\":\"https://antigo.example\",\"userId\":\"u0\",\"accessToken\":\"t0\"}");

// Every endpoint of the client, by the name its table rows use.
QCoro::Task<void> chamar(QString operacao)
{
    // The name is a by-value parameter because a coroutine may outlive the caller's argument: a
    // reference could dangle after the first suspension. Results are dropped and errors pass
    // through, so a table row can name an endpoint and compare the outcome alone.
    if (operacao == QLatin1String("loginStart"))
        co_await TelvioApi::loginStart(kEmail);
    else if (operacao == QLatin1String("loginVerify"))
        co_await TelvioApi::loginVerify(kEmail, QStringLiteral("123456"));
    else if (operacao == QLatin1String("deviceStart"))
        co_await TelvioApi::deviceStart();
    else if (operacao == QLatin1String("devicePoll"))
        co_await TelvioApi::devicePoll(QStringLiteral("ABCD-EFGH"));
    else if (operacao == QLatin1String("mediaSession"))
        co_await TelvioApi::mediaSession();
    else if (operacao == QLatin1String("account"))
        co_await TelvioApi::account();
    else if (operacao == QLatin1String("aviso"))
        co_await TelvioApi::aviso();
    else if (operacao == QLatin1String("webLink"))
        co_await TelvioApi::webLink(QStringLiteral("painel"));
    else
        throw std::logic_error("unknown operation");
}

// Worked out from the machine the test runs on, so the header checks hold both on machines with an
// identifier and on those without one, where the result is empty.
std::optional<QString> hardwareEsperado()
{
    return detail::hardwareIdDe(host::identificadorMaquina());
}

// Our own headers of a request, in the order they came.
QList<QByteArray> nossosCabecalhos(const fakes::PedidoRecebido& p)
{
    // The comparison is exact, so these names must be in lower case like those the fake records.
    // Qt adds headers of its own, which is why the full list is not compared.
    static const QList<QByteArray> nossos{"authorization", "content-type", "x-telvio-device", "x-telvio-hw"};
    // Names are appended as they are met, so order is kept and a repeated name shows up as often
    // as it is recorded, which makes a doubled header fail the comparison.
    QList<QByteArray> ordem;
    for (const QByteArray& nome : p.ordemCabecalhos) {
        if (nossos.contains(nome))
            ordem.append(nome);
    }
    return ordem;
}

} // namespace

// The one request the fake received for an endpoint; fails the test otherwise.
#define PEDIDO_UNICO(nome, ponto)                                 \
    QCOMPARE(backend().pedidosPara(ponto).size(), 1);             \
    const fakes::PedidoRecebido nome = backend().pedidosPara(ponto).front()

// The environment is a member shared by all tests, so whatever one test stores would reach the
// next if init() did not reset it.
class TstTelvioApi : public QObject {
    Q_OBJECT
    testes::AmbienteBackend m_amb;

    fakes::BackendFalso& backend() { return m_amb.backend(); }

private slots:
    // QtTest runs this once before everything else, and a failure here keeps the tests from
    // running against an environment that did not start.
    void initTestCase() { QVERIFY(m_amb.iniciar()); }
    // Runs before each test function and again before each data row, so rows do not depend on
    // their order.
    void init() { m_amb.redefinir(); }

    // ---- e-mail sign-in -------------------------------------------------

    void loginStart_data()
    {
        // A status of 0 means that no fault is forced. The 503 row then comes from the fake's own
        // e-mail switch and the 400 row from the address "ana".
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("emailIndisponivel");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("200") << kEmail << false << 0 << "ok";
        // An unavailable e-mail service has its own message. The other failures, 400 and 500
        // alike, share the general one.
        QTest::newRow("503: e-mail service down") << kEmail << true << 0
                                                  << "telvio:Serviço de e-mail indisponível. Tente mais tarde.";
        QTest::newRow("500") << kEmail << false << 500 << "telvio:Não foi possível enviar o código. Tente novamente.";
        QTest::newRow("400: not an address") << "ana" << false << 0
                                             << "telvio:Não foi possível enviar o código. Tente novamente.";
    }
    void loginStart()
    {
        QFETCH(QString, email);
        QFETCH(bool, emailIndisponivel);
        QFETCH(int, status);
        QFETCH(QString, esperado);
        // Both ways of failing are set before the call, because the fake answers as soon as the
        // request comes in.
        backend().definirEmailIndisponivel(emailIndisponivel);
        if (status)
            backend().falhar(QStringLiteral("login/start"), FalhaBackend::comStatus(status));

        QCOMPARE(desfecho(TelvioApi::loginStart(email)), esperado);

        // The macro first compares the count, and QCOMPARE leaves the test on a mismatch, so
        // front() is not reached with an empty list. It expands to two statements and cannot be
        // the body of an if without braces.
        PEDIDO_UNICO(p, QStringLiteral("login/start"));
        QCOMPARE(p.metodo, QByteArray("POST"));
        // Compared byte for byte, so spacing and key names count. The "ana" row also shows that
        // the client sends the address as typed and leaves judging it to the backend.
        QCOMPARE(p.corpo, QByteArray("{\"email\":\"") + email.toUtf8() + "\"}");
        // Signing in carries no Authorization and no device headers, only the type of the body.
        QCOMPARE(nossosCabecalhos(p), QList<QByteArray>{"content-type"});
        QCOMPARE(p.cabecalho("content-type"), QByteArray("application/json"));
    }

    void loginVerify_data()
    {
        // When status is set, corpo is the body of the forced reply. With status 0 the fake
        // decides by the code it is given.
        QTest::addColumn<bool>("codigoCerto");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("right code") << true << 0 << QByteArray() << "ok";
        QTest::newRow("wrong code") << false << 0 << QByteArray() << "telvio:Código inválido ou expirado.";
        // The right code with a server error gives the same message as a wrong code, so the
        // message does not tell the two apart.
        QTest::newRow("500") << true << 500 << QByteArray() << "telvio:Código inválido ou expirado.";
        QTest::newRow("200 without token") << true << 200 << QByteArray("{\"ok\":true}") << "formato";
        QTest::newRow("200 with a number token") << true << 200 << QByteArray("{\"token\":7}") << "formato";
        // A token goes into the next calls' "Authorization" header as it is,
        // and an empty one would pass for a sign-in at the next start.
        QTest::newRow("200 with an empty token") << true << 200 << QByteArray("{\"token\":\"\"}") << "formato";
        // The doubled backslashes leave a JSON escape in the body, so the parsed token holds a
        // real CR LF. Put into a header as it is, it would begin a second header line named
        // X-Injetado.
        QTest::newRow("200, CR LF in the token") << true << 200 << QByteArray("{\"token\":\"t\\r\\nX-Injetado: 1\"}") << "formato";
        QTest::newRow("200, LF in the token") << true << 200 << QByteArray("{\"token\":\"t\\nX-Injetado: 1\"}") << "formato";
        QTest::newRow("200, CR in the token") << true << 200 << QByteArray("{\"token\":\"t\\r\"}") << "formato";
        QTest::newRow("200, a quote in the token") << true << 200 << QByteArray("{\"token\":\"t\\\"x\"}") << "formato";
    }
    void loginVerify()
    {
        QFETCH(bool, codigoCerto);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, esperado);
        // The sign-in has to be started first, since the right code is then read from the fake for
        // this address.
        QCOMPARE(desfecho(TelvioApi::loginStart(kEmail)), QStringLiteral("ok"));
        const QString codigo = codigoCerto ? backend().codigoEmail(kEmail) : QStringLiteral("000000");
        if (status)
            backend().falhar(QStringLiteral("login/verify"), FalhaBackend::comStatus(status, corpo));

        QCOMPARE(desfecho(TelvioApi::loginVerify(kEmail, codigo)), esperado);

        PEDIDO_UNICO(p, QStringLiteral("login/verify"));
        // The code is sent as a JSON string. As a number, a code such as 000000 would lose its
        // zeros.
        QCOMPARE(p.corpo, QByteArray("{\"email\":\"ana@example.com\",\"code\":\"") + codigo.toUtf8() + "\"}");
        QCOMPARE(nossosCabecalhos(p), QList<QByteArray>{"content-type"});
        const auto token = concluir(TelvioApi::savedToken());
        if (esperado == QLatin1String("ok")) {
            // The stored token is one the backend accepts, and it reached the protected store.
            QVERIFY(token);
            // Three views must agree: savedToken returns a token, the backend accepts it in a real
            // call, and the protected store holds the same text.
            QCOMPARE(desfecho(TelvioApi::account()), QStringLiteral("ok"));
            QCOMPARE(m_amb.segredos().value(kEntradaToken), *token);
        } else {
            // A refused token must leave no trace, neither through savedToken nor in the store.
            // Otherwise the next start would treat the user as signed in.
            QVERIFY(!token);
            QVERIFY(!m_amb.segredos().contains(kEntradaToken));
            // Still signed out: the next call sends nothing.
            QCOMPARE(desfecho(TelvioApi::account()), kExpirada);
            QVERIFY(backend().pedidosPara(QStringLiteral("account")).isEmpty());
        }
    }

    // ---- device activation ----------------------------------------------

    void deviceStart_data()
    {
        // The column is a QJsonValue so that rows can hold a number, a null, a text or Undefined,
        // which stands for a reply without the key.
        QTest::addColumn<QJsonValue>("intervalo");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("esperado");
        // The interval is cut to whole seconds, not rounded: 2.9 gives 2. An absent or null
        // interval gives 3, while a text is a format error even if it reads as a number.
        QTest::newRow("2.9 s") << QJsonValue(2.9) << 0 << "ok:2";
        QTest::newRow("10 s") << QJsonValue(10) << 0 << "ok:10";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 0 << "ok:3";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0 << "ok:3";
        QTest::newRow("a text") << QJsonValue(QStringLiteral("5")) << 0 << "formato";
        QTest::newRow("500") << QJsonValue(3) << 500 << "telvio:Não foi possível gerar o código. Tente de novo.";
    }
    void deviceStart()
    {
        QFETCH(QJsonValue, intervalo);
        QFETCH(int, status);
        QFETCH(QString, esperado);
        backend().definirIntervaloPoll(intervalo);
        if (status)
            backend().falhar(QStringLiteral("device/start"), FalhaBackend::comStatus(status));

        QString obtido;
        try {
            // desfecho would drop the value, and both fields are needed here, so the call is made
            // directly and the exception is classified by hand.
            const CodigoAtivacao ativacao = concluir(TelvioApi::deviceStart());
            QCOMPARE(ativacao.codigo, backend().ultimoCodigoAtivacao());
            // Putting the interval into the outcome lets one column check success and value
            // together, for example "ok:2" for 2.9.
            obtido = QStringLiteral("ok:%1").arg(ativacao.intervaloSegundos);
        } catch (...) {
            obtido = testes::classificar(std::current_exception());
        }
        QCOMPARE(obtido, esperado);

        // Only the hardware header, and only when the machine has an identifier.
        PEDIDO_UNICO(p, QStringLiteral("device/start"));
        QCOMPARE(p.metodo, QByteArray("POST"));
        QVERIFY(p.corpo.isEmpty());
        // Without a machine identifier the header must be absent, not sent empty, so the expected
        // list is empty in that case.
        const auto hw = hardwareEsperado();
        QCOMPARE(nossosCabecalhos(p), hw ? QList<QByteArray>{"x-telvio-hw"} : QList<QByteArray>{});
        if (hw)
            QCOMPARE(p.cabecalho("x-telvio-hw"), hw->toLatin1());
    }

    void devicePoll_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("esperado");
        // This value matches no branch in devicePoll(), so no fault is set and the fake answers
        // for a code that nobody has confirmed yet.
        QTest::newRow("waiting") << "pendente" << "ok:false";
        QTest::newRow("confirmed") << "confirmada" << "ok:true";
        // Expiry is the one state here that ends as a telvio error. A 404, a 500 or an unknown
        // status gives false, so a caller that keeps polling can simply ask again.
        QTest::newRow("expired") << "expirada" << "telvio:expirado";
        QTest::newRow("unknown code: 404") << "desconhecida" << "ok:false";
        QTest::newRow("500") << "500" << "ok:false";
        QTest::newRow("200 with another status") << "outra" << "ok:false";
        QTest::newRow("ok without token") << "semtoken" << "formato";
        // A situation that starts with a brace is itself the body of a forced 200 reply.
        QTest::newRow("ok with an empty token") << "{\"status\":\"ok\",\"token\":\"\"}" << "formato";
        QTest::newRow("ok, CR LF in the token") << "{\"status\":\"ok\",\"token\":\"t\\r\\nX-Injetado: 1\"}" << "formato";
        QTest::newRow("ok, LF in the token") << "{\"status\":\"ok\",\"token\":\"t\\nX-Injetado: 1\"}" << "formato";
    }
    void devicePoll()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, esperado);
        // A real code comes from the fake first, because confirming or expiring needs one it has
        // handed out. The "desconhecida" row then swaps it for another.
        QString codigo = concluir(TelvioApi::deviceStart()).codigo;
        if (situacao == QLatin1String("confirmada"))
            backend().confirmarAtivacao(codigo);
        else if (situacao == QLatin1String("expirada"))
            backend().expirarAtivacao(codigo);
        else if (situacao == QLatin1String("desconhecida"))
            codigo = QStringLiteral("ZZZZ-9999");
        else if (situacao == QLatin1String("500"))
            backend().falhar(QStringLiteral("device/poll"), FalhaBackend::comStatus(500));
        else if (situacao == QLatin1String("outra"))
            backend().falhar(QStringLiteral("device/poll"), FalhaBackend::comStatus(200, "{\"status\":\"waiting\"}"));
        else if (situacao == QLatin1String("semtoken"))
            backend().falhar(QStringLiteral("device/poll"), FalhaBackend::comStatus(200, "{\"status\":\"ok\"}"));
        else if (situacao.startsWith(QLatin1Char('{')))
            backend().falhar(QStringLiteral("device/poll"), FalhaBackend::comStatus(200, situacao.toUtf8()));

        QString obtido;
        // Stays false when the call throws, so the storage checks below also cover the failing
        // rows: an error must not leave a token behind.
        bool ativado = false;
        try {
            ativado = concluir(TelvioApi::devicePoll(codigo));
            obtido = ativado ? QStringLiteral("ok:true") : QStringLiteral("ok:false");
        } catch (...) {
            obtido = testes::classificar(std::current_exception());
        }
        QCOMPARE(obtido, esperado);

        PEDIDO_UNICO(p, QStringLiteral("device/poll"));
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.consulta, (QList<QPair<QString, QString>>{{QStringLiteral("code"), codigo}}));
        QVERIFY(nossosCabecalhos(p).isEmpty());
        // The poll stores the token by itself on success. A token must exist exactly when it
        // returned true, in savedToken and in the store alike.
        QCOMPARE(bool(concluir(TelvioApi::savedToken())), ativado);
        QCOMPARE(m_amb.segredos().contains(kEntradaToken), ativado);
        if (ativado)
            QCOMPARE(desfecho(TelvioApi::account()), QStringLiteral("ok"));
    }

    // The code comes from a server: whatever it holds, it stays one parameter.
    void devicePollCodificaOCodigo()
    {
        // Sent raw, "&code=x" would read as a second parameter, "+" could turn into a space and
        // "#" would cut off the rest. The fake must get back the exact text.
        const QString codigo = QStringLiteral("AB&code=x+y z#?é");
        QCOMPARE(concluir(TelvioApi::devicePoll(codigo)), false);
        PEDIDO_UNICO(p, QStringLiteral("device/poll"));
        QCOMPARE(p.consulta, (QList<QPair<QString, QString>>{{QStringLiteral("code"), codigo}}));
    }

    // The fake confirms a code by itself once enough time has passed (the demo signs in alone).
    void ativacaoAutomatica()
    {
        // The manual clock is in place before the code is requested, so the code's age is counted
        // from this clock's start.
        testes::RelogioManual relogio;
        backend().confirmarAutomaticamente(4000);
        const QString codigo = concluir(TelvioApi::deviceStart()).codigo;
        // At 3999 ms the code is still waiting, and one more millisecond reaches 4000 and confirms
        // it, so the limit itself counts as passed.
        relogio.avancar(3999ms);
        QCOMPARE(concluir(TelvioApi::devicePoll(codigo)), false);
        relogio.avancar(1ms);
        QCOMPARE(concluir(TelvioApi::devicePoll(codigo)), true);
    }

    // ---- token and sign-out ----------------------------------------------

    void logoutApagaSoOsSegredos()
    {
        // Fills every kind of state first: token, chosen profile, device id and cached session.
        // Without that, the checks after logout would pass on things that had never been there.
        m_amb.entrar();
        concluir(Perfis::escolher(QStringLiteral("p1")));
        const QString dispositivo = concluir(TelvioApi::deviceId());
        concluir(TelvioApi::mediaSession());
        QVERIFY(concluir(TelvioApi::cachedMediaSession()));

        concluir(TelvioApi::logout());

        QVERIFY(!concluir(TelvioApi::savedToken()));
        QVERIFY(!concluir(TelvioApi::cachedMediaSession()));
        QVERIFY(!m_amb.segredos().contains(kEntradaToken));
        QVERIFY(!m_amb.segredos().contains(kEntradaSessao));
        // The device id belongs to the installation and the chosen profile to the user's settings,
        // so both must outlast a sign-out. Only the two secret entries go.
        QCOMPARE(Preferencias::texto(QStringLiteral("telvio_device_id")), dispositivo);
        QCOMPARE(concluir(Perfis::atual()), QStringLiteral("p1"));
    }

    void semTokenNadaESent_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::newRow("mediaSession") << "mediaSession";
        QTest::newRow("account") << "account";
        QTest::newRow("webLink") << "webLink";
    }
    void semTokenNadaESent()
    {
        QFETCH(QString, operacao);
        // No one is signed in here, and the whole request list must be empty, so the missing token
        // is noticed before anything reaches the network.
        QCOMPARE(desfecho(chamar(operacao)), kExpirada);
        QVERIFY(backend().pedidos().isEmpty());
    }

    // ---- device and hardware ids -----------------------------------------

    void deviceIdNovo()
    {
        // The id is kept in a global after the first read. The check makes sure that this row
        // starts without one, or the creation of a new id would not be tested.
        QVERIFY(!globais().cachedDeviceId);
        const QString id = concluir(TelvioApi::deviceId());
        // The anchors matter: exactly 32 lower-case hex digits after "telvio-" and nothing else,
        // so the id fits into a header as it is.
        QVERIFY2(QRegularExpression(QStringLiteral("^telvio-[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
        QCOMPARE(Preferencias::texto(QStringLiteral("telvio_device_id")), id);
        QCOMPARE(globais().cachedDeviceId, id);

        // Read once per run: a later change of the preference is not seen.
        Preferencias::definirTexto(QStringLiteral("telvio_device_id"), QStringLiteral("outro"));
        QCOMPARE(concluir(TelvioApi::deviceId()), id);
        QCOMPARE(concluir(TelvioApi::deviceId()), id);
        QCOMPARE(globais().cachedDeviceId, id);

        // Another installation gets another id.
        m_amb.redefinir();
        QVERIFY(concluir(TelvioApi::deviceId()) != id);
    }

    void deviceIdGuardado_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<bool>("usado");
        QTest::newRow("a stored id") << "telvio-0123456789abcdef0123456789abcdef" << true;
        // A preference that exists but is empty differs from an absent one: it is returned
        // unchanged and not replaced by a new id.
        QTest::newRow("an empty one, used as it is") << "" << true;
        // The id goes into headers: one that would break them is replaced.
        QTest::newRow("CR LF") << "telvio-0123\r\nX-Injetado: 1" << false;
        QTest::newRow("LF") << "telvio-0123\nX-Injetado: 1" << false;
        QTest::newRow("CR") << "telvio-0123\r" << false;
        // Inside a quoted header parameter this quote would close the value, and the rest would
        // read as a Token parameter of its own.
        QTest::newRow("a quote") << "telvio-0123\", Token=\"x" << false;
    }
    void deviceIdGuardado()
    {
        QFETCH(QString, guardado);
        QFETCH(bool, usado);
        // Has to be set before the first deviceId() call of the row, because the id is read from
        // the preferences once per run.
        Preferencias::definirTexto(QStringLiteral("telvio_device_id"), guardado);
        const QString id = concluir(TelvioApi::deviceId());
        if (usado)
            QCOMPARE(id, guardado);
        else
            QVERIFY2(QRegularExpression(QStringLiteral("^telvio-[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
        // For a stored id that is refused, this shows that the replacement was written back, so
        // the next start finds a usable id.
        QCOMPARE(Preferencias::texto(QStringLiteral("telvio_device_id")), id);

        // A real request follows, to check the header as received: it carries the id now in use,
        // and no header named x-injetado came with it.
        m_amb.entrar();
        concluir(TelvioApi::mediaSession());
        PEDIDO_UNICO(p, QStringLiteral("media"));
        QCOMPARE(p.cabecalho("x-telvio-device"), id.toUtf8());
        QVERIFY(!p.ordemCabecalhos.contains("x-injetado"));
    }

    void hardwareId_data()
    {
        // A QVariant can be invalid, which stands for a machine without an identifier, as opposed
        // to one whose identifier is an empty text.
        QTest::addColumn<QVariant>("identificador");
        QTest::addColumn<QString>("esperado");
        // The expected result for "abc123def". The row with capitals and blanks must give the same
        // one, so the text is trimmed and lower-cased before the id is derived from it.
        const QString abc = QStringLiteral("73df9440291b87d8ca249684d5a65377d144a20a4be2fdeb71dc80e26f7f00fb");
        QTest::newRow("none") << QVariant() << "";
        QTest::newRow("empty") << QVariant(QString()) << "";
        QTest::newRow("blanks only") << QVariant(QStringLiteral(" \t \n")) << "";
        QTest::newRow("the placeholder") << QVariant(QStringLiteral("9774d56d682e549c")) << "";
        // The text is trimmed and lower-cased before it is compared with the placeholder, so this
        // spelling is refused as well.
        QTest::newRow("the placeholder in capitals") << QVariant(QStringLiteral(" 9774D56D682E549C\r\n")) << "";
        QTest::newRow("plain") << QVariant(QStringLiteral("abc123def")) << abc;
        QTest::newRow("capitals and blanks") << QVariant(QStringLiteral("  ABC123Def \n")) << abc;
    }
    void hardwareId()
    {
        QFETCH(QVariant, identificador);
        QFETCH(QString, esperado);
        const std::optional<QString> entrada =
            identificador.isValid() ? std::optional<QString>(identificador.toString()) : std::nullopt;
        const auto hw = detail::hardwareIdDe(entrada);
        QCOMPARE(hw.value_or(QString()), esperado);
        // value_or hides the difference between no id and an empty id. This line requires no id at
        // all, since an empty one would still be sent as a header.
        QCOMPARE(hw.has_value(), !esperado.isEmpty());
    }

    void hardwareIdDaMaquina()
    {
        // Asked twice, so that a result kept from the first call has to match as well.
        QCOMPARE(concluir(TelvioApi::hardwareId()), hardwareEsperado());
        QCOMPARE(concluir(TelvioApi::hardwareId()), hardwareEsperado());
    }

    // ---- media session -----------------------------------------------------

    void consultaDaSessao_data()
    {
        QTest::addColumn<QString>("perfil");
        QTest::newRow("no profile chosen") << "";
        QTest::newRow("a profile id") << "p2";
        QTest::newRow("the main-profile literal") << "principal";
        QTest::newRow("an id with delimiters") << "a&perfil=b c+d#/é";
    }
    void consultaDaSessao()
    {
        QFETCH(QString, perfil);
        m_amb.entrar();
        // The new profiles are added to those the fake already has, so that the ids chosen below
        // are known to it and the session request gets a 200.
        auto perfis = backend().perfis();
        perfis.append({QStringLiteral("p2"), QStringLiteral("Bia"), 1, false, QStringLiteral("u2"), QStringLiteral("t2")});
        perfis.append({QStringLiteral("a&perfil=b c+d#/é"), QStringLiteral("X"), 2, false, QStringLiteral("u3"),
                       QStringLiteral("t3")});
        backend().definirPerfis(perfis);
        // An empty column means that no profile is chosen, so the choice is skipped instead of
        // choosing an empty id.
        if (!perfil.isEmpty())
            concluir(Perfis::escolher(perfil));

        const MediaSession sessao = concluir(TelvioApi::mediaSession());

        PEDIDO_UNICO(p, QStringLiteral("media"));
        QCOMPARE(p.metodo, QByteArray("GET"));
        // Without a profile the request has no query at all, not an empty parameter, and the fake
        // answers with its user "jf-user-1".
        if (perfil.isEmpty()) {
            QVERIFY(p.consultaBruta.isEmpty());
            QCOMPARE(sessao.userId, QStringLiteral("jf-user-1"));
        } else {
            // The parsed query must hold one pair with the exact id. In the last row an unescaped
            // "&perfil=b" would show up as a second pair.
            QCOMPARE(p.consulta, (QList<QPair<QString, QString>>{{QStringLiteral("perfil"), perfil}}));
        }
    }

    void cabecalhosDaSessaoEmOrdem()
    {
        const QString token = m_amb.entrar();
        concluir(TelvioApi::mediaSession());
        PEDIDO_UNICO(p, QStringLiteral("media"));
        const auto hw = hardwareEsperado();
        // The order is part of the expectation: the token, then the device, then the hardware id
        // if the machine has one.
        QList<QByteArray> esperados{"authorization", "x-telvio-device"};
        if (hw)
            esperados.append("x-telvio-hw");
        QCOMPARE(nossosCabecalhos(p), esperados);
        QCOMPARE(p.cabecalho("authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(p.cabecalho("x-telvio-device"), concluir(TelvioApi::deviceId()).toUtf8());
        if (hw)
            QCOMPARE(p.cabecalho("x-telvio-hw"), hw->toLatin1());
    }

    void respostaDaSessao_data()
    {
        // The three "Depois" columns describe what is stored after the call: the token, the chosen
        // profile and which session is in the cache.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<bool>("tokenDepois");
        QTest::addColumn<bool>("perfilDepois");
        QTest::addColumn<QString>("cacheDepois");   // "nova", "antiga" or "nenhuma"
        QTest::newRow("200") << "200" << "ok" << true << true << "nova";
        // A 401 removes the token and the cached session but keeps the profile. The 404 below does
        // the reverse: the profile choice goes and the token stays.
        QTest::newRow("401: dead token") << "401" << kExpirada << false << true << "nenhuma";
        QTest::newRow("404: profile gone") << "404" << "perfil" << true << false << "nenhuma";
        const QString indisponivel = QStringLiteral("telvio:Servidor de mídia indisponível. Tente mais tarde.");
        // Server trouble says nothing about the account, so for 500 and 503 all that was stored
        // stays, the old session included.
        QTest::newRow("500") << "500" << indisponivel << true << true << "antiga";
        QTest::newRow("503") << "503" << indisponivel << true << true << "antiga";
        // A JSON object with a missing or wrongly typed field is "invalido", while a body that is
        // not a JSON object is "formato". Neither may overwrite the cache.
        QTest::newRow("200 without accessToken") << "incompleta" << "invalido" << true << true << "antiga";
        QTest::newRow("200 with a number userId") << "numero" << "invalido" << true << true << "antiga";
        QTest::newRow("200 not JSON") << "lixo" << "formato" << true << true << "antiga";
        QTest::newRow("200 a JSON list") << "lista" << "formato" << true << true << "antiga";
        QTest::newRow("connection dropped") << "queda" << "rede" << true << true << "antiga";
        QTest::newRow("dropped mid-body") << "quedaNoCorpo" << "rede" << true << true << "antiga";
    }
    void respostaDaSessao()
    {
        QFETCH(QString, caso);
        QFETCH(QString, esperado);
        QFETCH(bool, tokenDepois);
        QFETCH(bool, perfilDepois);
        QFETCH(QString, cacheDepois);
        m_amb.entrar();
        concluir(Perfis::escolher(QStringLiteral("p1")));
        // Stores an old session first, so the result can be told apart afterwards: "t0" means
        // kept, the fake's own values mean replaced, and nothing means dropped.
        concluir(Cofre::gravar(kEntradaSessao, kSessaoAntiga));
        const QString media = QStringLiteral("media");
        // The 401 comes from the fake itself, which no longer accepts the token. The other cases
        // force a reply or a broken connection. The "200" row matches no branch and gets the
        // normal answer.
        if (caso == QLatin1String("401"))
            backend().revogarTokens();
        else if (caso == QLatin1String("404") || caso == QLatin1String("500") || caso == QLatin1String("503"))
            backend().falhar(media, FalhaBackend::comStatus(caso.toInt()));
        else if (caso == QLatin1String("incompleta"))
            backend().falhar(media, FalhaBackend::comStatus(200, "{\"serverUrl\":\"http://x\",\"userId\":\"u\"}"));
        else if (caso == QLatin1String("numero"))
            backend().falhar(media, FalhaBackend::comStatus(200, "{\"serverUrl\":\"http://x\",\"userId\":5,\"accessToken\":\"t\"}"));
        else if (caso == QLatin1String("lixo"))
            backend().falhar(media, FalhaBackend::lixo());
        else if (caso == QLatin1String("lista"))
            backend().falhar(media, FalhaBackend::comStatus(200, "[{\"serverUrl\":\"http://x\"}]"));
        else if (caso == QLatin1String("queda"))
            backend().falhar(media, FalhaBackend::queda());
        else if (caso == QLatin1String("quedaNoCorpo"))
            backend().falhar(media, FalhaBackend::quedaNoCorpo());

        QCOMPARE(desfecho(TelvioApi::mediaSession()), esperado);

        QCOMPARE(bool(concluir(TelvioApi::savedToken())), tokenDepois);
        QCOMPARE(concluir(Perfis::atual()).has_value(), perfilDepois);
        const auto cache = concluir(TelvioApi::cachedMediaSession());
        if (cacheDepois == QLatin1String("nenhuma")) {
            QVERIFY(!cache);
            QVERIFY(!m_amb.segredos().contains(kEntradaSessao));
        } else if (cacheDepois == QLatin1String("antiga")) {
            // The parsed session and the stored text are both compared, so a rewrite of the entry
            // would be noticed even if the token were the same.
            QVERIFY(cache);
            QCOMPARE(cache->accessToken, QStringLiteral("t0"));
            QCOMPARE(m_amb.segredos().value(kEntradaSessao), kSessaoAntiga);
        } else {
            QVERIFY(cache);
            QCOMPARE(*cache, (MediaSession{QStringLiteral("http://127.0.0.1:8096"), QStringLiteral("jf-user-1"),
                                           QStringLiteral("jf-token-1")}));
            // The whole reply is kept, keys the record ignores included, and it reaches the protected store.
            QTRY_VERIFY(m_amb.segredos().contains(kEntradaSessao));
            const QJsonObject guardada = QJsonDocument::fromJson(m_amb.segredos().value(kEntradaSessao).toUtf8()).object();
            QCOMPARE(guardada.value(QLatin1String("perfil")).toString(), QStringLiteral("p1"));
        }
    }

    // A reply that arrives after the session was dropped belongs to the
    // previous account or profile: it changes nothing stored now, and its
    // caller gets the superseded error, never a session or a sign-out.
    void respostaAtrasada_data()
    {
        QTest::addColumn<QString>("acao");
        QTest::addColumn<int>("status");
        // Four ways to drop a session during a request, each with three late answers, make twelve
        // rows. "reentrar" signs out and in again, so a new token exists when the old reply comes.
        const QStringList acoes{QStringLiteral("logout"), QStringLiteral("escolher"), QStringLiteral("esquecer"),
                                QStringLiteral("reentrar")};
        for (const QString& acao : acoes) {
            for (int status : {200, 401, 404})
                QTest::addRow("%s, %d late", qPrintable(acao), status) << acao << status;
        }
    }
    void respostaAtrasada()
    {
        QFETCH(QString, acao);
        QFETCH(int, status);
        const QString tokenAntigo = m_amb.entrar();
        // The fake decides the answer on arrival and sends it late: 401 for a
        // token it no longer accepts, 404 for a profile it does not know.
        concluir(Perfis::escolher(status == 404 ? QStringLiteral("p9") : QStringLiteral("p1")));
        // Revoking happens at the fake only. The client still holds its token and sends it, which
        // is what brings the late 401.
        if (status == 401)
            backend().revogarTokens();
        // Only the delivery is delayed by 400 ms. Status and body stay those the fake would give
        // anyway.
        backend().falhar(QStringLiteral("media"), FalhaBackend::atraso(400));

        // Starts the call without waiting for its end, so that the session can be dropped while
        // the request is under way.
        auto pedido = testes::acompanhar(TelvioApi::mediaSession());
        // Waits until the fake has the request. Acting earlier could drop the session before
        // anything was sent, and no late reply would exist.
        QTRY_COMPARE(backend().pedidosPara(QStringLiteral("media")).size(), 1);
        QString tokenNovo;
        if (acao == QLatin1String("logout")) {
            concluir(TelvioApi::logout());
        } else if (acao == QLatin1String("escolher")) {
            // Choosing another profile also makes the pending reply obsolete, because the request
            // went out for the previous profile.
            concluir(Perfis::escolher(QStringLiteral("p2")));
        } else if (acao == QLatin1String("esquecer")) {
            concluir(Perfis::esquecer());
        } else {
            concluir(TelvioApi::logout());
            tokenNovo = m_amb.entrar();
        }
        // The actions have to finish within the 400 ms. If the reply had won, the checks below
        // would test the ordinary case, so the row fails with a clear message.
        QVERIFY2(!pedido->fim, "the reply came before the session was dropped");
        QTRY_VERIFY(pedido->fim);
        // Still one request: a superseded reply is reported to the caller and not asked for again
        // behind its back.
        QCOMPARE(backend().pedidosPara(QStringLiteral("media")).size(), 1);

        QCOMPARE(testes::classificar(pedido->erro), QStringLiteral("outro:RespostaSuperadaException"));
        QVERIFY(!concluir(TelvioApi::cachedMediaSession()));
        // Lets queued work run first, so that a late write to the store would be visible to the
        // next check.
        QCoreApplication::processEvents();
        QVERIFY(!m_amb.segredos().contains(kEntradaSessao));
        // Neither a sign-out nor a forgotten profile came of it.
        if (acao == QLatin1String("escolher")) {
            // Normally a 404 clears the chosen profile and a 401 the token. Here both belong to
            // the earlier request, so the new choice "p2" and the token must remain.
            QCOMPARE(concluir(Perfis::atual()), QStringLiteral("p2"));
            QCOMPARE(concluir(TelvioApi::savedToken()), tokenAntigo);
        }
        // Only "reentrar" sets a new token. A late 401 for the old one must not sign out the new
        // session.
        if (!tokenNovo.isEmpty())
            QCOMPARE(concluir(TelvioApi::savedToken()), tokenNovo);
    }

    // The token goes only where the backend's own rule lets credentials go,
    // fresh from the backend or from the cached copy.
    void enderecoDaSessao_data()
    {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("https to another host") << "https://jf.example:8920/jellyfin" << true;
        // The scheme is compared without regard to case, and the address comes back exactly as the
        // server wrote it.
        QTest::newRow("HTTPS in capitals") << "HTTPS://jf.example" << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8096" << true;
        QTest::newRow("http to localhost") << "http://localhost:8096" << true;
        QTest::newRow("http to ::1") << "http://[::1]:8096" << true;
        QTest::newRow("http to another host") << "http://jf.example:8096" << false;
        QTest::newRow("http to a LAN address") << "http://192.168.0.10:8096" << false;
        QTest::newRow("http to a host named like loopback") << "http://127.0.0.1.example" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("qrc") << "qrc:/Telvio/x" << false;
        QTest::newRow("ftp") << "ftp://jf.example" << false;
        QTest::newRow("ws") << "ws://127.0.0.1:8096" << false;
        QTest::newRow("an mpv-only scheme") << "ytdl://jf.example" << false;
        // By URL syntax the part before the colon reads as the scheme, so such an address does not
        // name a host at all.
        QTest::newRow("without a scheme") << "jf.example:8096" << false;
        // An accepted scheme is not enough: the host between the slashes is empty, so the address
        // is refused.
        QTest::newRow("https without a host") << "https:///Items" << false;
        QTest::newRow("empty") << "" << false;
    }
    void enderecoDaSessao()
    {
        QFETCH(QString, endereco);
        QFETCH(bool, aceito);
        m_amb.entrar();
        concluir(Cofre::gravar(kEntradaSessao, kSessaoAntiga));
        backend().definirServidorMidia(endereco);
        // Only ErroFormato is caught. An exception of another kind leaves the test and fails it,
        // so a refusal for the wrong reason does not pass.
        try {
            const MediaSession sessao = concluir(TelvioApi::mediaSession());
            QVERIFY2(aceito, "an unsafe session was taken");
            QCOMPARE(sessao.serverUrl, endereco);
        } catch (const net::ErroFormato& e) {
            QVERIFY2(!aceito, e.what());
            // The message must name the server address, which tells this refusal from a format
            // error about some other part of the reply.
            QVERIFY2(QString::fromUtf8(e.what()).contains(QStringLiteral("server address")), e.what());
        }
        // A refused session replaces nothing: the cached one stays usable.
        const auto cache = concluir(TelvioApi::cachedMediaSession());
        QVERIFY(cache);
        // After a refusal the cache still holds the older address, so a bad reply does not cost
        // the user a working session.
        QCOMPARE(cache->serverUrl, aceito ? endereco : QStringLiteral("https://antigo.example"));

        // The same address in the cached copy.
        const QJsonObject guardada{{"serverUrl", endereco}, {"userId", "u"}, {"accessToken", "t"}};
        // Writes the entry directly, as if it had been stored earlier, so the address rule is
        // tested on reading as well as on the fresh reply.
        concluir(Cofre::gravar(kEntradaSessao, QString::fromUtf8(QJsonDocument(guardada).toJson(QJsonDocument::Compact))));
        QCOMPARE(concluir(TelvioApi::cachedMediaSession()).has_value(), aceito);
    }

    void sessaoGuardada_data()
    {
        QTest::addColumn<QVariant>("texto");
        QTest::addColumn<bool>("valida");
        QTest::newRow("nothing stored") << QVariant() << false;
        QTest::newRow("not JSON") << QVariant(QStringLiteral("{serverUrl")) << false;
        QTest::newRow("a JSON list") << QVariant(QStringLiteral("[]")) << false;
        QTest::newRow("without accessToken") << QVariant(QStringLiteral("{\"serverUrl\":\"s\",\"userId\":\"u\"}")) << false;
        QTest::newRow("a number accessToken")
            << QVariant(QStringLiteral("{\"serverUrl\":\"s\",\"userId\":\"u\",\"accessToken\":5}")) << false;
        // The extra key "perfil" does no harm: only the three known fields are read into the
        // record.
        QTest::newRow("a session with other keys")
            << QVariant(QStringLiteral("{\"serverUrl\":\"https://s.example\",\"userId\":\"u\",\"accessToken\":\"t\",\"perfil\":\"p1\"}")) << true;
        // All fields are present and well typed here, so it is the address rule alone that refuses
        // this one.
        QTest::newRow("plain http to another host")
            << QVariant(QStringLiteral("{\"serverUrl\":\"http://s.example\",\"userId\":\"u\",\"accessToken\":\"t\"}")) << false;
    }
    void sessaoGuardada()
    {
        QFETCH(QVariant, texto);
        QFETCH(bool, valida);
        // An invalid variant leaves the store without the entry. Otherwise the text goes in as it
        // is, broken JSON included.
        if (texto.isValid())
            m_amb.segredos().insert(kEntradaSessao, texto.toString());
        // Unusable text must come back as no session. An exception would escape from concluir and
        // fail the row.
        const auto sessao = concluir(TelvioApi::cachedMediaSession());
        QCOMPARE(sessao.has_value(), valida);
        if (valida)
            QCOMPARE(*sessao, (MediaSession{QStringLiteral("https://s.example"), QStringLiteral("u"), QStringLiteral("t")}));
    }

    // ---- account -------------------------------------------------------------

    void account_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("200") << "200" << "ok";
        // Unlike the session request, a 401 here leaves the stored token in place, which the last
        // line of account() checks for every row.
        QTest::newRow("401 keeps the token") << "401" << kExpirada;
        QTest::newRow("500") << "500" << "telvio:Não foi possível carregar sua conta. Tente mais tarde.";
        QTest::newRow("200 not JSON") << "lixo" << "formato";
    }
    void account()
    {
        QFETCH(QString, caso);
        QFETCH(QString, esperado);
        const QString token = m_amb.entrar();
        if (caso == QLatin1String("401"))
            backend().falhar(QStringLiteral("account"), FalhaBackend::comStatus(401));
        else if (caso == QLatin1String("500"))
            backend().falhar(QStringLiteral("account"), FalhaBackend::comStatus(500));
        else if (caso == QLatin1String("lixo"))
            backend().falhar(QStringLiteral("account"), FalhaBackend::lixo());

        QString obtido;
        try {
            const AccountInfo conta = concluir(TelvioApi::account());
            QCOMPARE(conta.usuario, QStringLiteral("Ana Souza"));
            QCOMPARE(conta.email, QStringLiteral("ana@example.com"));
            // QDateTime compares moments in time, so this holds in any time zone the test runs in.
            QCOMPARE(conta.membroDesde, QDateTime(QDate(2023, 4, 1), QTime(12, 0), Qt::UTC).toLocalTime());
            obtido = QStringLiteral("ok");
        } catch (...) {
            obtido = testes::classificar(std::current_exception());
        }
        QCOMPARE(obtido, esperado);

        PEDIDO_UNICO(p, QStringLiteral("account"));
        QCOMPARE(p.metodo, QByteArray("GET"));
        // The account request carries the token alone, without the device and hardware headers of
        // the session request.
        QCOMPARE(nossosCabecalhos(p), QList<QByteArray>{"authorization"});
        QCOMPARE(concluir(TelvioApi::savedToken()), token);
    }

    void accountInfo_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QDateTime>("desde");   // invalid: none
        const QDateTime meioDia(QDate(2023, 4, 1), QTime(12, 0), Qt::UTC);
        QTest::newRow("all fields, UTC") << QByteArray("{\"usuario\":\"Ana\",\"email\":\"a@b.c\",\"membroDesde\":\"2023-04-01T12:00:00Z\"}")
                                         << "Ana" << "a@b.c" << meioDia;
        // Null, absent and wrongly typed fields all end alike: empty texts and no date, with no
        // error raised.
        QTest::newRow("nulls") << QByteArray("{\"usuario\":null,\"email\":null,\"membroDesde\":null}") << ""
                               << "" << QDateTime();
        QTest::newRow("absent") << QByteArray("{}") << "" << "" << QDateTime();
        QTest::newRow("numbers") << QByteArray("{\"usuario\":5,\"email\":true,\"membroDesde\":1680350400}") << ""
                                 << "" << QDateTime();
        // A date without a time is midnight in the local zone, so the expected value is built
        // without a UTC mark, unlike noon above.
        QTest::newRow("a date alone is local midnight") << QByteArray("{\"membroDesde\":\"2023-04-01\"}") << ""
                                                       << "" << QDateTime(QDate(2023, 4, 1), QTime(0, 0));
        // 09:00 at three hours behind UTC is 12:00 UTC, the same moment as meioDia.
        QTest::newRow("an offset") << QByteArray("{\"membroDesde\":\"2023-04-01T09:00:00-03:00\"}") << "" << ""
                                   << meioDia;
        // QDateTime holds milliseconds, so .1234567 is cut to 123 and the further digits must not
        // make the date unreadable.
        QTest::newRow("seven fractional digits") << QByteArray("{\"membroDesde\":\"2023-04-01T12:00:00.1234567Z\"}")
                                                 << "" << "" << meioDia.addMSecs(123);
        QTest::newRow("not a date") << QByteArray("{\"membroDesde\":\"ontem\"}") << "" << "" << QDateTime();
        // Month 13 has the shape of a date but is none. It gives no date instead of rolling over
        // into the next year.
        QTest::newRow("an impossible date") << QByteArray("{\"membroDesde\":\"2023-13-45\"}") << "" << ""
                                            << QDateTime();
    }
    void accountInfo()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, usuario);
        QFETCH(QString, email);
        QFETCH(QDateTime, desde);
        const AccountInfo conta = AccountInfo::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(conta.usuario, usuario);
        QCOMPARE(conta.email, email);
        QCOMPARE(conta.membroDesde.has_value(), desde.isValid());
        if (desde.isValid()) {
            QCOMPARE(*conta.membroDesde, desde);
            // Equal moments pass the line above in any zone, so the conversion to local time needs
            // a check of its own.
            QCOMPARE(conta.membroDesde->timeSpec(), Qt::LocalTime);
        }
    }

    // The body is read in the charset its Content-Type names; without one,
    // UTF-8 for JSON and Latin-1 for anything else.
    void conjuntoDeCaracteres_data()
    {
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<QByteArray>("usuario");
        // The same name in two encodings: "ç" is c3 a7 in UTF-8 and e7 in Latin-1. Read with the
        // wrong charset, it would not compare equal to "Conceição".
        QTest::newRow("JSON without charset") << QByteArray("application/json") << QByteArray("Concei\xc3\xa7\xc3\xa3o");
        QTest::newRow("text without charset") << QByteArray("text/plain") << QByteArray("Concei\xe7\xe3o");
        QTest::newRow("a named charset") << QByteArray("text/plain; charset=iso-8859-1") << QByteArray("Concei\xe7\xe3o");
    }
    void conjuntoDeCaracteres()
    {
        QFETCH(QByteArray, tipo);
        QFETCH(QByteArray, usuario);
        m_amb.entrar();
        // The interceptor refers to local variables, so it has to be removed again before the test
        // ends. It answers the account request and leaves the others to the fake by returning
        // nullopt.
        backend().servidor().interceptar([&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (!p.caminho.endsWith(QLatin1String("/account")))
                return std::nullopt;
            return fakes::RespostaFalsa::texto("{\"usuario\":\"" + usuario + "\"}", 200, tipo);
        });
        const AccountInfo conta = concluir(TelvioApi::account());
        backend().servidor().interceptar(nullptr);
        QCOMPARE(conta.usuario, QStringLiteral("Conceição"));
    }

    // ---- notice ----------------------------------------------------------------

    void aviso_data()
    {
        QTest::addColumn<QByteArray>("resposta");   // the reply body; empty: see `falha`
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("esperado");      // "nenhum", "info:<text>" or "alerta:<text>"
        // Only the exact level "info" gives a plain notice. Another level, a null or none at all
        // counts as an alert.
        QTest::newRow("info") << QByteArray("{\"aviso\":{\"mensagem\":\"Manutenção às 2h\",\"nivel\":\"info\"}}") << ""
                              << "info:Manutenção às 2h";
        QTest::newRow("another level") << QByteArray("{\"aviso\":{\"mensagem\":\"Falha\",\"nivel\":\"erro\"}}") << ""
                                       << "alerta:Falha";
        QTest::newRow("no level") << QByteArray("{\"aviso\":{\"mensagem\":\"Falha\"}}") << "" << "alerta:Falha";
        QTest::newRow("null level") << QByteArray("{\"aviso\":{\"mensagem\":\"Falha\",\"nivel\":null}}") << ""
                                    << "alerta:Falha";
        // A notice without text would show as an empty bar, so it counts as no notice, whatever
        // its level.
        QTest::newRow("empty message") << QByteArray("{\"aviso\":{\"mensagem\":\"\",\"nivel\":\"info\"}}") << "" << "nenhum";
        QTest::newRow("no message") << QByteArray("{\"aviso\":{\"nivel\":\"info\"}}") << "" << "nenhum";
        QTest::newRow("no notice") << QByteArray("{}") << "" << "nenhum";
        QTest::newRow("notice not an object") << QByteArray("{\"aviso\":\"texto\"}") << "" << "nenhum";
        QTest::newRow("message a number") << QByteArray("{\"aviso\":{\"mensagem\":5}}") << "" << "nenhum";
        QTest::newRow("a JSON list") << QByteArray("[]") << "" << "nenhum";
        QTest::newRow("500") << QByteArray() << "500" << "nenhum";
        QTest::newRow("not JSON") << QByteArray() << "lixo" << "nenhum";
        QTest::newRow("connection dropped") << QByteArray() << "queda" << "nenhum";
    }
    void aviso()
    {
        QFETCH(QByteArray, resposta);
        QFETCH(QString, falha);
        QFETCH(QString, esperado);
        m_amb.entrar();
        const QString ponto = QStringLiteral("aviso");
        // A reply body in the row comes first, and the failure name is used only when it is empty.
        // The body sent with 500 holds a readable notice, so the row proves that the status is
        // checked before the body.
        if (!resposta.isEmpty())
            backend().falhar(ponto, FalhaBackend::comStatus(200, resposta));
        else if (falha == QLatin1String("500"))
            backend().falhar(ponto, FalhaBackend::comStatus(500, "{\"aviso\":{\"mensagem\":\"x\"}}"));
        else if (falha == QLatin1String("lixo"))
            backend().falhar(ponto, FalhaBackend::lixo());
        else if (falha == QLatin1String("queda"))
            backend().falhar(ponto, FalhaBackend::queda());

        const auto aviso = concluir(TelvioApi::aviso());
        // Folds the optional and its two fields into one text, so that a row can state "nenhum" or
        // the level and message together.
        const QString obtido = !aviso ? QStringLiteral("nenhum")
                                      : (aviso->alerta ? QStringLiteral("alerta:") : QStringLiteral("info:")) + aviso->mensagem;
        QCOMPARE(obtido, esperado);
        // Asked for without any header of ours, signed in or not.
        QVERIFY(!backend().pedidosPara(ponto).isEmpty());
        // The row is signed in, so a token was available and still was not sent. The count is not
        // fixed at one because a dropped connection may make Qt send the request twice.
        QVERIFY(nossosCabecalhos(backend().pedidosPara(ponto).front()).isEmpty());
    }

    void avisoDoBackend()
    {
        // No one is signed in here, so the notice is available before any sign-in. It is set
        // without a level and therefore arrives as an alert.
        backend().definirAviso(QJsonObject{{QStringLiteral("mensagem"), QStringLiteral("Olá")}});
        const auto aviso = concluir(TelvioApi::aviso());
        QVERIFY(aviso);
        QCOMPARE(aviso->mensagem, QStringLiteral("Olá"));
        QVERIFY(aviso->alerta);
    }

    // ---- web link ---------------------------------------------------------------

    void webLink_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("200") << "200" << "ok";
        // As with the account request, the token must survive this 401. Of the replies tested
        // here, only one to the session request removes it.
        QTest::newRow("401 keeps the token") << "401" << kExpirada;
        QTest::newRow("500") << "500" << "telvio:Não foi possível abrir o painel. Tente mais tarde.";
        QTest::newRow("200 without url") << "semUrl" << "formato";
    }
    void webLink()
    {
        QFETCH(QString, caso);
        QFETCH(QString, esperado);
        const QString token = m_amb.entrar();
        const QString ponto = QStringLiteral("web-link");
        if (caso == QLatin1String("401") || caso == QLatin1String("500"))
            backend().falhar(ponto, FalhaBackend::comStatus(caso.toInt()));
        else if (caso == QLatin1String("semUrl"))
            backend().falhar(ponto, FalhaBackend::comStatus(200, "{\"link\":\"https://x\"}"));

        QString obtido;
        try {
            const QString url = concluir(TelvioApi::webLink(QStringLiteral("painel")));
            // Only the beginning is checked, up to the question mark, so the parameters after it
            // are left open.
            QVERIFY2(url.startsWith(QLatin1String("https://telvio.com.br/painel?")), qPrintable(url));
            obtido = QStringLiteral("ok");
        } catch (...) {
            obtido = testes::classificar(std::current_exception());
        }
        QCOMPARE(obtido, esperado);

        PEDIDO_UNICO(p, ponto);
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.corpo, QByteArray("{\"destino\":\"painel\"}"));
        // The order counts here too: the token first, then the type of the JSON body.
        QCOMPARE(nossosCabecalhos(p), (QList<QByteArray>{"authorization", "content-type"}));
        QCOMPARE(p.cabecalho("authorization"), "Bearer " + token.toUtf8());
        QCOMPARE(concluir(TelvioApi::savedToken()), token);
    }

    // ---- what every endpoint shares ---------------------------------------------

    void tempoEsgotado_data()
    {
        // Each row has its own limit, from 8 s for the notice to 20 s for the account. Changing a
        // limit in the client means changing it here as well.
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("ponto");
        QTest::addColumn<int>("limiteMs");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("loginStart") << "loginStart" << "login/start" << 15000 << "tempo";
        QTest::newRow("loginVerify") << "loginVerify" << "login/verify" << 15000 << "tempo";
        QTest::newRow("deviceStart") << "deviceStart" << "device/start" << 15000 << "tempo";
        QTest::newRow("devicePoll") << "devicePoll" << "device/poll" << 10000 << "tempo";
        QTest::newRow("mediaSession") << "mediaSession" << "media" << 15000 << "tempo";
        QTest::newRow("account") << "account" << "account" << 20000 << "tempo";
        // A notice that does not arrive in time is treated as none, so this call ends normally
        // where the others report "tempo".
        QTest::newRow("aviso gives none") << "aviso" << "aviso" << 8000 << "ok";
        QTest::newRow("webLink") << "webLink" << "web-link" << 15000 << "tempo";
    }
    void tempoEsgotado()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, ponto);
        QFETCH(int, limiteMs);
        QFETCH(QString, esperado);
        m_amb.entrar();
        backend().falhar(ponto, FalhaBackend::silencio());
        // Has to exist before the call starts, so that the timeout is measured on this clock and
        // the test need not wait for real seconds.
        testes::RelogioManual relogio;

        auto chamada = testes::acompanhar(chamar(operacao));
        // The request must have arrived before time moves on. Otherwise the limit could pass while
        // the call is still preparing and nothing has been sent.
        QTRY_COMPARE(backend().pedidosPara(ponto).size(), 1);
        // With a limit of 15000 the clock stops at 14999 and the call must still be open. The next
        // millisecond ends it, so limits that are too short or too long both fail.
        relogio.avancar(std::chrono::milliseconds(limiteMs - 1));
        QVERIFY(!chamada->fim);
        relogio.avancar(1ms);
        QTRY_VERIFY(chamada->fim);
        QCOMPARE(testes::classificar(chamada->erro), esperado);
    }

    void falhasDeTransporte_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<QString>("ponto");
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("esperado");
        // Each entry gives the operation, its endpoint and the outcome for a 200 that is not JSON.
        // The session request is absent because respostaDaSessao covers the same faults and what
        // they leave stored.
        const QList<std::tuple<const char*, const char*, const char*>> casos{
            {"loginStart", "login/start", "ok"},   // its 200 body is not read
            {"loginVerify", "login/verify", "formato"},
            {"deviceStart", "device/start", "formato"},
            {"devicePoll", "device/poll", "formato"},
            {"account", "account", "formato"},
            {"webLink", "web-link", "formato"},
            {"aviso", "aviso", "ok"},   // never fails
        };
        // Seven operations with three faults each make 21 rows.
        for (const auto& [operacao, ponto, lixo] : casos) {
            // The notice call turns each of these faults into no notice, so its expected outcome
            // is "ok" where the others give "rede".
            const bool aviso = QByteArray(operacao) == "aviso";
            QTest::addRow("%s: connection dropped", operacao) << operacao << ponto << "queda" << (aviso ? "ok" : "rede");
            QTest::addRow("%s: dropped mid-body", operacao) << operacao << ponto << "quedaNoCorpo" << (aviso ? "ok" : "rede");
            QTest::addRow("%s: 200 not JSON", operacao) << operacao << ponto << "lixo" << lixo;
        }
    }
    void falhasDeTransporte()
    {
        QFETCH(QString, operacao);
        QFETCH(QString, ponto);
        QFETCH(QString, falha);
        QFETCH(QString, esperado);
        // Needed for the calls that carry a token: without a sign-in they would stop as expired
        // before the fault could take effect.
        m_amb.entrar();
        if (falha == QLatin1String("queda"))
            backend().falhar(ponto, FalhaBackend::queda());
        else if (falha == QLatin1String("quedaNoCorpo"))
            backend().falhar(ponto, FalhaBackend::quedaNoCorpo());
        else
            backend().falhar(ponto, FalhaBackend::lixo());
        QCOMPARE(desfecho(chamar(operacao)), esperado);
        // Never retried. (A connection closed before any byte of the answer is
        // sent again once by Qt's HTTP layer itself, so that row is not counted.)
        if (falha != QLatin1String("queda"))
            QCOMPARE(backend().pedidosPara(ponto).size(), 1);
    }
};

// As in the other test, the moc output included after this line supplies the meta-object code for
// the class above, which QtTest uses to find the slots.
TELVIO_TESTE(QCoreApplication, TstTelvioApi)
#include "tst_telvioapi.moc"
