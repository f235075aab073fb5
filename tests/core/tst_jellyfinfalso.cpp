// The fake media server keeps the real server's rules, so tests against it
// mean something.
#include "support/ProgramaDeTestes.h"
#include "core/net/Http.h"
#include "fakes/JellyfinFalso.h"
#include "support/Concluir.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QNetworkRequest>
#include <QTest>
#include <QWebSocket>

using namespace telvio;
using fakes::JellyfinFalso;
using testes::concluir;

// One server object answers the requests of all the tests here, so what one test leaves in it can
// be seen by the next. The init() slot resets just the legacy switch; a test that depends on the
// recorded reports has to clear them itself, as sessoesComoOServidor does.
class TstJellyfinFalso : public QObject {
    Q_OBJECT
    JellyfinFalso m_jf;

    // Blocks until the reply is in and hands it back whatever its status, so callers can check
    // refusals as well as successes. The path is glued onto the server's base address and
    // therefore has to start with a slash; query parameters go through comConsulta instead of
    // being written into the path.
    net::Resposta ler(const QString& caminho, const net::Cabecalhos& cabecalhos = {}, const net::Consulta& consulta = {})
    {
        net::Pedido pedido;
        pedido.url = net::comConsulta(QUrl(m_jf.url().toString() + caminho), consulta);
        pedido.cabecalhos = cabecalhos;
        return concluir(net::enviar(pedido));
    }

    // Builds the whole header value with a fixed Client and DeviceId, so two calls differ just in
    // token and scheme word. The token is placed between quotes without escaping and must not
    // contain a quote itself.
    static QByteArray autorizacao(const QString& token, const QByteArray& esquema = "MediaBrowser")
    {
        return esquema + " Client=\"TelvioApp\", Device=\"windows\", DeviceId=\"telvio-win\", Version=\"1.0\", Token=\""
            + token.toUtf8() + "\"";
    }

private slots:
    // Qt Test runs no test function when this check fails, so a server that cannot start gives one
    // clear failure instead of many.
    void initTestCase() { QVERIFY(m_jf.iniciar()); }
    // Runs before each test function and each data row. It undoes the false that some
    // formasDoToken rows leave behind, which would otherwise leak into later tests.
    void init() { m_jf.legadoAceito = true; }

    void formasDoToken_data()
    {
        // An empty cabecalho sends no header and an empty consulta sends no parameter. The
        // consulta column holds just the parameter's name, since the test pairs it with the valid
        // token.
        QTest::addColumn<QByteArray>("cabecalho");
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<bool>("legado");
        QTest::addColumn<int>("status");
        const QString t = JellyfinFalso::tokenPadrao();
        // The current forms are tried with the legacy switch off, which shows that they do not
        // depend on it.
        QTest::newRow("cabecalho") << QByteArray("Authorization") << autorizacao(t) << QString() << false << 200;
        QTest::newRow("ApiKey") << QByteArray() << QByteArray() << "ApiKey" << false << 200;
        // The refusals run with the legacy switch on, so the 401 can come only from the wrong or
        // absent token and not from a disabled form.
        QTest::newRow("token errado") << QByteArray("Authorization") << autorizacao("outro") << QString() << true << 401;
        QTest::newRow("sem token") << QByteArray() << QByteArray() << QString() << true << 401;
        // The same header and the same valid token are sent in this row and the next; the switch
        // alone turns 200 into 401.
        QTest::newRow("X-Emby-Token no 10.11") << QByteArray("X-Emby-Token") << t.toUtf8() << QString() << true << 200;
        QTest::newRow("X-Emby-Token no 12") << QByteArray("X-Emby-Token") << t.toUtf8() << QString() << false << 401;
        QTest::newRow("api_key no 12") << QByteArray() << QByteArray() << "api_key" << false << 401;
        // Here the form differs only in the scheme word before the parameters. It is accepted with
        // the switch on and refused with it off, although the token is valid both times.
        QTest::newRow("esquema Emby no 10.11") << QByteArray("Authorization") << autorizacao(t, "Emby") << QString() << true << 200;
        QTest::newRow("esquema Emby no 12") << QByteArray("Authorization") << autorizacao(t, "Emby") << QString() << false << 401;
    }
    void formasDoToken()
    {
        QFETCH(QByteArray, cabecalho);
        QFETCH(QByteArray, valor);
        QFETCH(QString, consulta);
        QFETCH(bool, legado);
        QFETCH(int, status);
        // Has to be set before the request goes out, because init() has just put it back to true.
        m_jf.legadoAceito = legado;
        net::Cabecalhos cabecalhos;
        // Without this guard, the rows that have no header would send one with an empty name.
        if (!cabecalho.isEmpty())
            cabecalhos.append({cabecalho, valor});
        net::Consulta parametros;
        if (!consulta.isEmpty())
            parametros.append({consulta, JellyfinFalso::tokenPadrao()});
        const net::Resposta resposta = ler("/Users/" + JellyfinFalso::usuarioPadrao() + "/Views", cabecalhos, parametros);
        QCOMPARE(resposta.status, status);
        // A refusal for lack of a valid token carries no body at all, unlike the 403 in
        // respostasDoServidor, which has a text.
        if (status == 401)
            QCOMPARE(resposta.corpo, QByteArray());
    }

    void respostasDoServidor()
    {
        const net::Cabecalhos ok{{"Authorization", autorizacao(JellyfinFalso::tokenPadrao())}};
        const QString u = "/Users/" + JellyfinFalso::usuarioPadrao();

        // The token is valid but the id in the path is another user's, so the answer is 403 and
        // not 401.
        const net::Resposta outro = ler("/Users/ffffffffffffffffffffffffffffffff/Views", ok);
        QCOMPARE(outro.status, 403);
        QCOMPARE(outro.corpo, QByteArray("Forbidden"));

        // An unknown item of the right user gives 404 with a problem document. Comparing just the
        // start of the type leaves room for a suffix such as a charset.
        const net::Resposta ausente = ler(u + "/Items/00000000000000000000000000000000", ok);
        QCOMPARE(ausente.status, 404);
        QVERIFY(ausente.cabecalho("Content-Type").startsWith("application/problem+json"));

        // The latest items are a bare array; list fields only when asked for.
        const net::Resposta recentes = ler(u + "/Items/Latest", ok, {{"limit", "3"}});
        // QJsonDocument::array() gives an empty array when the document is an object, so a list
        // wrapped in an object would fail the size check below.
        const QJsonArray lista = QJsonDocument::fromJson(recentes.corpo).array();
        QCOMPARE(lista.size(), 3);
        QVERIFY(!lista.first().toObject().contains("Path"));
        // The same list is asked for again with Path named in fields; the field that was missing
        // above must now be there.
        const QJsonArray comCaminho =
            QJsonDocument::fromJson(ler(u + "/Items/Latest", ok, {{"fields", "Path,MediaSourceCount"}}).corpo).array();
        QVERIFY(comCaminho.first().toObject().contains("Path"));

        // A single item has everything; ids are 32 hex digits, dates carry seven fractional digits, no nulls.
        const QString id = m_jf.idDe(QStringLiteral("A Travessia"));
        // The raw bytes are kept because the checks below look at the text itself. Parsing would
        // hide the form in which a date or a null was written.
        const QByteArray item = ler(u + "/Items/" + id, ok).corpo;
        QVERIFY(QRegularExpression("^[0-9a-f]{32}$").match(id).hasMatch());
        // The seven digits are matched as text because QDateTime keeps only milliseconds. The
        // pattern also fails when the field is missing, so this item must have a last played date.
        QVERIFY(QRegularExpression(R"("LastPlayedDate":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{7}Z")").match(QString::fromUtf8(item)).hasMatch());
        QVERIFY(!item.contains("null"));
        QCOMPARE(QJsonDocument::fromJson(item).object().value("MediaSources").toArray().size(), 2);
    }

    // Sends two requests in one batch and expects one JSON object per line in reply, in the order
    // of the requests. The batch itself answers 200 even though one of its entries fails.
    void loteResponde()
    {
        net::Pedido pedido;
        pedido.metodo = "POST";
        pedido.url = QUrl(m_jf.url().toString() + "/telvio/lote");
        pedido.cabecalhos = {{"Authorization", autorizacao(JellyfinFalso::tokenPadrao())}, {"Content-Type", "application/json"}};
        const QString u = "/Users/" + JellyfinFalso::usuarioPadrao();
        // The first path exists and the second names no item, so a single batch covers both a
        // success and a failure.
        pedido.corpo = QJsonDocument(QJsonObject{{"pedidos", QJsonArray{QJsonObject{{"id", "7"}, {"path", u + "/Views"}},
                                                                        QJsonObject{{"id", "8"}, {"path", u + "/Items/nada"}}}}})
                           .toJson();
        const net::Resposta resposta = concluir(net::enviar(pedido));
        QCOMPARE(resposta.status, 200);
        // Trimming drops a final newline, which would otherwise make split() return an empty extra
        // line and break the count.
        const QList<QByteArray> linhas = resposta.corpo.trimmed().split('\n');
        QCOMPARE(linhas.size(), 2);
        const QJsonObject primeira = QJsonDocument::fromJson(linhas[0]).object();
        QCOMPARE(primeira.value("id").toString(), QStringLiteral("7"));
        QCOMPARE(primeira.value("status").toInt(), 200);
        QCOMPARE(primeira.value("body").toObject().value("Items").toArray().size(), 3);
        const QJsonObject segunda = QJsonDocument::fromJson(linhas[1]).object();
        QCOMPARE(segunda.value("status").toInt(), 404);
        // A failed entry has its status but no body key, so a reader must check the status before
        // using the body.
        QVERIFY(!segunda.contains("body"));
        QCOMPARE(m_jf.lotes().last().size(), 2);
    }

    // The player reads the static stream in pieces, as libmpv does when it seeks.
    // Sessions are keyed by the request's Client and DeviceId; a socket with
    // the token in its address only joins the token's own device's session,
    // and a command reaches only the sockets of the session it names.
    void sessoesComoOServidor()
    {
        const QString t = JellyfinFalso::tokenPadrao();
        const QString filme = m_jf.idDe(QStringLiteral("A Travessia"));
        // Posts a report and returns just the HTTP status. The token is a parameter so that the
        // same helper can send both accepted and refused reports, with the same Client and
        // DeviceId each time.
        const auto relatar = [&](const QString& caminho, const QJsonObject& corpo, const QString& token) {
            net::Pedido pedido;
            pedido.metodo = "POST";
            pedido.url = QUrl(m_jf.url().toString() + caminho);
            pedido.cabecalhos = {{"Authorization", autorizacao(token)}, {"Content-Type", "application/json"}};
            pedido.corpo = QJsonDocument(corpo).toJson(QJsonDocument::Compact);
            return concluir(net::enviar(pedido)).status;
        };
        // Drops what earlier tests recorded, so the reports looked up below come from this test.
        m_jf.limparRegistros();
        QCOMPARE(relatar("/Sessions/Playing/Progress", {{"ItemId", filme}, {"PositionTicks", 600000000}}, t), 204);
        const QString sessao = m_jf.sessaoTocando(filme);
        QVERIFY(!sessao.isEmpty());
        QJsonObject estado;
        for (const QJsonValue& v : m_jf.sessoes()) {
            // If no session has the wanted id, estado stays empty and the MediaSourceId comparison
            // below fails.
            if (v.toObject().value("Id").toString() == sessao)
                estado = v.toObject().value("PlayState").toObject();
        }
        // No version named: the primary one; no CanSeek: not seekable.
        QCOMPARE(estado.value("MediaSourceId").toString(), filme);
        // The default of true makes a missing key fail; only an explicit false passes.
        QCOMPARE(estado.value("CanSeek").toBool(true), false);
        // A refused report is dropped.
        QCOMPARE(relatar("/Sessions/Playing/Stopped", {{"ItemId", filme}, {"PositionTicks", 1}}, "revogado"), 401);
        QVERIFY(m_jf.relatos("/Sessions/Playing/Stopped").isEmpty());
        // The refused stop must not touch the session either: the film is still playing in the
        // same one.
        QCOMPARE(m_jf.sessaoTocando(filme), sessao);

        m_jf.socket();
        // The address names the same device as the header does, yet a socket opened with it alone
        // must not join the session that the reports created.
        const QString base = QStringLiteral("ws://127.0.0.1:%1/socket?ApiKey=%2&deviceId=telvio-win").arg(m_jf.url().port()).arg(t);
        QWebSocket soConsulta;
        QWebSocket comCabecalho;
        QStringList deUm;
        QStringList deOutro;
        // Makes a handler that adds the Command of each Playstate message to the given list and
        // ignores other message types. The list is held by reference, so it has to stay alive
        // while the socket can deliver messages.
        const auto comandos = [](QStringList& lista) {
            return [&lista](const QString& texto) {
                const QJsonObject m = QJsonDocument::fromJson(texto.toUtf8()).object();
                if (m.value("MessageType").toString() == QLatin1String("Playstate"))
                    lista.append(m.value("Data").toObject().value("Command").toString());
            };
        };
        // The handlers are connected before the sockets open, so no early message is missed.
        connect(&soConsulta, &QWebSocket::textMessageReceived, this, comandos(deUm));
        connect(&comCabecalho, &QWebSocket::textMessageReceived, this, comandos(deOutro));
        soConsulta.open(QUrl(base));
        QNetworkRequest pedido{QUrl(base)};
        // This header is the one difference between the two sockets, and it puts comCabecalho in
        // the session of the HTTP reports.
        pedido.setRawHeader("Authorization", autorizacao(t));
        comCabecalho.open(pedido);
        // The sockets connect asynchronously; the list of connected sessions is complete only once
        // both are open.
        QTRY_COMPARE(m_jf.socket().conexoesAbertas(), 2);
        QStringList sessoes = m_jf.socket().sessoesConectadas();
        // Taking out the reporting session proves that it is connected and leaves the other
        // socket's session in the list.
        QVERIFY(sessoes.removeOne(sessao));
        // value(0) gives an empty string when the list has run out, so the next check fails
        // cleanly where indexing would assert.
        const QString doAparelhoDoToken = sessoes.value(0);
        QVERIFY(!doAparelhoDoToken.isEmpty() && doAparelhoDoToken != sessao);

        // The dashboard's stop, over HTTP; an unknown session is not found.
        net::Pedido parar;
        parar.metodo = "POST";
        parar.url = QUrl(m_jf.url().toString() + "/Sessions/" + sessao + "/Playing/Stop");
        parar.cabecalhos = {{"Authorization", autorizacao(t)}};
        QCOMPARE(concluir(net::enviar(parar)).status, 204);
        parar.url = QUrl(m_jf.url().toString() + "/Sessions/0123/Playing/Stop");
        QCOMPARE(concluir(net::enviar(parar)).status, 404);
        // The command travels over the socket after the HTTP reply, so the test waits for it.
        QTRY_COMPARE(deOutro, QStringList{"Stop"});
        // Each socket hears its own session's commands and no other's.
        QVERIFY(m_jf.comandarSessao(doAparelhoDoToken, QStringLiteral("Pause")));
        QTRY_COMPARE(deUm, QStringList{"Pause"});
        // Checked again after the Pause has arrived: the Stop is still the single command this
        // socket has heard.
        QCOMPARE(deOutro, QStringList{"Stop"});
    }

    void streamComFaixas_data()
    {
        // The served file is the ten bytes 0123456789, so each digit equals its own offset and the
        // expected bodies can be read straight from the ranges.
        QTest::addColumn<QByteArray>("faixa");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::newRow("inteiro") << QByteArray() << 200 << QByteArray("0123456789") << QByteArray();
        // An open range runs to the last byte: from 4 to 9 is six bytes, and the total after the
        // slash is 10.
        QTest::newRow("do meio ao fim") << QByteArray("bytes=4-") << 206 << QByteArray("456789") << QByteArray("bytes 4-9/10");
        // Both ends are included, so 2-4 is three bytes and not two.
        QTest::newRow("um trecho") << QByteArray("bytes=2-4") << 206 << QByteArray("234") << QByteArray("bytes 2-4/10");
        // Offset 20 lies past the ten bytes. The 416 reply has no body, and its Content-Range
        // gives just the total size.
        QTest::newRow("além do fim") << QByteArray("bytes=20-") << 416 << QByteArray() << QByteArray("bytes */10");
    }

    void streamComFaixas()
    {
        QFETCH(QByteArray, faixa);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(QByteArray, contentRange);
        // The directory and its file are deleted when the row ends, so each row writes the file
        // and registers it again.
        QTemporaryDir pasta;
        QFile arquivo(pasta.filePath(QStringLiteral("v.mkv")));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.write("0123456789");
        // Closing flushes the buffered bytes; until then the server could find an empty file.
        arquivo.close();
        m_jf.servirVideo(QStringLiteral("v1"), arquivo.fileName());
        net::Cabecalhos cabecalhos;
        if (!faixa.isEmpty())
            cabecalhos.append({QByteArrayLiteral("Range"), faixa});
        // The token goes in the query and no Authorization header is sent, so the stream has to
        // accept the key from the address alone.
        const auto chave = net::Consulta{{QStringLiteral("ApiKey"), JellyfinFalso::tokenPadrao()}};
        const net::Resposta r = ler(QStringLiteral("/Videos/v1/stream"), cabecalhos, chave);
        QCOMPARE(r.status, status);
        QCOMPARE(r.corpo, corpo);
        QCOMPARE(r.cabecalho("Content-Range"), contentRange);
    }
};

TELVIO_TESTE(QCoreApplication, TstJellyfinFalso)
#include "tst_jellyfinfalso.moc"
