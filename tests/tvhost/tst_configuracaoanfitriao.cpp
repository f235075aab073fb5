/*
 * Checks how ConfiguracaoAnfitriao is filled from the TELVIO_TV variables and how its faults are
 * then applied. doAmbiente reads the whole environment at once, while lerFalhas parses one fault
 * list into an existing object and returns the entries it rejected. Data rows compare the
 * resulting fields as one line of text built by falhasEmTexto. The variables are process-wide
 * state, so they are cleared before and after each test function and row, and a test must set them
 * before it calls doAmbiente.
 */
#include "support/ProgramaDeTestes.h"

#include "platform/tvhost/ConfiguracaoAnfitriao.h"

#include <QRegularExpression>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

namespace {

// Every variable the tests set must be listed here, since limparAmbiente clears these names and no
// others; one left out would leak into the tests that follow.
const char* const kVariaveis[] = {"TELVIO_TV", "TELVIO_TV_4K", "TELVIO_TV_CODECS", "TELVIO_TV_ALTURA_MAXIMA",
                                  "TELVIO_TV_AUDIO_NAO_SUPORTADO", "TELVIO_TV_FALHAS"};

// The fault fields in one line, for comparing a whole reading at once.
QString falhasEmTexto(const ConfiguracaoAnfitriao& c)
{
    // The parts come out in this fixed order, whatever order the faults had in the text that was
    // read, so expected strings must follow it.
    QStringList partes;
    if (!c.modosSemImagem.isEmpty())
        partes << QStringLiteral("sem-imagem=") + c.modosSemImagem.join(QLatin1Char('+'));
    if (c.falhaDecodDireto)
        partes << QStringLiteral("decod");
    if (c.passagemFalha)
        partes << QStringLiteral("passagem");
    // An optional, so a delay of 0 ms would still be printed as a fault; only an unset one is left
    // out.
    if (c.falhaIoApos)
        partes << QStringLiteral("io=%1ms").arg(c.falhaIoApos->count());
    // A plain duration, where zero means no hold and prints nothing.
    if (c.faixasRetidas.count() > 0)
        partes << QStringLiteral("faixas=%1ms").arg(c.faixasRetidas.count());
    return partes.join(QLatin1Char(' '));
}

// Unsets the variables instead of emptying them, because an empty value is read differently from a
// missing one.
void limparAmbiente()
{
    for (const char* v : kVariaveis)
        qunsetenv(v);
}

} // namespace

class TstConfiguracaoAnfitriao : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init before and cleanup after each test function and each data row. Clearing in
    // init also removes what the shell that started the run may have set.
    void init() { limparAmbiente(); }
    void cleanup() { limparAmbiente(); }

    void semVariaveisNadaSimulado()
    {
        const ConfiguracaoAnfitriao c = ConfiguracaoAnfitriao::doAmbiente();
        QVERIFY(!c.tv);
        // These three are optionals: unset means that the environment gave no answer, which
        // differs from an empty map, an empty list or a height of 0.
        QVERIFY(!c.capacidade4k);
        QVERIFY(!c.codecsVideo);
        QVERIFY(!c.alturaMaxima);
        QVERIFY(c.codecsAudioNaoSuportados.isEmpty() && c.modosSemImagem.isEmpty());
        QVERIFY(!c.passagemFalha && !c.falhaDecodDireto && !c.falhaIoApos);
        QCOMPARE(c.faixasRetidas, 0ms);
    }

    void lidaDoAmbiente()
    {
        qputenv("TELVIO_TV", "1");
        // The space after the comma and the capitals are deliberate; the names must come out
        // trimmed and in lower case.
        qputenv("TELVIO_TV_4K", "tela4k, HEVC4K");
        qputenv("TELVIO_TV_CODECS", "h264,hevc");
        qputenv("TELVIO_TV_ALTURA_MAXIMA", "1080");
        qputenv("TELVIO_TV_AUDIO_NAO_SUPORTADO", "truehd,dts");
        // The delays are in seconds and may have a fraction: 2.5 becomes 2500 ms and 3 becomes
        // 3000 ms.
        qputenv("TELVIO_TV_FALHAS", "sem-imagem:auto,passagem,io:2.5,decod,faixas:3");
        const ConfiguracaoAnfitriao c = ConfiguracaoAnfitriao::doAmbiente();
        QVERIFY(c.tv);
        // The map has all three keys once the variable is set; hdr10 was not named and is
        // therefore present as false.
        QCOMPARE(c.capacidade4k, (QMap<QString, bool>{{"tela4k", true}, {"hevc4k", true}, {"hdr10", false}}));
        QCOMPARE(c.codecsVideo, (QStringList{"h264", "hevc"}));
        QCOMPARE(c.alturaMaxima, 1080);
        QCOMPARE(c.codecsAudioNaoSuportados, (QStringList{"truehd", "dts"}));
        QVERIFY(c.passagemFalha && c.falhaDecodDireto);
        QCOMPARE(c.modosSemImagem, QStringList{"auto"});
        QCOMPARE(c.falhaIoApos, 2500ms);
        QCOMPARE(c.faixasRetidas, 3000ms);
    }

    // The fault list: every fault by its name, values after ":", several
    // render modes joined by "+"; an entry it does not understand is given
    // back and changes nothing, the others still apply.
    void lerFalhas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("falhas");
        QTest::addColumn<QStringList>("ignoradas");
        QTest::newRow("nothing") << "" << "" << QStringList{};
        QTest::newRow("one mode without a picture") << "sem-imagem:auto" << "sem-imagem=auto" << QStringList{};
        // Covers trimming, lower-casing and conversion together: io:6 gives 6000 ms and faixas:0.5
        // gives 500 ms, while the output follows the order of falhasEmTexto.
        QTest::newRow("all of them, spaced and in capitals")
            << " sem-imagem:AUTO+textura , decod,passagem, io:6 ,faixas:0.5"
            << "sem-imagem=auto+textura decod passagem io=6000ms faixas=500ms" << QStringList{};
        QTest::newRow("an unknown fault among known ones") << "decod,lento,io:1" << "decod io=1000ms" << QStringList{"lento"};
        // One unknown mode rejects the entire entry: auto is valid by itself, yet it is not
        // applied, and the entry is returned whole.
        QTest::newRow("an unknown render mode") << "sem-imagem:auto+opengl" << "" << QStringList{"sem-imagem:auto+opengl"};
        // Four ways to lack a usable value: none at all, a word, a negative number, and a mode
        // fault without its mode.
        QTest::newRow("a value missing or not a number")
            << "io,io:muito,faixas:-1,sem-imagem" << "" << QStringList{"io", "io:muito", "faixas:-1", "sem-imagem"};
        QTest::newRow("a switch given a value") << "decod:1,passagem:sim" << "" << QStringList{"decod:1", "passagem:sim"};
        // Gaps between commas are skipped in silence, so they do not show up among the ignored
        // entries.
        QTest::newRow("empty entries") << ",,decod," << "decod" << QStringList{};
        // A wait no timer can take is no setting: said and left alone.
        QTest::newRow("waits beyond any timer")
            << "io:1e300,faixas:1e20,io:inf,faixas:nan,io:2147484" << ""
            << QStringList{"io:1e300", "faixas:1e20", "io:inf", "faixas:nan", "io:2147484"};
        // The boundary lies between whole seconds: 2147483 s is 2147483000 ms and fits in a 32-bit
        // int (at most 2147483647), whereas 2147484 s is 2147484000 ms and does not.
        QTest::newRow("the longest wait a timer takes") << "io:2147483" << "io=2147483000ms" << QStringList{};
    }
    void lerFalhas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, falhas);
        QFETCH(QStringList, ignoradas);
        ConfiguracaoAnfitriao c;
        // The return value lists the rejected entries in the order they were written.
        QCOMPARE(c.lerFalhas(texto), ignoradas);
        QCOMPARE(falhasEmTexto(c), falhas);
    }

    // What the environment names wrongly is said in the log.
    void falhaDesconhecidaAvisa()
    {
        qputenv("TELVIO_TV_FALHAS", "decod,lento");
        // Announced before the reading, because Qt Test matches messages as they arrive; if this
        // warning never comes, the test fails.
        QTest::ignoreMessage(QtWarningMsg, "TELVIO_TV_FALHAS: unknown fault lento ignored");
        const ConfiguracaoAnfitriao c = ConfiguracaoAnfitriao::doAmbiente();
        QVERIFY(c.falhaDecodDireto);
    }

    // The decoder refusal spares the server's HLS; the passthrough failure
    // is Dolby audio on the output "auto" alone; a mode without a picture is
    // the mode the program chose.
    void alvosDasFalhas()
    {
        ConfiguracaoAnfitriao c;
        // A fresh object refuses nothing; both refusals depend on the faults read below.
        QVERIFY(!c.recusaDecodificar(QStringLiteral("http://s/Videos/1/stream?static=true")));
        QVERIFY(!c.recusaPassagem(QStringLiteral("auto"), QStringLiteral("eac3")));
        c.lerFalhas(QStringLiteral("decod,passagem"));
        QVERIFY(c.recusaDecodificar(QStringLiteral("http://s/Videos/1/stream?static=true")));
        // Contains ".m3u8", but the path ends in .mkv, so it counts as a direct file and is
        // refused.
        QVERIFY(c.recusaDecodificar(QStringLiteral("file:///filmes/a.m3u8.mkv")));
        // Here the path does end in .m3u8; the query after it must not hide that, and the stream
        // is spared.
        QVERIFY(!c.recusaDecodificar(QStringLiteral("http://s/Videos/1/main.m3u8?ApiKey=x&MaxHeight=1080")));
        // The codec name is matched without regard to case.
        QVERIFY(c.recusaPassagem(QStringLiteral("auto"), QStringLiteral("TrueHD")));
        QVERIFY(c.recusaPassagem(QStringLiteral("auto"), QStringLiteral("eac3")));
        QVERIFY(!c.recusaPassagem(QStringLiteral("pcm"), QStringLiteral("eac3")));
        QVERIFY(!c.recusaPassagem(QStringLiteral("auto"), QStringLiteral("aac")));
        // The classic mode is the texture embedding, though its native mode says "textura".
        c.lerFalhas(QStringLiteral("sem-imagem:textura"));
        // Mode "textura" with native mode "hybrid" is the one the fault names; with native mode
        // "texture" the same mode counts as the classic one and keeps its picture.
        QVERIFY(c.semImagem(QStringLiteral("textura"), QStringLiteral("hybrid")));
        QVERIFY(!c.semImagem(QStringLiteral("textura"), QStringLiteral("texture")));
        QVERIFY(!c.semImagem(QStringLiteral("auto"), QStringLiteral("hybrid")));
        c.lerFalhas(QStringLiteral("sem-imagem:classico"));
        QVERIFY(c.semImagem(QStringLiteral("textura"), QStringLiteral("texture")));
    }

    // The tallest picture, as the environment may write it: a height no
    // int holds is reported and ignored, as an unreadable one is.
    void alturaMaxima_data()
    {
        QTest::addColumn<QByteArray>("valor");
        QTest::addColumn<int>("altura");
        QTest::addColumn<bool>("avisa");
        QTest::newRow("1080") << QByteArray("1080") << 1080 << false;
        // Zero is an accepted height and must stay distinct from an unset one.
        QTest::newRow("0") << QByteArray("0") << 0 << false;
        QTest::newRow("the largest int") << QByteArray("2147483647") << 2147483647 << false;
        // 2147483648 is one past the largest int. In this table -1 means that no height was set.
        QTest::newRow("past the largest int") << QByteArray("2147483648") << -1 << true;
        QTest::newRow("huge") << QByteArray("1e30") << -1 << true;
        QTest::newRow("negative") << QByteArray("-5") << -1 << true;
        QTest::newRow("not a number") << QByteArray("nan") << -1 << true;
        QTest::newRow("infinite") << QByteArray("inf") << -1 << true;
    }
    void alturaMaxima()
    {
        QFETCH(QByteArray, valor);
        QFETCH(int, altura);
        QFETCH(bool, avisa);
        qputenv("TELVIO_TV_ALTURA_MAXIMA", valor);
        // The warning is expected only on the rows that should give one.
        if (avisa)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^TELVIO_TV_ALTURA_MAXIMA .*ignored$")));
        const ConfiguracaoAnfitriao c = ConfiguracaoAnfitriao::doAmbiente();
        // value_or(-1) folds "unset" into a number that no accepted row uses, so a single column
        // covers both outcomes.
        QCOMPARE(c.alturaMaxima.value_or(-1), altura);
    }

    // Set but empty is an answer (no capability, no codec); unset is none.
    void vazioNaoEAusente()
    {
        qputenv("TELVIO_TV_4K", "");
        qputenv("TELVIO_TV_CODECS", "");
        // Unlike the two empty values above, an unreadable height leaves the field unset.
        qputenv("TELVIO_TV_ALTURA_MAXIMA", "muito");
        const ConfiguracaoAnfitriao c = ConfiguracaoAnfitriao::doAmbiente();
        QCOMPARE(c.capacidade4k, (QMap<QString, bool>{{"tela4k", false}, {"hevc4k", false}, {"hdr10", false}}));
        QCOMPARE(c.codecsVideo, QStringList{});
        QVERIFY(!c.alturaMaxima);
    }
};

TELVIO_TESTE(QCoreApplication, TstConfiguracaoAnfitriao)
#include "tst_configuracaoanfitriao.moc"
