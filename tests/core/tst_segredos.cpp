/*
 * Checks the masking of credentials in text in two ways. A table pairs exact inputs with exact
 * outputs, and both mascararSegredos and TelvioApi::limparSegredos must turn each input into its
 * output. After that, a generator builds 50000 texts from the fragment lists at the top, plants a
 * fresh secret in each and requires that the secret is gone and that a second pass changes
 * nothing. The generator's seed is fixed, so a failing case comes back on the next run.
 */
#include "support/ProgramaDeTestes.h"
#include "core/backend/Segredos.h"
#include "core/backend/TelvioApi.h"

#include <QRandomGenerator>
#include <QStringList>
#include <QTest>

using namespace telvio;

namespace {

// Pieces of log and report text: noise, separators, quotes (also escaped),
// line ends, and every key, complete or left without its value.
const QStringList kPedacos{
    "a", "x", " ", "\t", "\n", "\r\n", "\r", "\"", "'", "\\\"", "\\", ":", "=", "&", ",", ";", "{", "}", "?",
    "***", QString(QChar(0xA0)), "apikey", "api_key=", "ApiKey=", "token:", "access_token", "mytoken", "session_token=",
    "mediaToken:", "Token=\"", "Token=\\\"", "=\"", "Authorization:", "Authorization", "Bearer ", "Bearer", "X-Emby-Token:"};
// Every form a credential takes; %1 is the secret.
const QStringList kFormas{
    "ApiKey=%1", "api_key: %1", "access_token=%1", "token=%1", "'api_key' = '%1'", "X-Emby-Token: %1",
    "Authorization: Bearer %1", "Authorization=%1", "Bearer %1", "Token=\"%1\"", "Token=\\\"%1\\\"",
    "\"accessToken\":\"%1\"", "refresh_token=%1", "\"mediaToken\": \"%1\"", "{\\\"accessToken\\\":\\\"%1\\\"}",
    "apikey:\n%1\n", "Authorization:\n%1\n", "Bearer\n%1\n"};
// What stands between a prefix and the credential: without it, "x" and
// "token=" would make the word "xtoken", which names no credential.
const QStringList kSeparadores{" ", "\n", "\r\n", "\t", ",", ";", "&", "?", "{", "\""};

// Takes the text by value because QString::replace edits in place and returns the same string,
// which is what lets the two calls be chained. Line ends become visible marks, so a failure
// message stays on one line.
QString visivel(QString texto)
{
    return texto.replace(QLatin1Char('\n'), QStringLiteral("\\n")).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
}

} // namespace

// QtTest runs each private slot as a test. A slot with the suffix _data fills the table for the
// slot of the same name, which then runs once per row.
class TstSegredos : public QObject {
    Q_OBJECT

private slots:
    // Every example the masking rules were written from, and their edges.
    void mascarar_data()
    {
        // The column names must match the QFETCH names in mascarar() exactly, since QtTest looks
        // them up by text at run time.
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Each row is a name, the input and the full expected output. Comparing the whole text
        // also proves that nothing around the secret was lost.
        auto linha = [](const char* nome, const QString& texto, const QString& esperado) {
            QTest::newRow(nome) << texto << esperado;
        };
        // 1: Authorization takes the rest of the line.
        linha("header line", QStringLiteral("Authorization: Bearer abc.def-123"), QStringLiteral("Authorization: ***"));
        // Only the value goes: the letter case of the key, the blanks around "=" and the second
        // line must come through unchanged.
        linha("header line, lower case, with =", QStringLiteral("authorization = segredo\nlinha 2"),
              QStringLiteral("authorization = ***\nlinha 2"));
        // The mask replaces the value together with its quotes, so the result is no longer valid
        // JSON. The closing brace is kept because the value ends before it.
        linha("JSON key, stops at }", QStringLiteral("{\"Authorization\": \"Bearer x\"}"),
              QStringLiteral("{\"Authorization\": ***}"));
        linha("stops at a carriage return", QStringLiteral("AUTHORIZATION:abc\rfim"), QStringLiteral("AUTHORIZATION:***\rfim"));
        // The mask appears even with nothing to hide, unlike an empty ApiKey further down, which
        // stays empty.
        linha("an empty value still masked", QStringLiteral("Authorization:"), QStringLiteral("Authorization:***"));
        // 2: X-Emby-Token.
        linha("X-Emby-Token keeps the comma and what follows", QStringLiteral("X-Emby-Token=abc123,resto"),
              QStringLiteral("X-Emby-Token=***,resto"));
        // For this key the quotes stay and only their content is replaced, which differs from
        // Authorization, where the quotes go too.
        linha("X-Emby-Token quoted", QStringLiteral("X-Emby-Token: \"abc\""), QStringLiteral("X-Emby-Token: \"***\""));
        linha("X-Emby-Token single quotes, semicolon", QStringLiteral("x-emby-token='abc';depois"),
              QStringLiteral("x-emby-token='***';depois"));
        // 3: the media-server authorization value without its header name.
        linha("media-server authorization value",
              QStringLiteral("MediaBrowser Client=\"Telvio+\", Device=\"PC\", DeviceId=\"telvio-1\", Version=\"1.0\", "
                             "Token=\"abc123\""),
              QStringLiteral("MediaBrowser Client=\"Telvio+\", Device=\"PC\", DeviceId=\"telvio-1\", Version=\"1.0\", "
                             "Token=\"***\""));
        // Inside quotes a blank does not end the value: all of "a b c" goes. An unquoted token
        // ends at the first blank, as a later row shows.
        linha("Token value with blanks", QStringLiteral("Token = \"a b c\", x"), QStringLiteral("Token = \"***\", x"));
        // Without a closing quote the value runs to the end of the text here, and no quote is
        // added to the output.
        linha("Token without its closing quote", QStringLiteral("Token=\"abc"), QStringLiteral("Token=\"***"));
        // 4: api keys and tokens.
        linha("media-server address with ApiKey",
              QStringLiteral("http://jf/Videos/1/stream?Static=true&ApiKey=abc123&MediaSourceId=9"),
              QStringLiteral("http://jf/Videos/1/stream?Static=true&ApiKey=***&MediaSourceId=9"));
        linha("api_key with a colon", QStringLiteral("api_key: zzz"), QStringLiteral("api_key: ***"));
        // The first value must end at "&". If it ran on, the second key would vanish into the
        // first mask instead of getting its own.
        linha("two keys", QStringLiteral("ApiKey=a&api_key=b"), QStringLiteral("ApiKey=***&api_key=***"));
        linha("access_token in JSON", QStringLiteral("{\"access_token\":\"abc\"}"), QStringLiteral("{\"access_token\":\"***\"}"));
        linha("accesstoken, up to &", QStringLiteral("accesstoken=abc&x=1"), QStringLiteral("accesstoken=***&x=1"));
        linha("access_token inside a longer word", QStringLiteral("x_access_token=abc"), QStringLiteral("x_access_token=***"));
        // "mytoken" has neither a separator nor a capital before "token", so it counts as an
        // ordinary word. "x_access_token" above and "mediaToken" below do have such a mark and are
        // masked.
        linha("token at the end of a longer word is kept", QStringLiteral("mytoken=abc"), QStringLiteral("mytoken=abc"));
        // Keys whose last word is token, in every case style.
        linha("session_token", QStringLiteral("session_token=abc&x=1"), QStringLiteral("session_token=***&x=1"));
        linha("refresh_token in JSON", QStringLiteral(R"({"refresh_token":"abc","n":1})"),
              QStringLiteral(R"({"refresh_token":"***","n":1})"));
        linha("SESSION_TOKEN in capitals", QStringLiteral("SESSION_TOKEN: abc"), QStringLiteral("SESSION_TOKEN: ***"));
        linha("kebab-case id-token", QStringLiteral("id-token=abc;"), QStringLiteral("id-token=***;"));
        linha("camelCase mediaToken in a query", QStringLiteral("https://m.example/x?mediaToken=abc&y=2"),
              QStringLiteral("https://m.example/x?mediaToken=***&y=2"));
        linha("camelCase in escaped JSON", QStringLiteral(R"({\"refreshToken\":\"abc\"})"),
              QStringLiteral(R"({\"refreshToken\":\"***\"})"));
        // The value of ApiKey stops where "_token" begins, so "abcsession" becomes the first mask
        // and "_token: def" is then handled as a key with its own value.
        linha("a value glued to a snake-case key", QStringLiteral("ApiKey=abcsession_token: def"),
              QStringLiteral("ApiKey=***_token: ***"));
        linha("a word ending in Token without a key after it is kept", QStringLiteral("mediaToken sem valor"),
              QStringLiteral("mediaToken sem valor"));
        linha("token stops at a blank", QStringLiteral("token=abc def"), QStringLiteral("token=*** def"));
        linha("token with a tab, stops at }", QStringLiteral("{token:\tabc}"), QStringLiteral("{token:\t***}"));
        // Word boundaries look at ASCII letters only, so "token" after "ç" is a key of its own,
        // while after the "y" of "mytoken" it is not.
        linha("a non-ASCII letter is a boundary", QStringLiteral("çtoken=abc"), QStringLiteral("çtoken=***"));
        // 5: a bare Bearer.
        linha("bare Bearer", QStringLiteral("falhou com Bearer abc123 no meio"),
              QStringLiteral("falhou com Bearer *** no meio"));
        // A single quote does not end a Bearer value, but a comma does: "abc'def" is masked whole
        // and ",x" stays.
        linha("Bearer keeps a single quote in the value", QStringLiteral("Bearer abc'def,x"), QStringLiteral("Bearer ***,x"));
        linha("Bearer after a tab", QStringLiteral("Bearer\tabc"), QStringLiteral("Bearer\t***"));
        // The blank after Bearer may be a Unicode one, and it must come out as the same character,
        // not as a plain space.
        linha("Bearer after a no-break space", QStringLiteral("Bearer\u00A0abc"), QStringLiteral("Bearer\u00A0***"));
        linha("Bearer after an em space", QStringLiteral("Bearer\u2003abc"), QStringLiteral("Bearer\u2003***"));
        linha("Bearer inside a word is kept", QStringLiteral("xBearer abc"), QStringLiteral("xBearer abc"));
        linha("Bearer without a blank is kept", QStringLiteral("Bearer:abc"), QStringLiteral("Bearer:abc"));
        // Stream addresses and libmpv's own lines, as the player logs them.
        linha("stream address", QStringLiteral("https://m.example/Videos/1/stream?static=true&ApiKey=abc123"),
              QStringLiteral("https://m.example/Videos/1/stream?static=true&ApiKey=***"));
        linha("hls address, key in the middle", QStringLiteral("https://m.example/Videos/1/main.m3u8?ApiKey=abc&DeviceId=telvio-app"),
              QStringLiteral("https://m.example/Videos/1/main.m3u8?ApiKey=***&DeviceId=telvio-app"));
        linha("upper-case key", QStringLiteral("API_KEY=zz;"), QStringLiteral("API_KEY=***;"));
        linha("JSON api key", QStringLiteral(R"({"ApiKey": "xyz", "n": 1})"), QStringLiteral(R"({"ApiKey": "***", "n": 1})"));
        // With nothing between "=" and "&" there is no value, so no mask is written and "&x=1" is
        // not taken for one.
        linha("an empty key stays as it is", QStringLiteral("?ApiKey=&x=1"), QStringLiteral("?ApiKey=&x=1"));
        linha("a file path", QStringLiteral("/tmp/filme.mkv"), QStringLiteral("/tmp/filme.mkv"));
        // JSON quoted inside a text, and header values printed with escaped quotes.
        linha("escaped JSON", QStringLiteral(R"({\"accessToken\":\"abc\"})"), QStringLiteral(R"({\"accessToken\":\"***\"})"));
        // In these raw strings the backslashes are part of the text. The header value runs from
        // the first backslash up to the brace, so both escaped quotes disappear into the mask.
        linha("escaped JSON header", QStringLiteral(R"({\"Authorization\":\"Bearer x\"})"),
              QStringLiteral(R"({\"Authorization\":***})"));
        // The value ends at the escaped quote, not at the blank in "a b", and the Client part
        // after it survives.
        linha("escaped Token value", QStringLiteral(R"(Token=\"a b\", Client=\"x\")"), QStringLiteral(R"(Token=\"***\", Client=\"x\")"));
        linha("escaped X-Emby-Token", QStringLiteral(R"(X-Emby-Token: \"abc\")"), QStringLiteral(R"(X-Emby-Token: \"***\")"));
        // A key without a value never takes the next line's key for its value.
        linha("empty key at a line end", QStringLiteral("apikey: \ntoken: abc"), QStringLiteral("apikey: \ntoken: ***"));
        linha("bare Bearer at a line end", QStringLiteral("Bearer \nBearer abc"), QStringLiteral("Bearer \nBearer ***"));
        // "Bearer" is not taken as the value of apikey. It stays readable, and only the credential
        // after it is masked.
        linha("empty key before Bearer", QStringLiteral("apikey: Bearer abc"), QStringLiteral("apikey: Bearer ***"));
        // The lone "{" counts as the value of ApiKey and is masked. That value ends where Bearer
        // starts, so "abc" gets a mask of its own.
        linha("value glued to another key", QStringLiteral("ApiKey={Bearer abc"), QStringLiteral("ApiKey=***Bearer ***"));
        // The opening quote is all that Authorization has before the next key, so it becomes the
        // first mask. The apikey that follows then takes "abc" from the next line.
        linha("header line ends before another key", QStringLiteral("Authorization:\"apikey:\nabc"),
              QStringLiteral("Authorization:***apikey:\n***"));
        // ...but a value alone on the next line is the key's value.
        linha("value alone on the next line", QStringLiteral("apikey:\nabc\nfim"), QStringLiteral("apikey:\n***\nfim"));
        linha("header value on the next line", QStringLiteral("Authorization:\r\nabc"), QStringLiteral("Authorization:\r\n***"));
        // Two masks are expected: one for the word Bearer as the rest of the header line, one for
        // the token alone on the following line.
        linha("Bearer token on the next line", QStringLiteral("Authorization: Bearer\nabc"),
              QStringLiteral("Authorization: ***\n***"));
        linha("a blank line between is not a value", QStringLiteral("Bearer\n\nabc"), QStringLiteral("Bearer\n\nabc"));
        // An unclosed quote stays on its line and never takes the next value's opening quote.
        linha("unclosed quote at a line end", QStringLiteral("Token=\"abc\nx Token=\"real\""),
              QStringLiteral("Token=\"***\nx Token=\"***\""));
        // The first Token has an opening quote and then another key, so it is left alone. Pairing
        // its quote with the second one would leave "abc" exposed.
        linha("unclosed quote before another value", QStringLiteral("Token=\" Token=\"abc\""),
              QStringLiteral("Token=\" Token=\"***\""));
        linha("nothing secret", QStringLiteral("Falha ao carregar o catálogo (500)."),
              QStringLiteral("Falha ao carregar o catálogo (500)."));
    }
    void mascarar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(mascararSegredos(texto), esperado);
        // The reports mask with the same rules.
        QCOMPARE(TelvioApi::limparSegredos(texto), esperado);
    }

    // Over many generated texts: a credential planted after any prefix is
    // masked whatever follows it, and masking again changes nothing.
    void nenhumSegredoSobrevive()
    {
        // The alphabet has no blank, quote, comma or other sign that ends a value in the table, so
        // a planted secret is one unbroken value.
        const QString alfabeto = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._");
        // A fixed seed gives the same sequence on every run, so the case number in a failure
        // message is enough to find the text again.
        QRandomGenerator gerador(20240517);
        // Joins zero to six fragments, since bounded(7) excludes 7. An empty result is wanted too:
        // it puts the credential next to the start or the end of the text.
        const auto pedacos = [&] {
            QString texto;
            for (int n = int(gerador.bounded(7)); n > 0; --n)
                texto += kPedacos[gerador.bounded(int(kPedacos.size()))];
            return texto;
        };
        const auto um = [&](const QStringList& lista) { return lista[gerador.bounded(int(lista.size()))]; };
        for (int caso = 0; caso < 50000; ++caso) {
            // Each secret has twelve characters, "Zq" and ten random ones. No fragment or form
            // contains "Zq", so finding the secret in the output means that the planted copy
            // survived.
            QString segredo = QStringLiteral("Zq");
            for (int i = 0; i < 10; ++i)
                segredo += alfabeto[gerador.bounded(int(alfabeto.size()))];
            // The separator comes last so that the key of the form starts a new word, whatever
            // fragment was drawn before it.
            const QString prefixo = pedacos() + um(kSeparadores);
            const QString forma = um(kFormas);
            const QString texto = prefixo + forma.arg(segredo) + um(kSeparadores) + pedacos();
            const QString mascarado = mascararSegredos(texto);
            // The second condition runs the mask over its own output. Text may pass through it
            // more than once, and a mask that was itself matched as a value in a new way would
            // show here.
            if (mascarado.contains(segredo) || mascararSegredos(mascarado) != mascarado)
                QFAIL(qPrintable(QStringLiteral("case %1: [%2] -> [%3]").arg(caso).arg(visivel(texto), visivel(mascarado))));
        }
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file.
// Without it the meta-object code would be missing at link time.
TELVIO_TESTE(QCoreApplication, TstSegredos)
#include "tst_segredos.moc"
