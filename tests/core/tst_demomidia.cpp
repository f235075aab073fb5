// The demo's real videos: the fake media server serves them with ranges, fits
// run times, streams and segments to them, and converts them as the real
// server does: the audio it is told (else the source's first), one audio
// track, no subtitle unless one is burnt in, text subtitles on their own.
#include "support/ProgramaDeTestes.h"
#include "core/net/Http.h"
#include "fakes/JellyfinFalso.h"
#include "support/Concluir.h"
#include "fakes/MidiaGerada.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using fakes::JellyfinFalso;
using testes::concluir;

namespace {
namespace conversao {

// What ffprobe reports for one file. Each audio stream adds one entry to audios, in file order and
// empty when the stream has no language tag, so the list gives the count of tracks as well as
// their languages.
struct Fluxos {
    QStringList audios;   // languages
    int legendas = 0;
};

// Lets ffprobe list the streams as JSON and sorts them by codec_type; video streams are passed
// over. If ffprobe can't run or prints no JSON, the parse yields an empty object and the result
// has no audio and zero subtitles, which is why umaFaixaDeAudio compares the languages before the
// subtitle count.
Fluxos sondar(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_streams"),
                                        QStringLiteral("-of"), QStringLiteral("json"), arquivo});
    // Blocks for up to 60 s. The output is read in one go below, so the process has to end first
    // or the JSON would be cut short.
    p.waitForFinished(60000);
    Fluxos r;
    for (const QJsonValue& v : QJsonDocument::fromJson(p.readAllStandardOutput()).object().value("streams").toArray()) {
        const QJsonObject s = v.toObject();
        if (s.value("codec_type").toString() == u"audio")
            r.audios << s.value("tags").toObject().value("language").toString();
        else if (s.value("codec_type").toString() == u"subtitle")
            ++r.legendas;
    }
    return r;
}

// Light pixels in the blue lower half, where the subtitle's letters fall.
int pixelsClarosEmbaixo(const QString& segmento, const QString& pasta)
{
    // The picture takes its name from the segment, segmento2.ts giving segmento2.png, so frames of
    // different segments can share a folder.
    const QString quadro = QDir(pasta).filePath(QFileInfo(segmento).completeBaseName() + QStringLiteral(".png"));
    QProcess p;
    // Takes the first frame alone, so a subtitle counts only if it is already on screen when the
    // segment begins. -y stops ffmpeg from asking before it replaces a picture.
    p.start(QStringLiteral("ffmpeg"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-i"),
                                       segmento, QStringLiteral("-frames:v"), QStringLiteral("1"), quadro});
    p.waitForFinished(60000);
    // A picture that could not be written loads as a null image of height 0: the loops don't run
    // and the result is 0.
    const QImage imagem(quadro);
    int claros = 0;
    for (int y = imagem.height() / 2; y < imagem.height(); ++y) {
        for (int x = 0; x < imagem.width(); ++x) {
            const QColor c = imagem.pixelColor(x, y);
            // Blue is left out of the test because the background has plenty of it. White letters
            // (255, 255, 255) count, pure blue (0, 0, 255) does not.
            if (c.red() > 180 && c.green() > 180)
                ++claros;
        }
    }
    return claros;
}

} // namespace conversao
} // namespace

// Holds one fake server and two generated videos, built once in initTestCase and shared by the
// tests. The episode gets its description from its file, while the film keeps the catalogue's
// description and is the one converted. The slots run in the order they are declared, and what
// legendaDeTextoAParte changes in the film's item stays for those after it.
class TstDemoMidia : public QObject {
    Q_OBJECT
    JellyfinFalso m_jf;
    // Holds the videos, conversions, segments and frames, and removes them all when the test
    // object goes.
    QTemporaryDir m_dir;
    // The episode's 8 s file, kept so that served bytes can be compared with those on disk.
    QString m_arquivo;
    QString m_episodio;
    QString m_id;   // the film whose file mirrors its catalogue streams
    // Counts the segments saved so far; it gives each one its own file name.
    int m_segmento = 0;

    // Sends a request and waits for its reply. caminho is glued to the server's root as it is, so
    // it starts with a slash and may carry a query.
    net::Resposta ler(const QString& caminho, const net::Cabecalhos& cabecalhos = {})
    {
        net::Pedido pedido;
        pedido.url = QUrl(m_jf.url().toString() + caminho);
        pedido.cabecalhos = cabecalhos;
        return concluir(net::enviar(pedido));
    }

    // The header that a playlist request needs: without it the server answers 401, as the first
    // row of pedidosRecusados checks.
    static net::Cabecalhos comToken()
    {
        return {{"Authorization", "MediaBrowser Token=\"" + JellyfinFalso::tokenPadrao().toUtf8() + "\""}};
    }

    // The first segment of the conversion asked with `consulta`, saved to a file.
    QString primeiroSegmento(const QString& consulta)
    {
        // The query has already begun here, so consulta is either empty or starts with "&".
        const net::Resposta playlist = ler("/Videos/" + m_id + "/main.m3u8?MediaSourceId=" + m_id + consulta, comToken());
        if (playlist.status != 200)
            return {};
        // In an HLS playlist the lines that start with "#" are tags and the first other line is
        // the address of the first segment. trimmed() drops a carriage return that splitting on
        // "\n" would leave at its end.
        QString segmento;
        for (const QByteArray& linha : playlist.corpo.split('\n')) {
            if (!linha.isEmpty() && !linha.startsWith('#')) {
                segmento = QString::fromUtf8(linha.trimmed());
                break;
            }
        }
        // The address in the playlist is relative, so it is resolved by hand against the
        // playlist's own folder. This request carries no Authorization header.
        const net::Resposta ts = ler("/Videos/" + m_id + "/" + segmento);
        if (ts.status != 200)
            return {};
        // The counter goes up before use: the first file is segmento1.ts. Two segments fetched by
        // one test therefore stay side by side on disk.
        QFile arquivo(m_dir.filePath(QStringLiteral("segmento%1.ts").arg(++m_segmento)));
        if (!arquivo.open(QIODevice::WriteOnly))
            return {};
        // The QFile closes when the function returns, which flushes the bytes before ffprobe or
        // ffmpeg opens the path.
        arquivo.write(ts.corpo);
        return arquivo.fileName();
    }

private slots:
    // Starts the server first, since ids and addresses come from it. A failed check here stops the
    // whole class, so the tests can rely on both videos being in place.
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        fakes::VideoDeTeste video;
        // The tests of run time and segments count on these 8 seconds.
        video.segundos = 8;
        m_arquivo = fakes::gerarVideo(m_dir.path(), QStringLiteral("episodio"), video);
        QVERIFY(!m_arquivo.isEmpty());
        m_episodio = m_jf.idDe(QStringLiteral("Episódio 2"));
        // Shows that videos() tells items apart: the episode is listed in it, Terra Alta is not.
        QVERIFY(m_jf.videos().contains(m_episodio));
        QVERIFY(!m_jf.videos().contains(m_jf.idDe(QStringLiteral("Terra Alta"))));
        m_jf.anexarArquivo(m_episodio, m_arquivo, video.segundos);
        // The film holds the streams the catalogue lists for it, in its order.
        fakes::VideoDeTeste filme;
        // The video stream takes index 0, so the audios get 1 (por), 2 (eng) and 3 (spa), and the
        // subtitles 4 (forced por), 5 (por), 6 (eng) and 7 (jpn). The data tables below use these
        // numbers: adding or moving a stream here shifts them.
        filme.segundos = 2;
        // This text is used twice: its letters are what pixelsClarosEmbaixo counts, and the WebVTT
        // reply must contain it.
        filme.legenda = QStringLiteral("LEGENDA LEGENDA");
        filme.audios = {{QStringLiteral("por")}, {QStringLiteral("eng")}, {QStringLiteral("spa")}};
        filme.legendas = {{QStringLiteral("por"), {}, 1, true}, {QStringLiteral("por")}, {QStringLiteral("eng")},
                          {QStringLiteral("jpn")}};
        const QString arquivoFilme = fakes::gerarVideo(m_dir.path(), QStringLiteral("filme"), filme);
        QVERIFY(!arquivoFilme.isEmpty());
        // Set before the first playlist is asked for, and inside m_dir so that the conversions go
        // away with it.
        m_jf.pastaConversoes = m_dir.filePath(QStringLiteral("conversoes"));
        m_id = m_jf.idDe(QStringLiteral("A Travessia"));
        m_jf.servirVideo(m_id, arquivoFilme);
    }

    // An attached file must overrule the catalogue's times: run time, resume point and segments
    // all have to fit inside 8 s.
    void duracaoESegmentosCabemNoArquivo()
    {
        const QJsonObject item = m_jf.item(m_episodio);
        // A tick is 100 ns, so a second has 10,000,000 of them and 8 s make 80,000,000.
        const qint64 duracao = 8LL * 10000000LL;
        QCOMPARE(qint64(item.value("RunTimeTicks").toDouble()), duracao);
        QVERIFY(qint64(item.value("UserData").toObject().value("PlaybackPositionTicks").toDouble()) < duracao);
        // The card's progress bar reads the percentage, as the server writes it with every resume point.
        QCOMPARE(qRound(item.value("UserData").toObject().value("PlayedPercentage").toDouble()), 33);
        const net::Resposta resposta =
            ler("/MediaSegments/" + m_episodio,
                {{"Authorization", "MediaBrowser Token=\"" + JellyfinFalso::tokenPadrao().toUtf8() + "\""}});
        QCOMPARE(resposta.status, 200);
        const QJsonArray segmentos = QJsonDocument::fromJson(resposta.corpo).object().value("Items").toArray();
        // Checked before the array is indexed, so a shorter list fails here and not on a missing
        // element.
        QCOMPARE(segmentos.size(), 2);
        QCOMPARE(segmentos[0].toObject().value("Type").toString(), QString("Intro"));
        QCOMPARE(segmentos[1].toObject().value("Type").toString(), QString("Outro"));
        // Each segment must have a length above zero and end no later than the file does; ending
        // exactly with the file is allowed.
        for (const QJsonValue& s : segmentos) {
            QVERIFY(s.toObject().value("StartTicks").toDouble() < s.toObject().value("EndTicks").toDouble());
            QVERIFY(s.toObject().value("EndTicks").toDouble() <= double(duracao));
        }
    }

    // The rows use the size of the real file, which exists by now because initTestCase runs before
    // any data function.
    void arquivoInteiroEFaixas_data()
    {
        QTest::addColumn<QByteArray>("faixa");
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("inicio");   // -1: no body
        QTest::addColumn<qint64>("tamanho");
        const qint64 total = QFileInfo(m_arquivo).size();
        QTest::newRow("inteiro") << QByteArray() << 200 << qint64(0) << total;
        // An open range runs to the last byte, so it leaves out just the first 100.
        QTest::newRow("do byte 100 ao fim") << QByteArray("bytes=100-") << 206 << qint64(100) << total - 100;
        // Both ends of a range are included: 10 to 19 is ten bytes, not nine.
        QTest::newRow("um trecho") << QByteArray("bytes=10-19") << 206 << qint64(10) << qint64(10);
        // The last byte sits at total - 1, so a range that starts at total is the first one that
        // cannot be met.
        QTest::newRow("além do fim") << "bytes=" + QByteArray::number(total) + "-" << 416 << qint64(-1) << qint64(0);
    }
    void arquivoInteiroEFaixas()
    {
        QFETCH(QByteArray, faixa);
        QFETCH(int, status);
        QFETCH(qint64, inicio);
        QFETCH(qint64, tamanho);
        net::Cabecalhos cabecalhos;
        // The whole-file row sends no Range header at all; that is what makes the answer 200 and
        // not 206.
        if (!faixa.isEmpty())
            cabecalhos.append({QByteArray("Range"), faixa});
        const net::Resposta resposta = ler("/Videos/" + m_episodio + "/stream.mkv", cabecalhos);
        QCOMPARE(resposta.status, status);
        QCOMPARE(qint64(resposta.corpo.size()), tamanho);
        // Compares the body with the same stretch read from disk, so a reply of the right length
        // from the wrong offset fails.
        if (inicio >= 0) {
            QFile arquivo(m_arquivo);
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            arquivo.seek(inicio);
            QCOMPARE(resposta.corpo, arquivo.read(tamanho));
        }
        QCOMPARE(ler("/Videos/semarquivo/stream").status, 404);
    }

    // indiceServido is the number in the whole source, where the video holds 0; the first audio is
    // therefore 1.
    void umaFaixaDeAudio_data()
    {
        QTest::addColumn<QString>("consulta");
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<int>("indiceServido");
        QTest::newRow("no index: the first") << QString() << QStringLiteral("por") << 1;
        QTest::newRow("second audio") << QStringLiteral("&AudioStreamIndex=2") << QStringLiteral("eng") << 2;
        QTest::newRow("third audio, names in any case") << QStringLiteral("&audiostreamindex=3") << QStringLiteral("spa") << 3;
        // Stream 5 is a real subtitle of the film. Since no SubtitleMethod goes with it, it must
        // show up neither in the segment nor in the server's record.
        QTest::newRow("a subtitle index without Encode adds none") << QStringLiteral("&AudioStreamIndex=2&SubtitleStreamIndex=5")
                                                                  << QStringLiteral("eng") << 2;
    }

    // Looks at the result from two sides: the segment itself, through ffprobe, and the server's
    // record of what it chose. The segment has to be fetched first, since that request is what
    // adds the record read by last().
    void umaFaixaDeAudio()
    {
        QFETCH(QString, consulta);
        QFETCH(QString, idioma);
        QFETCH(int, indiceServido);
        const QString segmento = primeiroSegmento(consulta);
        QVERIFY(!segmento.isEmpty());
        const conversao::Fluxos f = conversao::sondar(segmento);
        QCOMPARE(f.audios, QStringList{idioma});
        QCOMPARE(f.legendas, 0);
        QCOMPARE(m_jf.conversoes().last().audio, std::optional<int>(indiceServido));
        QCOMPARE(m_jf.conversoes().last().legenda, std::nullopt);
    }

    // Converts the same audio with and without subtitle 5 and compares the first frames. Burnt-in
    // text is part of the picture, so it must raise the count of light pixels while the segment
    // still has no subtitle stream.
    void legendaGravadaNaImagem()
    {
        const QString sem = primeiroSegmento(QStringLiteral("&AudioStreamIndex=1"));
        const QString com = primeiroSegmento(QStringLiteral("&AudioStreamIndex=1&SubtitleStreamIndex=5&SubtitleMethod=Encode"));
        QVERIFY(!sem.isEmpty());
        QVERIFY(!com.isEmpty());
        QCOMPARE(conversao::sondar(com).legendas, 0);
        // The control: without a subtitle no pixel passes the threshold, so the light pixels in
        // the other frame come from the letters.
        QCOMPARE(conversao::pixelsClarosEmbaixo(sem, m_dir.path()), 0);
        // A floor and not an exact count, because the number of light pixels depends on the font
        // and on how its edges are drawn.
        QVERIFY(conversao::pixelsClarosEmbaixo(com, m_dir.path()) > 50);
        // last() is the conversion with the subtitle because that one was asked for second;
        // swapping the two requests would break this check.
        QCOMPARE(m_jf.conversoes().last().legenda, std::optional<int>(5));
    }

    // Three kinds of refusal: 401 without a token, 400 for a value that is not a number, and 500
    // for a well-formed value that names nothing usable in the source.
    void pedidosRecusados_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("comToken");
        QTest::addColumn<int>("status");
        // Already has a query, so each row adds its parameters with "&".
        const QString base = "/Videos/" + m_jf.idDe(QStringLiteral("A Travessia")) + "/main.m3u8?DeviceId=telvio-app";
        QTest::newRow("no token") << base << false << 401;
        QTest::newRow("unknown audio index") << base + "&AudioStreamIndex=9" << true << 500;
        // Stream 5 exists but is a subtitle: the index has to be of the right type, not just
        // within range.
        QTest::newRow("a subtitle index given as audio") << base + "&AudioStreamIndex=5" << true << 500;
        QTest::newRow("unknown subtitle index") << base + "&SubtitleStreamIndex=12&SubtitleMethod=Encode" << true << 500;
        QTest::newRow("unknown source") << base + "&MediaSourceId=" + QString(32, u'f') << true << 500;
        QTest::newRow("not a number") << base + "&AudioStreamIndex=dois" << true << 400;
    }

    void pedidosRecusados()
    {
        QFETCH(QString, caminho);
        QFETCH(bool, comToken);
        QFETCH(int, status);
        // The fetched bool hides the method of the same name, so the method is called through the
        // class name.
        QCOMPARE(ler(caminho, comToken ? TstDemoMidia::comToken() : net::Cabecalhos{}).status, status);
    }

    // The indexes are those of the film's streams. A text subtitle is served, forced or not; a
    // picture, an audio stream or an unused number gives 404.
    void legendaDeTextoAParte_data()
    {
        QTest::addColumn<int>("indice");
        QTest::addColumn<int>("status");
        QTest::newRow("Portuguese text") << 5 << 200;
        QTest::newRow("forced text") << 4 << 200;
        QTest::newRow("image subtitle") << 7 << 404;
        QTest::newRow("an audio stream") << 2 << 404;
        QTest::newRow("unknown") << 30 << 404;
    }

    void legendaDeTextoAParte()
    {
        QFETCH(int, indice);
        QFETCH(int, status);
        // The catalogue's Japanese track is a picture subtitle, as on a disc.
        QJsonObject item = m_jf.item(m_id);
        // QJson hands out copies, so a change deep in the tree has to be put back level by level:
        // stream, stream list, source, source list and then the item.
        QJsonArray fontes = item.value("MediaSources").toArray();
        QJsonObject fonte = fontes[0].toObject();
        QJsonArray fluxos = fonte.value("MediaStreams").toArray();
        for (qsizetype i = 0; i < fluxos.size(); ++i) {
            QJsonObject f = fluxos[i].toObject();
            // Turns stream 7 into a picture subtitle in the description only; the film's file
            // still holds it as text. The 404 for that row thus comes from what the item says.
            if (f.value("Index").toInt() == 7) {
                f.insert("Codec", "PGSSUB");
                f.insert("IsTextSubtitleStream", false);
                f.insert("SupportsExternalStream", false);
                fluxos[i] = f;
            }
        }
        fonte.insert("MediaStreams", fluxos);
        fontes[0] = fonte;
        // Runs again for each row, with the same values, so the rows don't depend on one another.
        m_jf.mesclarNoItem(m_id, QJsonObject{{"MediaSources", fontes}});

        // The first id is the item's and the second its source's; for this film they are the same.
        const net::Resposta r = ler("/Videos/" + m_id + "/" + m_id + "/Subtitles/" + QString::number(indice) + "/Stream.vtt");
        QCOMPARE(r.status, status);
        if (status == 200) {
            // A WebVTT file must open with this word, so the check tells a converted subtitle from
            // the raw text of another format.
            QVERIFY(r.corpo.startsWith("WEBVTT"));
            QVERIFY(r.corpo.contains("LEGENDA LEGENDA"));
            QCOMPARE(m_jf.legendasServidas().last().legenda, std::optional<int>(indice));
        }
    }

    // A file given to an item, as the demo does, is described as the server
    // probes it: one numbering across the whole source.
    void arquivoAnexadoDescreveSeusFluxos()
    {
        fakes::VideoDeTeste video;
        video.segundos = 1;
        // The default audio is placed second on purpose: a server that took the first audio as
        // default would answer 1 instead of 2.
        video.audios = {{QStringLiteral("eng")}, {QStringLiteral("por"), {}, 1, false, QStringLiteral("default")}};
        video.legendas = {{QStringLiteral("por"), {}, 1, true}};
        const QString arquivo = fakes::gerarVideo(m_dir.path(), QStringLiteral("anexado"), video);
        QVERIFY(!arquivo.isEmpty());
        const QString episodio = m_jf.idDe(QStringLiteral("Episódio 3"));
        m_jf.anexarArquivo(episodio, arquivo, 1);
        const QJsonObject fonte = m_jf.item(episodio).value("MediaSources").toArray().first().toObject();
        const QJsonArray fluxos = fonte.value("MediaStreams").toArray();
        // One video, two audios and one subtitle.
        QCOMPARE(fluxos.size(), 4);
        QCOMPARE(fluxos[0].toObject().value("Type").toString(), QStringLiteral("Video"));
        const QJsonObject por = fluxos[2].toObject();
        QCOMPARE(por.value("Index").toInt(), 2);
        QCOMPARE(por.value("Type").toString(), QStringLiteral("Audio"));
        QCOMPARE(por.value("Language").toString(), QStringLiteral("por"));
        QCOMPARE(fonte.value("DefaultAudioStreamIndex").toInt(), 2);
        const QJsonObject legenda = fluxos[3].toObject();
        // The subtitle's index goes on from the audios and does not start again at 0 for its type.
        QCOMPARE(legenda.value("Index").toInt(), 3);
        QCOMPARE(legenda.value("Type").toString(), QStringLiteral("Subtitle"));
        QVERIFY(legenda.value("IsForced").toBool());
        QVERIFY(legenda.value("IsTextSubtitleStream").toBool());
        QVERIFY(legenda.value("SupportsExternalStream").toBool());
    }
};

// The class is declared in a .cpp file, so the moc output that Q_OBJECT needs is included right
// below.
TELVIO_TESTE(QCoreApplication, TstDemoMidia)
#include "tst_demomidia.moc"
