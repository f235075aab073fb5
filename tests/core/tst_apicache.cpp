/*
 * Checks the reply cache kept on disk, first by itself and then through the client that reads it.
 * The first half writes entries, or plants files by hand, and looks at names, content, expiry and
 * cleaning. The second half asks the fake server for the seasons of a series and follows what the
 * caller receives: the stored reply, then the fresh one, with one more try six seconds after a
 * failure. The server lives for the whole run, while each test gets a new cache folder and a
 * server with no interception. Where time matters, the manual clock has to exist before the work
 * that reads it.
 */
#include "support/ProgramaDeTestes.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/ApiCache.h"
#include "core/media/LeituraJson.h"
#include "fakes/JellyfinFalso.h"
#include "support/ClienteExposto.h"
#include "support/Concluir.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/Continua.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::JellyfinFalso;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;
using testes::ClienteExposto;
using testes::concluir;

namespace {

// Makes two members of the cache callable from the tests. It is never instantiated: both are
// called on the class.
class CacheExposto : public ApiCache {
public:
    using ApiCache::arquivo;
    using ApiCache::chave;
};

// A failed open marks the test as failed but leaves only this helper, not the test that called it.
// The file is closed on return, so its content is complete for the next read.
void escrever(const QString& caminho, const QByteArray& conteudo)
{
    QFile arquivo(caminho);
    QVERIFY(arquivo.open(QIODevice::WriteOnly));
    arquivo.write(conteudo);
}

// Builds an entry by hand, in the cache's own order. The second argument goes in as raw JSON, so a
// row can plant a wrong type there; the key is not escaped and must hold no quotes.
QByteArray conteudoCom(qint64 t, const QByteArray& d, const QString& chave)
{
    return "{\"t\":" + QByteArray::number(t) + ",\"d\":" + d + ",\"k\":\"" + chave.toUtf8() + "\"}";
}

} // namespace

class TstApiCache : public QObject {
    Q_OBJECT
    QTemporaryDir m_raiz;
    QString m_pasta;   // a folder of its own for each test: a write still in flight lands in the old one
    int m_rodada = 0;
    JellyfinFalso m_jf;
    QString m_serie;

    MediaSession sessao() const { return testes::sessaoDo(m_jf); }
    QString caminhoSeasons() const { return QStringLiteral("/Shows/") + m_serie + QStringLiteral("/Seasons"); }
    // Used both to compute the key of a stored entry and to make the request, so the two must stay
    // the same for the entry to be found.
    net::Consulta consultaSeasons() const
    {
        return {{QStringLiteral("userId"), JellyfinFalso::usuarioPadrao()}, {QStringLiteral("isMissing"), QStringLiteral("false")}};
    }

    // Makes the server fail this many reads of the seasons before answering again.
    void falharSeasons(std::shared_ptr<int> falhas)
    {
        // Returning nullopt lets the server answer as usual. The counter is shared because the
        // interceptor stays installed after this function has returned.
        m_jf.servidor().interceptar([falhas](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (!p.caminho.endsWith(QLatin1String("/Seasons")) || *falhas <= 0)
                return std::nullopt;
            --*falhas;
            return RespostaFalsa::texto("falhou", 500);
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_raiz.isValid());
        QVERIFY(m_jf.iniciar());
        // Kept once for all tests, since the paths of the season requests are built from it.
        m_serie = m_jf.idDe(QStringLiteral("Terra Alta"));
    }

    void init()
    {
        // The counter goes up before it is used, so the first test gets folder 1 and no two rows
        // share one.
        m_pasta = QDir(m_raiz.path()).filePath(QString::number(++m_rodada));
        QDir().mkpath(m_pasta);
        // The folder "apicache" is only named here, not created, which lets limpezaSemNadaAFazer
        // begin with no folder at all.
        ApiCache::usarPasta(QDir(m_pasta).filePath(QStringLiteral("apicache")));
        testes::redefinirProcesso();
        // Removes the interceptor of falharSeasons, whose remaining failures would otherwise reach
        // the next test.
        m_jf.servidor().interceptar(nullptr);
        m_jf.limparRegistros();
        // Also covers a test that failed before removing its own hook, which refers to a local
        // list that no longer exists.
        definirGanchoErroAssincrono(nullptr);
    }

    // The names are fixed on purpose: if the way they are computed changed, entries already on
    // disk would no longer be found.
    void nomeDoArquivo_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nome");
        QTest::newRow("vazio") << QString() << "811c9dc5";
        QTest::newRow("a") << "a" << "e40c292c";
        QTest::newRow("foobar") << "foobar" << "bf9cf968";
        // The name is hexadecimal without leading zeros, so it can be shorter than eight digits:
        // "cfx" gives the six digits 76912c.
        QTest::newRow("sem zeros a esquerda") << "cfx" << "76912c";
        QTest::newRow("acentos inteiros") << QStringLiteral("ação") << "fddca5b";
        // This character takes two UTF-16 units in a QString, so the row tells a computation by
        // unit from one by whole character.
        QTest::newRow("fora do plano basico") << QStringLiteral("😀") << "cb31c4b8";
    }
    void nomeDoArquivo()
    {
        QFETCH(QString, texto);
        QFETCH(QString, nome);
        QCOMPARE(CacheExposto::chave(texto), nome);
        QCOMPARE(QFileInfo(CacheExposto::arquivo(texto)).fileName(), nome + ".json");
        QCOMPARE(QFileInfo(CacheExposto::arquivo(texto)).dir().dirName(), QStringLiteral("apicache"));
    }

    void gravaELe()
    {
        const QJsonObject objeto{{"Items", QJsonArray{QJsonObject{{"Id", "x"}, {"Name", QStringLiteral("Ação")}}}}};
        // A key that was never written is a plain absence, not an error.
        QCOMPARE(concluir(ApiCache::ler(QStringLiteral("k"))), std::nullopt);
        concluir(ApiCache::gravar(QStringLiteral("k"), objeto));
        QCOMPARE(concluir(ApiCache::ler(QStringLiteral("k"))), std::optional(objeto));

        QFile arquivo(CacheExposto::arquivo(QStringLiteral("k")));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QByteArray conteudo = arquivo.readAll();
        QVERIFY(conteudo.startsWith("{\"t\":"));
        // A QJsonObject sorts its keys and would put "d" first, so this order shows that the entry
        // is not just one object written out.
        QVERIFY(conteudo.indexOf("\"d\":") < conteudo.indexOf("\"k\":"));
        const QJsonObject lido = QJsonDocument::fromJson(conteudo).object();
        // The time is in milliseconds since the epoch; a minute of slack covers a slow run.
        QVERIFY(std::abs(lido.value("t").toDouble() - double(QDateTime::currentMSecsSinceEpoch())) < 60000);
        QCOMPARE(lido.value("d").toObject(), objeto);
    }

    void entradaGrandeLidaEmOutraThread()
    {
        // 40000 characters make an entry far larger than those of the other tests. What is checked
        // is that it comes back equal, whichever way it is read.
        const QJsonObject objeto{{"Overview", QString(40000, QLatin1Char('y'))}};
        concluir(ApiCache::gravar(QStringLiteral("grande"), objeto));
        QCOMPARE(concluir(ApiCache::ler(QStringLiteral("grande"))), std::optional(objeto));
    }

    void validadeDe72h_data()
    {
        QTest::addColumn<int>("horas");
        QTest::addColumn<bool>("presente");
        QTest::newRow("71 h") << 71 << true;
        // The limit itself is still valid: an entry is refused only once its age is over 72 h.
        QTest::newRow("72 h em ponto") << 72 << true;
        QTest::newRow("73 h") << 73 << false;
    }
    void validadeDe72h()
    {
        QFETCH(int, horas);
        QFETCH(bool, presente);
        // Must exist before the write, so that the stored time and the later read use the same
        // clock. Advancing it by 73 hours then makes the entry 73 hours old at once.
        testes::RelogioManual relogio;
        concluir(ApiCache::gravar(QStringLiteral("k"), QJsonObject{{"a", 1}}));
        relogio.avancar(std::chrono::hours(horas));
        QCOMPARE(concluir(ApiCache::ler(QStringLiteral("k"))).has_value(), presente);
        // A read never deletes.
        QVERIFY(QFile::exists(CacheExposto::arquivo(QStringLiteral("k"))));
    }

    void conteudoQueNaoServe_data()
    {
        const qint64 agora = QDateTime::currentMSecsSinceEpoch();
        QTest::addColumn<QByteArray>("conteudo");
        QTest::addColumn<bool>("presente");
        QTest::newRow("valido") << conteudoCom(agora, "{}", "k") << true;
        // One day ahead, 86400000 ms. Such an entry is not older than the limit, so it is served.
        QTest::newRow("no futuro") << conteudoCom(agora + 86400000, "{}", "k") << true;
        QTest::newRow("lista") << QByteArray("[1,2]") << false;
        QTest::newRow("d lista") << conteudoCom(agora, "[1]", "k") << false;
        QTest::newRow("t texto") << QByteArray("{\"t\":\"1\",\"d\":{},\"k\":\"k\"}") << false;
        // Swaps the digits of the time inside otherwise valid content, so the time is the only
        // possible reason for the refusal.
        QTest::newRow("t fracionario") << conteudoCom(agora, "{}", "k").replace(QByteArray::number(agora), "1.5") << false;
        // A whole number and in the future, like the accepted row above, yet too large to be taken
        // as a time.
        QTest::newRow("t fora do tempo") << conteudoCom(agora, "{}", "k").replace(QByteArray::number(agora), "1e17") << false;
        QTest::newRow("sem a chave") << ("{\"t\":" + QByteArray::number(agora) + ",\"d\":{}}") << false;
        // Another key with the same file name must not show its reply.
        QTest::newRow("outra chave") << conteudoCom(agora, "{}", "outra") << false;
        // The cut falls early: 5 bytes up to the colon, 13 digits of time, a comma and a quote
        // make 20, so the text ends before the name "d".
        QTest::newRow("pela metade") << conteudoCom(agora, "{\"Items\":[1,2,3]}", "k").left(20) << false;
        // The length is given because the text contains a zero byte, at which the constructor
        // would otherwise stop after two bytes.
        QTest::newRow("nao utf8 nem json") << QByteArray("\xff\xfe\x00{", 4) << false;
    }
    void conteudoQueNaoServe()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(bool, presente);
        // Written under the file name of key "k", so the read does find the file and the result
        // depends on its content alone.
        escrever(CacheExposto::arquivo(QStringLiteral("k")), conteudo);
        QCOMPARE(concluir(ApiCache::ler(QStringLiteral("k"))).has_value(), presente);
    }

    void gravacaoSemPastaPossivel()
    {
        // A file where the folder should be: the write is lost, nothing fails.
        const QString bloqueio = QDir(m_pasta).filePath(QStringLiteral("bloqueio"));
        escrever(bloqueio, "x");
        // The folder cannot be created below a regular file, so the write, the read and the
        // cleaning each meet a path that does not work.
        ApiCache::usarPasta(QDir(bloqueio).filePath(QStringLiteral("apicache")));
        concluir(ApiCache::gravar(QStringLiteral("k"), QJsonObject{{"a", 1}}));
        QCOMPARE(concluir(ApiCache::ler(QStringLiteral("k"))), std::nullopt);
        concluir(ApiCache::limpar());
    }

    void limpezaPorIdadeETamanho()
    {
        const QString pasta = QDir(m_pasta).filePath(QStringLiteral("apicache"));
        QDir().mkpath(pasta);
        const QDateTime agora = QDateTime::currentDateTime();
        const QByteArray mebibyte(1048576, 'x');
        for (int i = 0; i < 60; ++i) {
            // File 0 is dated an hour ago and file 59 one minute ago. The two digit names make the
            // order by name the same as the order by age.
            QFile arquivo(QDir(pasta).filePath(QStringLiteral("f%1.json").arg(i, 2, 10, QLatin1Char('0'))));
            QVERIFY(arquivo.open(QIODevice::WriteOnly));
            arquivo.write(mebibyte);
            // Data still in the buffer would be written on closing and move the modification time
            // forward again, so it goes out before the time is set.
            arquivo.flush();
            // f00 is the oldest.
            QVERIFY(arquivo.setFileTime(agora.addSecs(-3600 + i * 60), QFileDevice::FileModificationTime));
        }
        QFile velho(QDir(pasta).filePath(QStringLiteral("velho.json")));
        QVERIFY(velho.open(QIODevice::WriteOnly));
        velho.write("{}");
        velho.flush();
        // Eight days old, against one hour at most for the others. With two bytes it hardly adds
        // to the size, so it is there for the age rule.
        QVERIFY(velho.setFileTime(agora.addDays(-8), QFileDevice::FileModificationTime));
        velho.close();
        // Cleaning deals with files; a folder inside the cache folder must survive it.
        QDir(pasta).mkdir(QStringLiteral("sub"));

        concluir(ApiCache::limpar());

        QVERIFY(!QFile::exists(velho.fileName()));
        QVERIFY(QDir(pasta).exists(QStringLiteral("sub")));
        qint64 total = 0;
        QStringList restantes;
        // Lists files only, by name, so the first one left is also the oldest one left.
        for (const QFileInfo& info : QDir(pasta).entryInfoList(QDir::Files, QDir::Name)) {
            total += info.size();
            restantes.append(info.fileName());
        }
        QVERIFY(total <= ApiCache::tamanhoMaximo);
        // Exactly the ten oldest went: 50 MiB remain.
        QCOMPARE(restantes.size(), 50);
        // f00 to f09 are gone, which shows that files are removed from the oldest on and that
        // removal stops as soon as the rest fits: 50 * 1048576 = 52428800 bytes.
        QCOMPARE(restantes.first(), QStringLiteral("f10.json"));
    }

    void limpezaSemNadaAFazer()
    {
        concluir(ApiCache::limpar());   // no folder at all
        concluir(ApiCache::gravar(QStringLiteral("k"), QJsonObject{{"a", 1}}));
        concluir(ApiCache::limpar());
        // A fresh, small entry breaks neither limit and must still be readable after a cleaning.
        QVERIFY(concluir(ApiCache::ler(QStringLiteral("k"))).has_value());
    }

    void chaveDaLeitura_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<net::Consulta>("consulta");
        QTest::addColumn<QString>("esperada");
        // The key is the user id, the path and the query, split by bars. The last bar stays even
        // when there is no query.
        QTest::newRow("sem consulta") << "/Users/u1/Views" << net::Consulta{} << "u1|/Users/u1/Views|";
        QTest::newRow("ordenada pelo nome") << "/Users/u1/Items"
                                            << net::Consulta{{"parentId", "p"}, {"limit", "30"}, {"fields", "A,B"}}
                                            << "u1|/Users/u1/Items|fields=A,B&limit=30&parentId=p";
        // The value goes in as it is, with its space, ampersand and equals sign. The key only
        // names an entry and is never parsed back.
        QTest::newRow("sem codificar") << "/Shows/NextUp" << net::Consulta{{"searchTerm", "a b&c=d"}}
                                       << "u1|/Shows/NextUp|searchTerm=a b&c=d";
    }
    void chaveDaLeitura()
    {
        QFETCH(QString, caminho);
        QFETCH(net::Consulta, consulta);
        QFETCH(QString, esperada);
        ClienteExposto cliente(MediaSession{QStringLiteral("http://x"), QStringLiteral("u1"), QStringLiteral("t")});
        QCOMPARE(cliente.chaveCache(caminho, consulta), esperada);
        // The same parameters in another order must give the same key, or one request written in
        // two ways would be stored twice.
        std::reverse(consulta.begin(), consulta.end());
        QCOMPARE(cliente.chaveCache(caminho, consulta), esperada);
    }

    void cacheDepoisFresco()
    {
        ClienteExposto cliente(sessao());
        const QString chave = cliente.chaveCache(caminhoSeasons(), consultaSeasons());
        // An id the server does not have, so that the stored delivery can be told from the fresh
        // one.
        concluir(ApiCache::gravar(chave, QJsonObject{{"Items", QJsonArray{QJsonObject{{"Id", "guardado"}}}}}));

        QStringList recebidos;
        cliente.cached(caminhoSeasons(), consultaSeasons(),
                       [](const QJsonObject& o) { return o.value("Items").toArray().first().toObject().value("Id").toString(); },
                       [&](const QString& id) { recebidos.append(id); });
        QCOMPARE(recebidos.size(), 0);   // returns at once
        QTRY_COMPARE(recebidos.size(), 2);
        QCOMPARE(recebidos.first(), QStringLiteral("guardado"));
        const QString temporada1 = m_jf.idDe(QStringLiteral("Temporada 1"));
        QCOMPARE(recebidos.last(), temporada1);
        // The fresh reply replaced the stored one.
        QTRY_COMPARE(concluir(ApiCache::ler(chave)).value_or(QJsonObject()).value("Items").toArray().size(), 2);
    }

    void semCacheSoFresco()
    {
        ClienteExposto cliente(sessao());
        int chamadas = 0;
        QJsonObject fresco;
        // The stored value is the result of the read itself, empty here, while the fresh reply
        // arrives through the callback. The two are therefore waited for separately.
        auto leitura = testes::deixarCorrer(cliente.getJsonCache(caminhoSeasons(), consultaSeasons(), [&](const QJsonObject& o) {
            ++chamadas;
            fresco = o;
        }));
        QTRY_VERIFY(leitura->fim);
        QCOMPARE(*leitura->valor, std::nullopt);
        QTRY_COMPARE(chamadas, 1);
        QCOMPARE(fresco.value("Items").toArray().size(), 2);
    }

    void semCacheNemServidor()
    {
        testes::RelogioManual relogio;
        // Far more failures than the two requests expected, so the server never recovers during
        // this test.
        auto falhas = std::make_shared<int>(1000);
        falharSeasons(falhas);
        ClienteExposto cliente(sessao());
        int chamadas = 0;
        cliente.cached(caminhoSeasons(), consultaSeasons(), [](const QJsonObject& o) { return o; },
                       [&](const QJsonObject&) { ++chamadas; });
        QTRY_COMPARE(m_jf.servidor().pedidos().size(), 1);
        // The failure is in once its retry is armed.
        QTRY_VERIFY(relogio.temAlarmeEm(6s));
        // 5999 ms and then 1 ms put the second try at 6 s exactly.
        relogio.avancar(5999ms);
        // A plain comparison would pass before a request sent too early had time to arrive, so the
        // count is watched for a while.
        TELVIO_CONTINUA_IGUAL(m_jf.servidor().pedidos().size(), 1);
        relogio.avancar(1ms);
        QTRY_COMPARE(m_jf.servidor().pedidos().size(), 2);
        // One retry only.
        relogio.avancar(60s);
        TELVIO_CONTINUA_IGUAL(m_jf.servidor().pedidos().size(), 2);
        // When both tries fail and nothing is stored, the caller is not called at all.
        QCOMPARE(chamadas, 0);
    }

    void segundaTentativaEntrega()
    {
        testes::RelogioManual relogio;
        falharSeasons(std::make_shared<int>(1));
        ClienteExposto cliente(sessao());
        const QString chave = cliente.chaveCache(caminhoSeasons(), consultaSeasons());
        // The stored reply has no seasons and the server has two, so 0 followed by 2 shows which
        // one was delivered when.
        concluir(ApiCache::gravar(chave, QJsonObject{{"Items", QJsonArray{}}}));
        QList<int> recebidos;
        cliente.cached(caminhoSeasons(), consultaSeasons(), [](const QJsonObject& o) { return int(o.value("Items").toArray().size()); },
                       [&](int n) { recebidos.append(n); });
        QTRY_COMPARE(m_jf.servidor().pedidos().size(), 1);
        QTRY_COMPARE(recebidos, QList<int>{0});
        // The failure has to be handled before the clock moves. Otherwise the retry would be armed
        // after the jump and come due six seconds later still.
        QTRY_VERIFY(relogio.temAlarmeEm(6s));
        relogio.avancar(6s);
        QTRY_COMPARE(recebidos, (QList<int>{0, 2}));
    }

    void falhaAoEntregarOFrescoContaComoFalha()
    {
        testes::RelogioManual relogio;
        ClienteExposto cliente(sessao());
        int tentativas = 0;
        // The server answers well both times; it is the receiver that throws on the first
        // delivery. That counts as a failed read, so the reply is asked for again after 6 s.
        cliente.cached(caminhoSeasons(), consultaSeasons(), [](const QJsonObject& o) { return o; }, [&](const QJsonObject&) {
            if (++tentativas == 1)
                throw json::ErroTipo("a tela recusou");
        });
        QTRY_COMPARE(tentativas, 1);
        relogio.avancar(6s);
        QTRY_COMPARE(tentativas, 2);
        QCOMPARE(m_jf.servidor().pedidos().size(), 2);
    }

    void falhaAoEntregarOCacheEhRelatada()
    {
        std::vector<std::exception_ptr> relatados;
        definirGanchoErroAssincrono([&](std::exception_ptr e) { relatados.push_back(e); });
        ClienteExposto cliente(sessao());
        // Valid for the cache, since the entry is an object, but refused by the parser below,
        // which wants "Items" to be a list.
        concluir(ApiCache::gravar(cliente.chaveCache(caminhoSeasons(), consultaSeasons()), QJsonObject{{"Items", 7}}));
        QStringList recebidos;
        cliente.cached(
            caminhoSeasons(), consultaSeasons(),
            [](const QJsonObject& o) {
                if (!o.value("Items").isArray())
                    throw json::ErroTipo("\"Items\" is not an array");
                return QStringLiteral("fresco");
            },
            [&](const QString& v) { recebidos.append(v); });
        // The stored reply never reaches the receiver, and its failure does not hold back the
        // fresh one.
        QTRY_COMPARE(recebidos, QStringList{"fresco"});
        QCOMPARE(relatados.size(), size_t(1));
        // The hook refers to the local list above, so it has to be removed before that list goes
        // away.
        definirGanchoErroAssincrono(nullptr);
    }
};

// These tests open no window, so a QCoreApplication with its event loop is enough.
TELVIO_TESTE(QCoreApplication, TstApiCache)
#include "tst_apicache.moc"
