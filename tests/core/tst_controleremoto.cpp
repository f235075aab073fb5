/*
 * Drives ControleRemoto against a fake server and socket, from the address it connects to through
 * keep-alives, stop orders, reconnection and closing. Tests that need a session build an Ambiente,
 * call criar(), wait for the fake to see the connection, then send messages or advance the manual
 * clock and look at what came out. Stops end up in `paradas`; connections and keep-alives are
 * counted on the fake's side. The session's waits follow the manual clock, so a test must see the
 * timer scheduled, or the connection dropped, before it advances. QTRY checks wait for network
 * traffic, while the "continua" checks hold that nothing further happens.
 */
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/remoto/ControleRemoto.h"
#include "core/net/Http.h"
#include "fakes/ServidorFalso.h"
#include "fakes/SocketFalso.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/Continua.h"

#include <QJsonValue>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;


namespace {

// The spaces are useful: the token has to survive the encoding in the socket address and come back
// equal in the handshake.
const QString kTokenServidor = QStringLiteral("token do servidor");

// The surroundings of one session. Declare it before the ControleRemoto it creates: the session's
// callbacks point into this object, and locals are destroyed in reverse order, so the session goes
// first.
struct Ambiente {
    fakes::ServidorFalso servidor;
    // Built from `servidor`, so it must stay declared after it.
    fakes::SocketFalso socket{servidor, kTokenServidor};
    testes::RelogioManual relogio;
    int capacidadesEnviadas = 0;
    bool capacidadesFalham = false;
    // Read each time the session asks for its data, not once at creation.
    // tokenRecusadoTentaDeNovo() relies on this to swap the token between two attempts.
    QString token = kTokenServidor;
    QList<std::optional<QString>> paradas;

    Ambiente() { servidor.iniciar(); }

    // A session started against the fake; its stops are collected in `paradas`.
    std::unique_ptr<ControleRemoto> criar(QString serverUrl = {})
    {
        // The default address ends in a slash, the form the Authorization check in
        // conectaComTokenEDispositivoEMantemVivo() rebuilds.
        if (serverUrl.isEmpty())
            serverUrl = servidor.url().toString() + QStringLiteral("/");
        // `serverUrl` is captured by value because it is gone when criar() returns; the token is
        // reached through `this` so that later changes are seen.
        auto controle = std::make_unique<ControleRemoto>(
            [this, serverUrl] { return MediaSession{serverUrl, QStringLiteral("u1"), token}; },
            [this]() -> QCoro::Task<void> {
                // Counted before the failure, so a refused attempt counts too.
                ++capacidadesEnviadas;
                if (capacidadesFalham)
                    throw std::runtime_error("capabilities refused");
                co_return;
            });
        QObject::connect(controle.get(), &ControleRemoto::parar, controle.get(),
                         [this](std::optional<QString> m) { paradas.append(m); });
        // Started as a player starts it: nobody waits for it.
        semEsperar(controle->iniciar());
        return controle;
    }
};

} // namespace

class TstControleRemoto : public QObject {
    Q_OBJECT

private slots:
    void init() { testes::redefinirProcesso(); }

    void endereco_data()
    {
        QTest::addColumn<QString>("serverUrl");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<QString>("esperado");
        // The port is kept, https becomes wss and the final slash is dropped before "/socket". A
        // space in the token is written as "+", and a null device id falls back to "telvio-win".
        QTest::newRow("https com barra e porta") << "https://midia.exemplo:8920/" << "a b" << QString()
                                                 << "wss://midia.exemplo:8920/socket?ApiKey=a+b&deviceId=telvio-win";
        // All the trailing slashes go, but the "jellyfin" path stays in front of "/socket".
        QTest::newRow("http com caminho e barras") << "http://10.0.0.2/jellyfin///" << "t" << "telvio-00ff"
                                                   << "ws://10.0.0.2/jellyfin/socket?ApiKey=t&deviceId=telvio-00ff";
        // The reserved characters must be escaped: a bare "&" would end the parameter, and a bare
        // "+" would be read back as a space.
        QTest::newRow("token com reservados") << "https://h" << "x&y=z+1" << QString()
                                              << "wss://h/socket?ApiKey=x%26y%3Dz%2B1&deviceId=telvio-win";
        // From here on no row has an http or https scheme. The null expected value means that no
        // address at all may come back.
        QTest::newRow("ftp") << "ftp://h/" << "t" << QString() << QString();
        QTest::newRow("vazio") << "" << "t" << QString() << QString();
        QTest::newRow("sem esquema") << "midia.exemplo:8096" << "t" << QString() << QString();
    }
    void endereco()
    {
        QFETCH(QString, serverUrl);
        QFETCH(QString, token);
        QFETCH(QString, deviceId);
        QFETCH(QString, esperado);
        const auto url = ControleRemoto::enderecoSocket(serverUrl, token,
                                                        deviceId.isNull() ? std::nullopt : std::optional<QString>(deviceId));
        // Tests for null, not empty, so rows without an address must use QString() in that column.
        if (esperado.isNull()) {
            QVERIFY(!url.has_value());
        } else {
            QVERIFY(url.has_value());
            QCOMPARE(url->toString(QUrl::FullyEncoded), esperado);
        }
    }

    void periodoDoKeepAlive_data()
    {
        QTest::addColumn<QJsonValue>("dados");
        QTest::addColumn<int>("segundos");
        // The period is half of what the server asks for, in whole seconds, after the request is
        // held between 10 and 300: 15 gives 7, 4 is raised to 10 and gives 5, 301 is lowered to
        // 300 and gives 150.
        QTest::newRow("60") << QJsonValue(60) << 30;
        QTest::newRow("15") << QJsonValue(15) << 7;
        QTest::newRow("4 sobe para 10") << QJsonValue(4) << 5;
        QTest::newRow("5") << QJsonValue(5) << 5;
        QTest::newRow("301 desce para 300") << QJsonValue(301) << 150;
        QTest::newRow("1000") << QJsonValue(1000) << 150;
        QTest::newRow("real cortado") << QJsonValue(59.9) << 29;
        // A missing, textual or null value counts as 60 and gives 30. Even the text "60" is not
        // converted; it merely lands on the same result.
        QTest::newRow("ausente") << QJsonValue(QJsonValue::Undefined) << 30;
        QTest::newRow("texto") << QJsonValue(QStringLiteral("60")) << 30;
        QTest::newRow("nulo") << QJsonValue(QJsonValue::Null) << 30;
    }
    void periodoDoKeepAlive()
    {
        QFETCH(QJsonValue, dados);
        QFETCH(int, segundos);
        QCOMPARE(ControleRemoto::intervaloKeepAlive(dados), segundos);
    }

    void conectaComTokenEDispositivoEMantemVivo()
    {
        Ambiente a;
        // Set before criar(), because the handshake carries it both in the address and in the
        // Authorization header.
        globais().cachedDeviceId = QStringLiteral("telvio-0123456789abcdef0123456789abcdef");
        auto controle = a.criar();
        QTRY_COMPARE(a.socket.conexoesAbertas(), 1);
        QCOMPARE(a.capacidadesEnviadas, 1);
        const auto handshake = a.servidor.pedidosPara(QStringLiteral("/socket")).last();
        QCOMPARE(handshake.parametro(QStringLiteral("ApiKey")), kTokenServidor);
        QCOMPARE(handshake.parametro(QStringLiteral("deviceId")), *globais().cachedDeviceId);
        // The header every request carries: the server files the socket under its session.
        QCOMPARE(handshake.cabecalho("Authorization"),
                 JellyfinClient::autorizacao(MediaSession{a.servidor.url().toString() + QStringLiteral("/"), QStringLiteral("u1"),
                                                          kTokenServidor}));
        QVERIFY(handshake.cabecalho("Authorization").contains("DeviceId=\"" + globais().cachedDeviceId->toUtf8() + '"'));

        // The server asked for 60 s on connect: one at once, then every 30 s.
        QTRY_COMPARE(a.socket.keepAlivesRecebidos(), 1);
        // One second short of the period, so nothing may be sent yet; the next second completes
        // the 30.
        a.relogio.avancar(29s);
        TELVIO_CONTINUA_IGUAL(a.socket.keepAlivesRecebidos(), 1);
        a.relogio.avancar(1s);
        QTRY_COMPARE(a.socket.keepAlivesRecebidos(), 2);

        // A new rhythm replaces the old one; no second timer keeps running.
        a.socket.forceKeepAlive(4);
        QTRY_COMPARE(a.socket.keepAlivesRecebidos(), 3);
        a.relogio.avancar(5s);
        QTRY_COMPARE(a.socket.keepAlivesRecebidos(), 4);
        a.relogio.avancar(25s);
        QTRY_COMPARE(a.socket.keepAlivesRecebidos(), 9);
        TELVIO_CONTINUA_IGUAL(a.socket.keepAlivesRecebidos(), 9);
    }

    void pararEntregaAUltimaMensagem()
    {
        Ambiente a;
        auto controle = a.criar();
        auto& paradas = a.paradas;
        QTRY_COMPARE(a.socket.conexoesAbertas(), 1);

        a.socket.stop();
        QTRY_COMPARE(paradas.size(), 1);
        // No message came before this stop, so it carries none.
        QCOMPARE(paradas[0], std::nullopt);

        // Only the latest message is kept, and the first stop uses it up: of the two stops below,
        // one carries the second text and the other carries nothing.
        a.socket.displayMessage(QStringLiteral("primeira"));
        a.socket.displayMessage(QStringLiteral("Sua conta foi usada em outro aparelho"));
        a.socket.stop();
        a.socket.stop();
        QTRY_COMPARE(paradas.size(), 3);
        QCOMPARE(paradas[1], std::optional<QString>(QStringLiteral("Sua conta foi usada em outro aparelho")));
        QCOMPARE(paradas[2], std::nullopt);
    }

    void mensagensEstranhasSaoIgnoradas()
    {
        Ambiente a;
        auto controle = a.criar();
        auto& paradas = a.paradas;
        QTRY_COMPARE(a.socket.conexoesAbertas(), 1);
        a.socket.enviarTexto(QStringLiteral("isto nao e json"));
        a.socket.enviarTexto(QStringLiteral("[1,2]"));
        a.socket.displayMessage(QStringLiteral("guardada"));
        // A message whose text is a number must not replace or clear "guardada", and the Pause
        // after it must neither count as a stop nor use the text up.
        a.socket.enviarATodos({{QStringLiteral("MessageType"), QStringLiteral("GeneralCommand")},
                               {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Name"), QStringLiteral("DisplayMessage")},
                                                                    {QStringLiteral("Arguments"), QJsonObject{{QStringLiteral("Text"), 3}}}}}});
        a.socket.enviarATodos({{QStringLiteral("MessageType"), QStringLiteral("Playstate")},
                               {QStringLiteral("Data"), QJsonObject{{QStringLiteral("Command"), QStringLiteral("Pause")}}}});
        a.socket.stop();
        QTRY_COMPARE(paradas.size(), 1);
        QCOMPARE(paradas[0], std::optional<QString>(QStringLiteral("guardada")));
        QCOMPARE(a.socket.conexoesAbertas(), 1);
    }

    // A message over the size a reply may have is not taken: the connection
    // closes as on any broken one, and comes back after the usual wait.
    void mensagemGrandeDemais_data()
    {
        QTest::addColumn<qint64>("tamanho");
        QTest::addColumn<bool>("entregue");
        QTest::newRow("no limite") << net::kLimiteJson << true;
        QTest::newRow("um byte a mais") << net::kLimiteJson + 1 << false;
    }
    void mensagemGrandeDemais()
    {
        QFETCH(qint64, tamanho);
        QFETCH(bool, entregue);
        Ambiente a;
        auto controle = a.criar();
        QTRY_VERIFY(controle->conectado());
        QString parar = QStringLiteral(R"({"MessageType":"Playstate","Data":{"Command":"Stop"}})");
        // Padded with spaces to exactly `tamanho`. Trailing blanks leave the JSON valid, so the
        // two rows differ in size alone. The text is ASCII, so characters and bytes are the same
        // number.
        parar.append(QString(tamanho - parar.size(), QLatin1Char(' ')));
        a.socket.enviarTexto(parar);
        if (entregue) {
            QTRY_COMPARE(a.paradas.size(), 1);
            QVERIFY(controle->conectado());
            return;
        }
        QTRY_VERIFY(!controle->conectado());
        // The oversized message held a valid stop, and it must be dropped with the connection.
        QVERIFY(a.paradas.isEmpty());
        a.relogio.avancar(10s);
        QTRY_COMPARE(a.socket.conexoesAceitas(), 2);
        QTRY_VERIFY(controle->conectado());
        a.socket.stop();
        QTRY_COMPARE(a.paradas.size(), 1);
    }

    void reconectaDezSegundosAposQueda()
    {
        Ambiente a;
        auto controle = a.criar();
        QTRY_COMPARE(a.socket.conexoesAceitas(), 1);
        QTRY_VERIFY(controle->conectado());
        a.socket.derrubar();
        QTRY_VERIFY(!controle->conectado());
        // Together, 9999 ms without a new connection and 1 ms more with one fix the wait at
        // exactly ten seconds.
        a.relogio.avancar(9999ms);
        TELVIO_CONTINUA_IGUAL(a.socket.conexoesAceitas(), 1);
        a.relogio.avancar(1ms);
        QTRY_COMPARE(a.socket.conexoesAceitas(), 2);
        QTRY_VERIFY(controle->conectado());
    }

    void tokenRecusadoTentaDeNovo()
    {
        Ambiente a;
        a.token = QStringLiteral("revogado");
        auto controle = a.criar();
        QTRY_COMPARE(a.servidor.pedidosPara(QStringLiteral("/socket")).size(), 1);
        // Wait for the retry to be scheduled before advancing: time moved earlier would not count
        // towards an alarm that does not exist yet.
        QTRY_COMPARE(a.relogio.alarmesAtivos(), 1);
        QCOMPARE(a.socket.conexoesAceitas(), 0);
        a.token = kTokenServidor;
        a.relogio.avancar(10s);
        QTRY_COMPARE(a.socket.conexoesAceitas(), 1);
    }

    void capacidadesQueFalhamNaoImpedem()
    {
        Ambiente a;
        // The refusal throws inside the callback; the socket must connect all the same.
        a.capacidadesFalham = true;
        auto controle = a.criar();
        QTRY_COMPARE(a.socket.conexoesAceitas(), 1);
    }

    void enderecoInutilNaoConectaNemAgenda()
    {
        Ambiente a;
        auto controle = a.criar(QStringLiteral("ftp://midia/"));
        // An address that cannot be used is not retried: no alarm is left waiting and the server
        // sees no request.
        TELVIO_CONTINUA_IGUAL(a.relogio.alarmesAtivos(), 0);
        QCOMPARE(a.servidor.pedidos().size(), 0);
    }

    void fecharCancelaReconexaoPendente()
    {
        Ambiente a;
        auto controle = a.criar();
        auto& paradas = a.paradas;
        QTRY_VERIFY(controle->conectado());
        a.socket.derrubar();
        QTRY_COMPARE(a.relogio.alarmesAtivos(), 1);
        controle->fechar();
        // Compared at once, without waiting: fechar() has to cancel the alarm before it returns.
        QCOMPARE(a.relogio.alarmesAtivos(), 0);
        // Six times the reconnection wait, so a retry that survived would show up as a second
        // connection.
        a.relogio.avancar(60s);
        TELVIO_CONTINUA_IGUAL(a.socket.conexoesAceitas(), 1);
        QVERIFY(paradas.isEmpty());
    }

    void fecharDuranteAConexaoNaoUsaASessao()
    {
        Ambiente a;
        auto controle = a.criar();
        // Closed straight after criar(), which does not wait for iniciar(), so the connection is
        // still being made.
        controle->fechar();
        // Long enough for a connection over loopback to have opened.
        QVERIFY(testes::continua([&] { return !controle->conectado() && a.socket.conexoesAbertas() == 0; }, 200ms));
    }

    void pararAposFecharNaoEntrega()
    {
        Ambiente a;
        auto controle = a.criar();
        auto& paradas = a.paradas;
        QTRY_VERIFY(controle->conectado());
        a.socket.stop();
        // The stop is on its way; closing first means it is never delivered.
        QTRY_COMPARE(a.socket.conexoesAbertas(), 1);
        // Here the session is destroyed rather than closed with fechar(). `paradas` belongs to the
        // Ambiente, so it can still be read afterwards.
        controle.reset();
        QVERIFY(testes::continua([&] { return paradas.isEmpty(); }));
    }
};

TELVIO_TESTE(QCoreApplication, TstControleRemoto)
#include "tst_controleremoto.moc"
