// The desktop player's rules that need no engine and no window: the
// automatic track choice, the track labels, the speed cycle and the
// statistics rows.
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "features/player/EscolhaIdiomaPlayer.h"
#include "features/player/EstatisticasPlayer.h"
#include "features/player/RotuloFaixa.h"
#include "features/player/Velocidade.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QTest>

using namespace telvio;


namespace {

// The lists are written with single quotes to stay readable.
QVariantList faixas(const QString& json)
{
    // Every single quote is replaced, so the text cannot hold an apostrophe. Text that is not
    // valid JSON gives an empty list and no error, so a typo in a row shows up only as a wrong
    // result.
    return QJsonDocument::fromJson(QString(json).replace(QLatin1Char('\''), QLatin1Char('"')).toUtf8()).array().toVariantList();
}

// A null pointer stands for no value, while an empty string is still a value. The return type is
// spelled out because a table cell must have exactly the type of its column.
std::optional<QString> opt(const char* s)
{
    return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt;
}

} // namespace

// Tables of input and expected output for plain functions. The class has no members, so rows do
// not affect each other; only estatisticas changes something global, the default locale.
class TstRegrasPlayer : public QObject {
    Q_OBJECT

private slots:
    // The audio and sub columns are the preferences, aid and sid the choice expected from them. An
    // empty choice leaves the track to the engine, which is not the same as "no", which turns
    // subtitles off.
    void escolhaAutomatica_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<std::optional<QString>>("audio");
        QTest::addColumn<std::optional<QString>>("sub");
        QTest::addColumn<std::optional<QString>>("aid");
        QTest::addColumn<std::optional<QString>>("sid");
        // Ids are counted per type, as mpv does, so audio 1 and subtitle 1 are different tracks.
        // The en track stands before the eng one on purpose.
        const QString tres = QStringLiteral("[{'id':1,'type':'audio','lang':'por'},{'id':2,'type':'audio','lang':'en'},"
                                 "{'id':3,'type':'audio','lang':'eng'},{'id':1,'type':'sub','lang':'por'}]");
        // The preference eng also accepts en, and the list is walked in order: track 2 wins
        // although track 3 carries the exact code.
        QTest::newRow("eng toma o primeiro da linha: en") << tres << opt("eng") << opt(nullptr) << opt("2") << opt(nullptr);
        QTest::newRow("original é a primeira faixa")
            << (QStringLiteral("[{'id':4,'type':'audio','lang':'por'},{'id':5,'type':'audio','lang':'eng'}]"))
            << opt("original") << opt(nullptr) << opt("4") << opt(nullptr);
        QTest::newRow("idioma ausente fica com o motor") << tres << opt("jpn") << opt(nullptr) << opt(nullptr) << opt(nullptr);
        // With no forced Portuguese track, a forced English one is taken before the ordinary
        // Portuguese one.
        QTest::newRow("forçada sem português toma a forçada inglesa")
            << (QStringLiteral("[{'id':1,'type':'sub','lang':'pt-br'},{'id':2,'type':'sub','lang':'eng','forced':true}]"))
            << opt(nullptr) << opt("por-forced") << opt(nullptr) << opt("2");
        // Being forced counts for more than coming first: track 2 wins over track 1, and pob is
        // accepted as Portuguese.
        QTest::newRow("forçada portuguesa antes da normal")
            << (QStringLiteral("[{'id':1,'type':'sub','lang':'por'},{'id':2,'type':'sub','lang':'pob','forced':true}]"))
            << opt(nullptr) << opt("por-forced") << opt(nullptr) << opt("2");
        // Plain por looks for a track that is not forced. Finding none, it goes through the list
        // again and accepts the forced track 7.
        QTest::newRow("por só com forçada pob: segunda passada")
            << (QStringLiteral("[{'id':7,'type':'sub','lang':'pob','forced':true}]")) << opt(nullptr) << opt("por")
            << opt(nullptr) << opt("7");
        QTest::newRow("por prefere a não forçada")
            << (QStringLiteral("[{'id':1,'type':'sub','lang':'por','forced':true},{'id':2,'type':'sub','lang':'pt'}]"))
            << opt(nullptr) << opt("por") << opt(nullptr) << opt("2");
        // The answer is "no" even when the file has no subtitles to turn off.
        QTest::newRow("off sem legendas desliga") << (QStringLiteral("[{'id':1,'type':'audio','lang':'eng'}]")) << opt(nullptr)
                                                  << opt("off") << opt(nullptr) << opt("no");
        QTest::newRow("legenda ausente fica como está") << tres << opt(nullptr) << opt("spa") << opt(nullptr) << opt(nullptr);
        QTest::newRow("os dois de uma vez") << tres << opt("por") << opt("por") << opt("1") << opt("1");
        // Codes are compared without regard to case, so ENG matches eng, and the video track is
        // passed over although its language fits.
        QTest::newRow("vídeo e tipos estranhos não contam")
            << (QStringLiteral("[{'id':1,'type':'video','lang':'eng'},{'id':9,'type':'audio','lang':'ENG'}]")) << opt("eng")
            << opt(nullptr) << opt("9") << opt(nullptr);
    }

    void escolhaAutomatica()
    {
        QFETCH(QString, lista);
        QFETCH(std::optional<QString>, audio);
        QFETCH(std::optional<QString>, sub);
        QFETCH(std::optional<QString>, aid);
        QFETCH(std::optional<QString>, sid);
        const SelecaoFaixas s = escolherFaixasDoPlayer(faixas(lista), LangPref{audio, sub});
        QCOMPARE(s.aid, aid);
        QCOMPARE(s.sid, sid);
    }

    // The label joins the language with the tags found in the title, flags and channel count. The
    // index points into the list, while the number in a fallback label counts from one.
    void rotulos_data()
    {
        QTest::addColumn<QString>("lista");
        QTest::addColumn<int>("indice");
        QTest::addColumn<bool>("ehAudio");
        QTest::addColumn<QString>("rotulo");
        // Eight channels read as 7.1 and six as 5.1. Two are called stereo only when the list also
        // has a surround track to tell them from; the row without surround shows the language
        // alone.
        const QString surround = QStringLiteral("[{'lang':'eng','title':'Dolby Atmos','demux-channel-count':8},"
                                     "{'lang':'por','demux-channel-count':2},{'lang':'spa','demux-channel-count':6}]");
        QTest::newRow("atmos 7.1") << surround << 0 << true << QStringLiteral("Inglês • Atmos • 7.1");
        QTest::newRow("estéreo ao lado de surround") << surround << 1 << true << QStringLiteral("Português • Estéreo");
        QTest::newRow("5.1") << surround << 2 << true << QStringLiteral("Espanhol • 5.1");
        QTest::newRow("estéreo sem surround")
            << (QStringLiteral("[{'lang':'por','demux-channel-count':2},{'lang':'eng','demux-channel-count':1}]")) << 0 << true
            << QStringLiteral("Português");
        // The rows below refer to these entries by position, so a new one belongs at the end.
        const QString legendas = QStringLiteral("[{'lang':'por'},{'title':'Extra'},{},{'lang':'fre','title':'SDH'},"
                                     "{'lang':'eng','title':'English accent notes'},{'lang':'eng','title':'Signs & Songs'},"
                                     "{'lang':'pob','forced':true},{'lang':'por','title':'Portugal'},"
                                     "{'lang':'eng','title':'Director Commentary [CC]'},{'lang':'xyz'}]");
        QTest::newRow("título sem idioma") << legendas << 1 << false << QStringLiteral("Extra");
        // With neither language nor title, the label is the position: index 2 becomes track 3.
        QTest::newRow("faixa 3") << legendas << 2 << false << QStringLiteral("Faixa 3");
        QTest::newRow("francês cc") << legendas << 3 << false << QStringLiteral("Francês • CC");
        // The letters cc inside "accent" must not count as the caption tag, which has to stand as
        // a word of its own.
        QTest::newRow("accent sem cc") << legendas << 4 << false << QStringLiteral("Inglês");
        QTest::newRow("placas") << legendas << 5 << false << QStringLiteral("Inglês • Placas");
        QTest::newRow("br forçada") << legendas << 6 << false << QStringLiteral("Português (BR) • Forçada");
        // The code por alone does not say which Portuguese it is; here the title decides for
        // Portugal.
        QTest::newRow("pt pelo título") << legendas << 7 << false << QStringLiteral("Português (PT)");
        // Brackets around CC still leave it a word, and both tags are kept in a fixed order,
        // whatever their order in the title.
        QTest::newRow("cc entre colchetes e comentários") << legendas << 8 << false
                                                          << QStringLiteral("Inglês • CC • Comentários");
        QTest::newRow("código desconhecido como veio") << legendas << 9 << false << QStringLiteral("xyz");
        // Eight channels and the word atmos mean something only for audio, so a subtitle with both
        // keeps its bare language.
        QTest::newRow("canais não contam na legenda")
            << (QStringLiteral("[{'lang':'eng','demux-channel-count':8,'title':'atmos'}]")) << 0 << false << QStringLiteral("Inglês");
    }

    void rotulos()
    {
        QFETCH(QString, lista);
        QFETCH(int, indice);
        QFETCH(bool, ehAudio);
        QFETCH(QString, rotulo);
        const QVariantList l = faixas(lista);
        // Surround is looked for in the whole list, not in the one track, and only for audio.
        QCOMPARE(rotuloFaixa(l[indice].toMap(), indice + 1, ehAudio, ehAudio && temSurround(l)), rotulo);
    }

    // Five steps from 1.0 go once round the cycle and end where they began. A speed outside it,
    // such as 3.0, goes back to 1.0. Labels use a decimal comma and drop trailing zeros, so 2.0
    // reads 2x.
    void velocidades()
    {
        QStringList vistos;
        double v = 1.0;
        for (int i = 0; i < 5; ++i) {
            v = proximaVelocidade(v);
            vistos << rotuloVelocidade(v);
        }
        QCOMPARE(vistos, (QStringList{"1,25x", "1,5x", "2x", "0,75x", "1x"}));
        QCOMPARE(proximaVelocidade(3.0), 1.0);
        QCOMPARE(rotuloVelocidade(1.1), QStringLiteral("1,1x"));
    }

    void estatisticas_data()
    {
        QTest::addColumn<QVariantMap>("valores");
        QTest::addColumn<QStringList>("esperado");
        // All ten rows stay in place when nothing can be read, with a dash for each missing figure
        // and software decoding assumed.
        QTest::newRow("nada lido") << QVariantMap{}
                                   << QStringList{"Direct Play (arquivo original)", "—", "—×—", "— (real: —)", "— Mbps",
                                                  "— — @ —Hz", "software (CPU)", "— s", "— MB/s", "—"};
        // The bitrate is divided by a million, so 5234567 gives 5.2, but the cache speed by
        // 1048576, so 3145728 gives 3.0 and not 3.1. Frame rates keep three decimals, the other
        // figures one.
        QTest::newRow("tudo lido")
            << QVariantMap{{"video-codec", "h264 (H.264 / AVC)"}, {"video-params/dw", "1920"}, {"video-params/dh", "1080"},
                           {"container-fps", "23.976024"}, {"estimated-vf-fps", "24.0012"}, {"video-bitrate", "5234567"},
                           {"audio-codec-name", "aac"}, {"audio-params/hr-channels", "stereo"},
                           {"audio-params/samplerate", "48000"}, {"hwdec-current", "vaapi"},
                           {"demuxer-cache-duration", "12.345"}, {"cache-speed", "3145728"}, {"frame-drop-count", "2"}}
            << QStringList{"Direct Play (arquivo original)", "h264 (H.264 / AVC)", "1920×1080", "23.976 (real: 24.001)",
                           "5.2 Mbps", "aac stereo @ 48000Hz", "hardware (vaapi)", "12.3 s", "3.0 MB/s", "2"};
        // A figure that cannot be parsed becomes a dash on its own: abc spoils the nominal frame
        // rate, while the measured 25 beside it still shows as 25.000. The value "no" means
        // software decoding.
        QTest::newRow("números ilegíveis e hwdec no")
            << QVariantMap{{"container-fps", "abc"}, {"estimated-vf-fps", "25"}, {"hwdec-current", "no"},
                           {"video-bitrate", "((null))"}}
            << QStringList{"Direct Play (arquivo original)", "—", "—×—", "— (real: 25.000)", "— Mbps", "— — @ —Hz",
                           "software (CPU)", "— s", "— MB/s", "—"};
    }

    void estatisticas()
    {
        QFETCH(QVariantMap, valores);
        QFETCH(QStringList, esperado);
        // A comma locale must not leak into the figures.
        QLocale::setDefault(QLocale(QLocale::German));
        // Stands in for the engine's property read. A name not in the table is handed on as a
        // failed read, so it goes through the same cleaning as a real one.
        const QList<LinhaEstatistica> linhas = linhasEstatisticas(
            [&](const QString& nome) {
                const QVariant v = valores.value(nome);
                return telvio::textoDePropriedade(v.isValid() ? std::optional(v.toString()) : std::nullopt);
            },
            QStringLiteral("Direct Play (arquivo original)"));
        // Put back before the comparisons, because a failed one returns at once and would leave
        // the German locale to the tests that follow.
        QLocale::setDefault(QLocale::c());
        QStringList obtido;
        for (const LinhaEstatistica& l : linhas)
            obtido << l.valor;
        QCOMPARE(obtido, esperado);
        QCOMPARE(linhas.first().rotulo, QStringLiteral("Reprodução"));
        QCOMPARE(linhas.last().rotulo, QStringLiteral("Quadros perdidos"));
    }

    // The "((null))" marker is cut out wherever it stands and the rest is trimmed, so " h264
    // ((null))" leaves h264. If nothing remains, as with blanks or the marker alone, the text is
    // the same dash as for a failed read.
    void textoLimpo_data()
    {
        QTest::addColumn<std::optional<QString>>("lido");
        QTest::addColumn<QString>("texto");
        QTest::newRow("falhou") << std::optional<QString>() << QStringLiteral("—");
        QTest::newRow("vazio") << opt("  ") << QStringLiteral("—");
        QTest::newRow("null do mpv") << opt("((null)) ") << QStringLiteral("—");
        QTest::newRow("aparado") << opt(" h264 ((null))") << QStringLiteral("h264");
    }

    void textoLimpo()
    {
        QFETCH(std::optional<QString>, lido);
        QFETCH(QString, texto);
        QCOMPARE(telvio::textoDePropriedade(lido), texto);
    }
};

// Nothing here draws or opens a window, so the core application is enough and the tests can run
// without a display.
TELVIO_TESTE(QCoreApplication, TstRegrasPlayer)
#include "tst_regrasplayer.moc"
