/*
 * Exercises the updater's pure rules by calling static functions of Updater and comparing their
 * results with fixed rows. A function ending in _data fills a table, and the test of the same name
 * then runs once per row. The tests share one key pair, m_chaves, which is installed before the
 * first test and taken out after the last. Signing goes through m_chaves and verification through
 * the installed key, so a test that removes the key has to put it back before it can return.
 */
#include "support/ProgramaDeTestes.h"
#include "core/updater/ChaveAtualizacao.h"
#include "core/updater/Updater.h"
#include "fakes/ChavesAtualizacao.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace telvio;

// The updater's rules that need no network: the signed texts byte for byte,
// the signatures, the allowed addresses (under the build's https host on
// 443) and the version order.
class TstUpdater : public QObject {
    Q_OBJECT
    fakes::ChavesAtualizacao m_chaves;

    // JSON written with single quotes, so it reads in C++.
    static QByteArray aspas(const char* texto)
    {
        // The replacement hits every apostrophe, so a text passed here cannot hold one as data.
        return QByteArray(texto).replace('\'', '"');
    }
    static QJsonObject json(const char* texto)
    {
        // Text that does not parse gives an empty object and no error, so a slip in a literal
        // shows up only as missing fields.
        return QJsonDocument::fromJson(aspas(texto)).object();
    }

private slots:
    void initTestCase()
    {
        // The address rows expect telvio.com.br. A service address left in the environment would
        // change the allowed host and fail them.
        qunsetenv("TELVIO_SERVICE_URL");
        m_chaves.instalar();
    }
    void cleanupTestCase() { fakes::ChavesAtualizacao::desinstalar(); }

    void tagsTemAFormaCombinada()
    {
        // Lower-case letters and hyphens around exactly one digit. Each tag is the first line of
        // its signed text, so changing even one character makes existing signatures stop matching.
        static const QRegularExpression forma(QStringLiteral("^[a-z-]*[0-9][a-z-]*$"));
        QCOMPARE(tagFeedAtualizacao().size(), 25);
        QCOMPARE(tagMinimaAtualizacao().size(), 27);
        QVERIFY(forma.match(tagFeedAtualizacao()).hasMatch());
        QVERIFY(forma.match(tagMinimaAtualizacao()).hasMatch());
    }

    void canonico_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<QString>("esperado");
        // The signed lines have a fixed order that does not depend on the JSON. assinatura and
        // versaoMinima do not appear in the expected text, so changing them leaves it as it is.
        QTest::newRow("completo") << QByteArray("{'version':'1.4.0','url':'https://telvio.com.br/a.exe'," "'sha256':'ABCDEF','apkVersion':'2.0','apkUrl':'https://telvio.com.br/a.apk','apkSha256':'99'," "'notes':'Novidades: ç','assinatura':'x','versaoMinima':'1.0.0'}")
            << QStringLiteral("version=1.4.0\nurl=https://telvio.com.br/a.exe\nsha256=ABCDEF\napkVersion=2.0\n"
                              "apkUrl=https://telvio.com.br/a.apk\napkSha256=99\nnotes=Novidades: ç");
        // The keys of both objects form one sorted list, and each line is the address, one space
        // and the digest. The space stays when one side is missing: a gives "apk[a]=ua " and c
        // gives "apk[c]= hc".
        QTest::newRow("apk: chaves juntadas e ordenadas")
            << QByteArray("{'apkUrls':{'b':'ub','a':'ua'},'apkSha256s':{'c':'hc'}}")
            << QStringLiteral("version=\nurl=\nsha256=\napkVersion=\napkUrl=\napkSha256=\n"
                              "apk[a]=ua \napk[b]=ub \napk[c]= hc\nnotes=");
        QTest::newRow("apk: a mesma chave nos dois")
            << QByteArray("{'apkUrls':{'arm':'u'},'apkSha256s':{'arm':'h'}}")
            << QStringLiteral("version=\nurl=\nsha256=\napkVersion=\napkUrl=\napkSha256=\napk[arm]=u h\nnotes=");
        // By UTF-16 code units a surrogate pair (U+1F600) sorts before U+FF01.
        QTest::newRow("apk: ordem por unidades UTF-16")
            << QByteArray("{\"apkUrls\":{\"\xEF\xBC\x81\":\"1\",\"\xF0\x9F\x98\x80\":\"2\",\"Z\":\"3\"}}")
            << (QStringLiteral("version=\nurl=\nsha256=\napkVersion=\napkUrl=\napkSha256=\napk[Z]=3 \napk[")
                + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral("]=2 \napk[")
                + QString::fromUtf8("\xEF\xBC\x81") + QStringLiteral("]=1 \nnotes="));
        // An absent field still gets its line with nothing after the equals sign, while the apk
        // lines exist only for keys that are present.
        QTest::newRow("ausentes") << QByteArray("{}")
            << QStringLiteral("version=\nurl=\nsha256=\napkVersion=\napkUrl=\napkSha256=\nnotes=");
        // A value that is not text counts as empty, and numbers are not converted. The text 'x' in
        // apkUrls gives no keys, but the key k in apkSha256s counts although its value is 7, which
        // leaves "apk[k]= " with just the space.
        QTest::newRow("valores que não são texto")
            << QByteArray("{'version':1.4,'url':null,'sha256':true,'apkVersion':[],'apkUrl':{}," "'apkUrls':'x','apkSha256s':{'k':7},'notes':{'a':'b'}}")
            << QStringLiteral("version=\nurl=\nsha256=\napkVersion=\napkUrl=\napkSha256=\napk[k]= \nnotes=");
        // The signature covers the digest as it was written, so any change of case has to come
        // after verification.
        QTest::newRow("sha256 em maiúsculas fica como veio")
            << QByteArray("{'sha256':'AbCdEF0123'}")
            << QStringLiteral("version=\nurl=\nsha256=AbCdEF0123\napkVersion=\napkUrl=\napkSha256=\nnotes=");
    }
    void canonico()
    {
        QFETCH(QByteArray, feed);
        QFETCH(QString, esperado);
        // Rows already written with double quotes pass through unchanged. The check that follows
        // stops a malformed row, which would otherwise be compared as an empty feed.
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(feed).replace('\'', '"'));
        QVERIFY(doc.isObject());
        const QString texto = Updater::canonico(doc.object());
        // The rows hold only the field lines, and the tag is put in front here. The text ends
        // without a line break, since one more byte would change what is signed.
        QCOMPARE(texto, tagFeedAtualizacao() + QLatin1Char('\n') + esperado);
        QVERIFY(!texto.endsWith(QLatin1Char('\n')));
    }

    void canonicoMinima()
    {
        QCOMPARE(Updater::canonicoMinima(QStringLiteral("1.3.1")),
                 tagMinimaAtualizacao() + QStringLiteral("\nversaoMinima=1.3.1"));
    }

    void assinatura_data()
    {
        // The name in caso selects the change that assinatura() makes to a correctly signed feed.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("valida");
        QTest::newRow("válida") << "valida" << true;
        QTest::newRow("sem assinatura") << "ausente" << false;
        QTest::newRow("assinatura não é texto") << "numero" << false;
        QTest::newRow("Base64 inválido") << "base64" << false;
        // 64 bytes take 88 Base64 characters, the last two being "==". Without them the same bytes
        // could still be decoded by a lenient reader, yet the feed must be refused.
        QTest::newRow("Base64 sem o preenchimento") << "sempreenchimento" << false;
        QTest::newRow("Base64 com espaço") << "espaco" << false;
        QTest::newRow("63 bytes") << "curta" << false;
        QTest::newRow("65 bytes") << "longa" << false;
        QTest::newRow("outra chave") << "outrachave" << false;
        QTest::newRow("um valor mudado") << "mudado" << false;
        QTest::newRow("uma chave apk acrescentada") << "apk" << false;
    }
    void assinatura()
    {
        QFETCH(QString, caso);
        QFETCH(bool, valida);
        // The digest is in lower case on purpose: the case "mudado" turns ab into AB, the same
        // hexadecimal value but a different signed text.
        const QJsonObject campos = json("{'version':'1.4.0','url':'https://telvio.com.br/a.exe'," "'sha256':'ab','notes':'ção','apkUrls':{'a':'u'}}");
        QJsonObject feed = m_chaves.feed(campos);
        const QString b64 = feed.value(QStringLiteral("assinatura")).toString();
        const QByteArray bruta = QByteArray::fromBase64(b64.toLatin1());
        // The case "valida" matches no branch and goes on unchanged. The short and long signatures
        // are encoded again, so their Base64 is well formed and only the length is wrong. In
        // "outrachave" a second key holder signs the same fields, which makes the feed consistent
        // in itself but not with the installed key.
        if (caso == QLatin1String("ausente"))
            feed.remove(QStringLiteral("assinatura"));
        else if (caso == QLatin1String("numero"))
            feed.insert(QStringLiteral("assinatura"), 12);
        else if (caso == QLatin1String("base64"))
            feed.insert(QStringLiteral("assinatura"), QString(b64).replace(4, 1, QLatin1Char('*')));
        else if (caso == QLatin1String("sempreenchimento"))
            feed.insert(QStringLiteral("assinatura"), QString(b64).remove(QLatin1Char('=')));
        else if (caso == QLatin1String("espaco"))
            feed.insert(QStringLiteral("assinatura"), QString(b64).insert(8, QLatin1Char(' ')));
        else if (caso == QLatin1String("curta"))
            feed.insert(QStringLiteral("assinatura"), QString::fromLatin1(bruta.left(63).toBase64()));
        else if (caso == QLatin1String("longa"))
            feed.insert(QStringLiteral("assinatura"), QString::fromLatin1((bruta + 'x').toBase64()));
        else if (caso == QLatin1String("outrachave"))
            feed = fakes::ChavesAtualizacao().feed(campos);
        else if (caso == QLatin1String("mudado"))
            feed.insert(QStringLiteral("sha256"), QStringLiteral("AB"));
        else if (caso == QLatin1String("apk"))
            feed.insert(QStringLiteral("apkSha256s"), QJsonObject{{QStringLiteral("b"), QStringLiteral("h")}});
        QCOMPARE(Updater::feedAssinado(feed), valida);
    }

    void semChaveNadaVerifica()
    {
        const QJsonObject feed = m_chaves.feed(json("{'version':'1.4.0'}"));
        QVERIFY(Updater::feedAssinado(feed));
        // A build without a key: the test's key leaves and the build's (none) is back.
        fakes::ChavesAtualizacao::desinstalar();
        // Both answers go into variables first, because a failing check macro returns at once and
        // would leave the later tests without their key.
        const bool semChave = chavePublicaAtualizacao().isEmpty();
        const bool aceita = Updater::feedAssinado(feed);
        m_chaves.instalar();
        // With a key in the build, a refusal would only show that the test's signature belongs to
        // another key, so there is nothing to learn about a build without one.
        if (!semChave)
            QSKIP("this build carries an update key");
        QVERIFY(!aceita);
    }

    void versaoMinima_data()
    {
        QTest::addColumn<QJsonValue>("versao");
        QTest::addColumn<QString>("assinada");   // what the signature covers
        QTest::addColumn<QString>("esperada");   // empty: none
        QTest::newRow("válida") << QJsonValue(QStringLiteral("1.3.1")) << "1.3.1" << "1.3.1";
        // In this row and the next three the signature covers exactly the version given, so only
        // the form, three plain numbers, can be the reason for refusing.
        QTest::newRow("duas partes") << QJsonValue(QStringLiteral("1.2")) << "1.2" << "";
        QTest::newRow("quatro partes") << QJsonValue(QStringLiteral("1.2.3.4")) << "1.2.3.4" << "";
        QTest::newRow("com sufixo") << QJsonValue(QStringLiteral("1.2.3-rc1")) << "1.2.3-rc1" << "";
        // A regular expression ending in $ also matches before a final line break, so this row
        // demands a match up to the real end of the text.
        QTest::newRow("com quebra de linha") << QJsonValue(QStringLiteral("1.2.3\n")) << "1.2.3\n" << "";
        // The form is right here and the signature is genuine, but it was made for 1.3.0 and
        // cannot be moved to 1.3.1.
        QTest::newRow("assinada para outra") << QJsonValue(QStringLiteral("1.3.1")) << "1.3.0" << "";
        QTest::newRow("não é texto") << QJsonValue(131) << "131" << "";
    }
    void versaoMinima()
    {
        QFETCH(QJsonValue, versao);
        QFETCH(QString, assinada);
        QFETCH(QString, esperada);
        QJsonObject feed = m_chaves.feed(json("{'version':'1.4.0'}"));
        // Both fields are added after the feed was signed. That is possible because the minimum
        // has a signature of its own over its own text.
        feed.insert(QStringLiteral("versaoMinima"), versao);
        feed.insert(QStringLiteral("assinaturaMinima"), m_chaves.assinar(Updater::canonicoMinima(assinada)));
        const auto minima = Updater::versaoMinimaAssinada(feed);
        // An absent minimum becomes an empty text here, which is how the rows write "none".
        QCOMPARE(minima.value_or(QString()), esperada);
        // The feed's own signature does not cover the minimum.
        QVERIFY(Updater::feedAssinado(feed));
    }

    void urlPermitida_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("permitida");
        QTest::newRow("o host do serviço") << "https://telvio.com.br/app-updates/TelvioSetup.exe" << true;
        QTest::newRow("porta 443 escrita") << "https://telvio.com.br:443/a.exe" << true;
        QTest::newRow("maiúsculas normalizadas") << "HTTPS://TELVIO.COM.BR/a.exe" << true;
        QTest::newRow("com consulta") << "https://telvio.com.br/a.exe?v=2" << true;
        QTest::newRow("http") << "http://telvio.com.br/a.exe" << false;
        QTest::newRow("porta 8443") << "https://telvio.com.br:8443/a.exe" << false;
        QTest::newRow("usuário") << "https://admin@telvio.com.br/a.exe" << false;
        QTest::newRow("usuário e senha") << "https://a:b@telvio.com.br/a.exe" << false;
        // The user information is empty but the @ is there, so testing only for a non-empty user
        // name would miss this address.
        QTest::newRow("informação de usuário vazia") << "https://@telvio.com.br/a.exe" << false;
        QTest::newRow("outro host") << "https://example.com/a.exe" << false;
        // The host has to be equal as a whole: neither a matching end, as here, nor a matching
        // beginning, as in the next row, is enough.
        QTest::newRow("subdomínio") << "https://cdn.telvio.com.br/a.exe" << false;
        QTest::newRow("host que começa igual") << "https://telvio.com.br.example.com/a.exe" << false;
        QTest::newRow("host só na consulta") << "https://example.com/?h=telvio.com.br" << false;
        // Everything after # is the fragment, so the host is example.com. Code that looked for the
        // text after @ would take the wrong one.
        QTest::newRow("host depois de #@") << "https://example.com#@telvio.com.br/a.exe" << false;
        QTest::newRow("relativo") << "/app-updates/a.exe" << false;
        // Ports end at 65535, so this address is invalid as a whole.
        QTest::newRow("porta impossível") << "https://telvio.com.br:99999/a.exe" << false;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("arquivo") << "file:///tmp/a.exe" << false;
    }
    void urlPermitida()
    {
        QFETCH(QString, url);
        QFETCH(bool, permitida);
        QCOMPARE(Updater::urlPermitida(url), permitida);
    }

    void isNewer_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("maisNova");
        // The parts compare as numbers: 10 is above 9, although "10" sorts before "9" as text.
        QTest::newRow("1.10.0 > 1.9.9") << "1.10.0" << "1.9.9" << true;
        QTest::newRow("1.9.9 < 1.10.0") << "1.9.9" << "1.10.0" << false;
        // A missing third part counts as zero, and equal versions are not newer in either
        // direction.
        QTest::newRow("2.0 = 2.0.0") << "2.0" << "2.0.0" << false;
        QTest::newRow("2.0.0 = 2.0") << "2.0.0" << "2.0" << false;
        // Only the first three parts count, so the 9 changes nothing.
        QTest::newRow("1.2.3.9 = 1.2.3") << "1.2.3.9" << "1.2.3" << false;
        // The suffix is dropped before comparing, which makes a pre-release equal to its release
        // and not older than it.
        QTest::newRow("1.2.3-beta = 1.2.3") << "1.2.3-beta" << "1.2.3" << false;
        QTest::newRow("1.2.4-beta > 1.2.3") << "1.2.4-beta" << "1.2.3" << true;
        QTest::newRow("v2.0.0 = 2.0.0") << "v2.0.0" << "2.0.0" << false;
        QTest::newRow("v2.0.0 > 1.9.0") << "v2.0.0" << "1.9.0" << true;
        QTest::newRow("1.4.0-rc2 < 1.4.1") << "1.4.0-rc2" << "1.4.1" << false;
        QTest::newRow("1.4.1 > 1.4.0-rc2") << "1.4.1" << "1.4.0-rc2" << true;
        QTest::newRow("1.4.0-rc2 = 1.4.0") << "1.4.0-rc2" << "1.4.0" << false;
        // An empty part does not end the reading: the 1 after it still counts and puts this
        // version above 1.0.0.
        QTest::newRow("partes vazias") << "1..1" << "1.0.0" << true;
        // A part too large for the number type must not win the comparison, or an absurd version
        // would pass as an update.
        QTest::newRow("número grande demais") << "1.99999999999999999999.0" << "1.0.0" << false;
        QTest::newRow("texto sem números") << "abc" << "0.0.0" << false;
    }
    void isNewer()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, maisNova);
        QCOMPARE(Updater::isNewer(a, b), maisNova);
    }

    // The offered version becomes part of the installer's file name.
    void destinoInstalador_data()
    {
        QTest::addColumn<QString>("versao");
        QTest::addColumn<bool>("aceita");
        QTest::newRow("1.4.0") << "1.4.0" << true;
        QTest::newRow("letras, hífen e sublinhado") << "v2.0.0-rc_2" << true;
        QTest::newRow("barra") << "1.4.0/../../fora" << false;
        QTest::newRow("barra invertida") << "..\\fora" << false;
        QTest::newRow("dois-pontos") << "C:fora" << false;
        // On Windows a colon after a file name opens another stream of that file, so the colon is
        // refused wherever it stands.
        QTest::newRow("fluxo alternativo") << "1.4.0.exe:fluxo" << false;
        QTest::newRow("ponto-ponto") << ".." << false;
        // Two dots in a row are refused even inside a name. isNewer() does accept such a version,
        // so the order check does not replace this one.
        QTest::newRow("ponto-ponto no meio") << "1..4" << false;
        QTest::newRow("espaço") << "1.4 .0" << false;
        QTest::newRow("quebra de linha") << "1.4.0\n" << false;
        QTest::newRow("letra de fora do ASCII") << "1.4.0é" << false;
        QTest::newRow("vazia") << "" << false;
    }
    void destinoInstalador()
    {
        QFETCH(QString, versao);
        QFETCH(bool, aceita);
        // A refused version throws and gives no path back. The return keeps the row away from the
        // checks below, which call the function again.
        if (!aceita) {
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, Updater::destinoInstalador(versao));
            return;
        }
        const QFileInfo destino(Updater::destinoInstalador(versao));
        QCOMPARE(destino.fileName(), QStringLiteral("TelvioPlusUpdate-") + versao + QStringLiteral(".exe"));
        // The file has to lie directly in the temporary folder. Both sides are made absolute so
        // that they compare in the same form.
        QCOMPARE(destino.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    }
};

TELVIO_TESTE(QCoreApplication, TstUpdater)
#include "tst_updater.moc"
