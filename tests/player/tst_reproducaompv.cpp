/*
 * Plays generated videos through MotorMpv with the real libmpv and checks what comes out: signals,
 * properties, log messages and the pixels drawn in a window. Media are made once at the start and
 * reach the engine as local files or through fake HTTP and HTTPS servers. Each test builds its own
 * engine, and a window where the picture matters, then opens an address and polls until the
 * asynchronous effect shows. Besides playback, the tests cover what must not happen: keys sent to
 * untrusted servers or written to the log, local files opened by a remote playlist, outside
 * programs started.
 */
#include "support/ProgramaDeTestes.h"
#include "support/JanelaVideo.h"

#include "motor/BibliotecaMpv.h"
#include "motor/MotorMpv.h"
#include "motor/NucleoMpv.h"
#include "motor/VideoMpv.h"
#include "fakes/CertificadoLocal.h"
#include "fakes/ServidorFalso.h"
#include "support/CapturaLog.h"
#include "support/Concluir.h"
#include "support/ItemPorNome.h"
#include "fakes/MidiaGerada.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <clocale>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using telvio::fakes::PedidoRecebido;
using telvio::fakes::RespostaFalsa;
using telvio::fakes::ServidorFalso;
using telvio::fakes::VideoDeTeste;
using telvio::fakes::gerarHls;
using telvio::fakes::gerarVideo;

namespace {

// Reads the whole file into one 200 response, again for every request. That is enough for clips a
// few seconds long.
RespostaFalsa arquivo(const QString& caminho, const QByteArray& tipo)
{
    QFile f(caminho);
    f.open(QIODevice::ReadOnly);
    return RespostaFalsa::texto(f.readAll(), 200, tipo);
}

// Waits for the open request to complete, not for the video to play. A load that fails is not
// reported here: tests that expect one watch the falhou signal. Without a start position the file
// plays from its beginning.
void abrir(MotorMpv& motor, const QString& endereco, std::optional<double> inicio = std::nullopt)
{
    concluir(motor.abrir(endereco, inicio));
}

} // namespace

// The media paths and the log capture are shared by all tests. Engines, windows and servers are
// locals of each test, so none of them carries state into the next one.
class TstReproducaoMpv : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;       // 4 s, 320x180
    QString m_curto;       // 1 s
    QString m_hls;
    // Everything logged while a test runs, to look for what must never be logged.
    std::unique_ptr<CapturaLog> m_log;

private slots:
    // A failure here makes Qt Test skip every test, which is why the library and the media are
    // checked at once instead of in each case.
    void initTestCase()
    {
        // Comes before any window exists, since Qt Quick fixes its graphics API when the first one
        // is created.
        usarOpenGlNoQtQuick();
        QVERIFY2(BibliotecaMpv::carregar(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("filme"));
        VideoDeTeste curto;
        // Only the length differs from the default test video: one second lets a test reach the
        // end quickly.
        curto.segundos = 1;
        m_curto = gerarVideo(m_dir.path(), QStringLiteral("curto"), curto);
        QVERIFY(!m_video.isEmpty() && !m_curto.isEmpty());
        // Cut from m_video, so it has to come after it. The playlist fluxo.m3u8 and its
        // fluxoNNN.ts segments share the folder with the videos, where the server routes below
        // look for them.
        m_hls = gerarHls(m_video, m_dir.path(), QStringLiteral("fluxo"));
        QVERIFY(!m_hls.isEmpty());
        m_log = std::make_unique<CapturaLog>();
        // Before the process reads TELVIO_CERTIFICADO_LOCAL.
        QVERIFY(fakes::certificadoLocal().valido());
    }

    // Ends the capture before the object itself goes. If the start-up failed before creating it,
    // resetting the empty pointer does nothing.
    void cleanupTestCase() { m_log.reset(); }

    // Runs before each test and each data row, so a search in the log sees only messages of the
    // current case.
    void init() { m_log->limpar(); }

    void cleanup()
    {
        // The test function has returned, so its engine is already destroyed. Waiting here keeps a
        // shutdown still in progress from running into the next test.
        QVERIFY(aguardarEncerramentosMpv(std::chrono::seconds(20)));
    }

    void arquivoLocalTocaEDesenhaOPrimeiroQuadro()
    {
        MotorMpv motor;
        semSom(motor);
        QVERIFY(motor.disponivel());
        // Declared after the engine and therefore destroyed before it: the window never outlives
        // the engine it draws from.
        JanelaVideo janela(&motor, QSize(320, 180));
        QVERIFY(janela.superficie);
        // Connected before the window is shown, so the first frame cannot slip by uncounted.
        QSignalSpy primeiro(janela.video(), &VideoMpv::primeiroQuadro);
        // Opened before the window first renders: the load waits for the render context.
        auto abertura = motor.abrir(m_video);
        // Showing the window has to come before waiting for the open: the other way round, the
        // wait would be for a render context that nothing creates.
        janela.mostrar();
        concluir(std::move(abertura));
        QTRY_VERIFY_WITH_TIMEOUT(motor.posicao() > 0.5, 15000);
        QVERIFY(motor.tocando());
        // Exactly one: the signal marks the first frame and must not repeat for the following
        // ones.
        QTRY_VERIFY_WITH_TIMEOUT(primeiro.count() == 1, 15000);
        // Upper half red, lower half blue: the picture is there and upright.
        QTRY_VERIFY_WITH_TIMEOUT(ehVermelho(janela.quadro().pixelColor(160, 40)), 5000);
        // The middle of the 180-pixel picture is at 90, so row 40 is in the upper half and row 140
        // in the lower. A flipped picture would swap the colours.
        QVERIFY(ehAzul(janela.quadro().pixelColor(160, 140)));
    }

    // The toolkit sets the user's locale at start-up; libmpv refuses to start
    // while numbers are read with a decimal comma.
    void criaComLocalidadeDeVirgulaDecimal()
    {
        // The locale is built into the temporary folder and found through LOCPATH, so the test
        // does not depend on what the machine has installed.
        const QString pasta = m_dir.filePath(QStringLiteral("locale"));
        QDir().mkpath(pasta);
        QProcess localedef;
        localedef.start(QStringLiteral("localedef"), {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                                                      QStringLiteral("UTF-8"), pasta + QStringLiteral("/pt_BR.UTF-8")});
        // waitForFinished also returns false when localedef does not exist, so both a missing tool
        // and a failed build skip the test.
        if (!localedef.waitForFinished(60000) || localedef.exitCode() != 0)
            QSKIP("localedef cannot build pt_BR here");
        qputenv("LOCPATH", pasta.toUtf8());
        // A null locale only asks for the current one. The result is copied into a QByteArray
        // because a later setlocale may overwrite the returned text.
        const QByteArray antes = std::setlocale(LC_NUMERIC, nullptr);
        QVERIFY(std::setlocale(LC_NUMERIC, "pt_BR.UTF-8"));
        // The engine is created while the decimal comma is in force. The old locale is restored
        // right after, before the checks, so a failed check does not leave it behind.
        MotorMpv motor;
        std::setlocale(LC_NUMERIC, antes.constData());
        qunsetenv("LOCPATH");
        QVERIFY(motor.disponivel());
        semSom(motor);
        // Starting at 1.5 s also exercises a fractional number. The check allows 0.1 s of margin.
        abrir(motor, m_video, 1.5);
        QTRY_VERIFY_WITH_TIMEOUT(motor.posicao() >= 1.4, 15000);
    }

    void faixasListadasComIdiomas()
    {
        MotorMpv motor;
        semSom(motor);
        QSignalSpy faixas(&motor, &MotorMpv::faixasMudaram);
        abrir(motor, m_video);
        // One video, two audio and one subtitle track. The list fills as the file loads, so it is
        // polled.
        QTRY_COMPARE_WITH_TIMEOUT(motor.faixas().size(), 4, 15000);
        QStringList vistas;
        for (const QVariant& v : motor.faixas()) {
            const QVariantMap f = v.toMap();
            vistas << f.value(QStringLiteral("type")).toString() + QLatin1Char(':') + f.value(QStringLiteral("lang")).toString();
        }
        // Order matters as well as content. The video track has no language, which leaves "video:"
        // with nothing after the colon.
        QCOMPARE(vistas, (QStringList{QStringLiteral("video:"), QStringLiteral("audio:por"),
                                      QStringLiteral("audio:eng"), QStringLiteral("sub:por")}));
        // The text form reads as the same JSON array.
        const QJsonArray json = motor.lerListaFaixas();
        QCOMPARE(json.size(), 4);
        QCOMPARE(json.at(2).toObject().value(QStringLiteral("lang")).toString(), QStringLiteral("eng"));
        // mpv numbers tracks separately for each type, so the id is read from the entry and not
        // taken from its place in the list. The selection takes effect later, hence the polling
        // below.
        motor.selecionarAudio(QString::number(json.at(2).toObject().value(QStringLiteral("id")).toInt()));
        QTRY_VERIFY_WITH_TIMEOUT(motor.lerListaFaixas().at(2).toObject().value(QStringLiteral("selected")).toBool(), 5000);
    }

    // Follows one subtitle line from the engine's text to the label over the video, then turns the
    // track off and expects both to empty.
    void legendaVemDoMotorComoTextoSimples()
    {
        MotorMpv motor;
        semSom(motor);
        JanelaVideo janela(&motor, QSize(320, 180));
        janela.mostrar();
        abrir(motor, m_video);
        // The player picks the subtitle track by the user's languages; here, the only one.
        motor.selecionarLegenda(QStringLiteral("1"));
        QTRY_VERIFY_WITH_TIMEOUT(!motor.textoLegenda().isEmpty(), 15000);
        QVERIFY2(motor.textoLegenda().contains(QStringLiteral("Olá")), qPrintable(motor.textoLegenda()));
        auto* rotulo = testes::itemPorNome(janela.superficie, QStringLiteral("textoLegenda"));
        QVERIFY(rotulo);
        // The label shows the engine's text unchanged and as plain text, so markup inside a
        // subtitle is displayed as characters and never interpreted.
        QCOMPARE(rotulo->property("text").toString(), motor.textoLegenda());
        QCOMPARE(rotulo->property("textFormat").toInt(), 0 /* Text.PlainText */);
        // libmpv draws none itself.
        QCOMPARE(motor.lerPropriedade(QStringLiteral("sub-visibility")), std::optional<QString>(QStringLiteral("no")));

        // "no" is mpv's value for no track. Text already on the screen has to go too, not just the
        // lines still to come.
        motor.selecionarLegenda(QStringLiteral("no"));
        QTRY_COMPARE_WITH_TIMEOUT(motor.textoLegenda(), QString(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(rotulo->property("text").toString(), QString(), 5000);
    }

    // A start position belongs to the one open it was given to; the same engine then opens the
    // file again without one.
    void posicaoInicialNaoPassaParaOProximoArquivo()
    {
        MotorMpv motor;
        semSom(motor);
        QList<double> posicoes;
        connect(&motor, &MotorMpv::posicaoMudou, this, [&](double p) { posicoes << p; });
        abrir(motor, m_video, 2.5);
        QTRY_VERIFY_WITH_TIMEOUT(!posicoes.isEmpty(), 15000);
        // The first position reported is already near 2.5 s. A start at zero followed by a jump
        // would fail here.
        QVERIFY2(posicoes.first() >= 2.4, qPrintable(QString::number(posicoes.first())));

        // Created after the first load, so the count of 1 can only be the second file.
        QSignalSpy carregado(&motor, &MotorMpv::arquivoCarregado);
        abrir(motor, m_video);
        QTRY_VERIFY_WITH_TIMEOUT(carregado.count() == 1, 15000);
        // Drops readings gathered before the second file loaded. The next one must be near zero; a
        // leftover start position would make it about 2.5.
        posicoes.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!posicoes.isEmpty(), 15000);
        QVERIFY2(posicoes.first() < 1.0, qPrintable(QString::number(posicoes.first())));
    }

    void falhaDeCargaNaoViraFimDeArquivo_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::newRow("arquivo ausente") << "ausente";
        QTest::newRow("http 404") << "404";
        QTest::newRow("bytes que nao sao video") << "lixo";
        QTest::newRow("conexao recusada") << "recusada";
    }

    // Each case has to end in one falhou and no fimDoArquivo, since an end would read as a video
    // watched to its last second.
    void falhaDeCargaNaoViraFimDeArquivo()
    {
        QFETCH(QString, caso);
        ServidorFalso servidor;
        QVERIFY(servidor.iniciar());
        servidor.rota("GET", QStringLiteral("/Videos/1/stream"), [](const PedidoRecebido&) {
            return RespostaFalsa::vazia(404);
        });
        // The request itself succeeds, with a video content type. Only the 64 KiB of body are no
        // video, so the failure comes from the format and not from HTTP.
        servidor.rota("GET", QStringLiteral("/Videos/2/stream"), [](const PedidoRecebido&) {
            return RespostaFalsa::texto(QByteArray(64 * 1024, 'x'), 200, "video/x-matroska");
        });
        // The missing file and the refused connection do not use the server. The latter goes to
        // port 1 on loopback, where nothing is expected to listen.
        QString endereco;
        if (caso == QLatin1String("ausente"))
            endereco = m_dir.filePath(QStringLiteral("nao-existe.mkv"));
        else if (caso == QLatin1String("404"))
            endereco = servidor.url().toString() + QStringLiteral("/Videos/1/stream?static=true");
        else if (caso == QLatin1String("lixo"))
            endereco = servidor.url().toString() + QStringLiteral("/Videos/2/stream?static=true");
        else
            endereco = QStringLiteral("http://127.0.0.1:1/Videos/3/stream?static=true");

        MotorMpv motor;

        semSom(motor);
        QSignalSpy falhou(&motor, &MotorMpv::falhou);
        QSignalSpy fim(&motor, &MotorMpv::fimDoArquivo);
        abrir(motor, endereco);
        QTRY_VERIFY_WITH_TIMEOUT(falhou.count() == 1, 15000);
        QVERIFY(!motor.erro().isEmpty());
        // Checked after the failure has arrived, so an end reported ahead of it would already be
        // counted.
        QCOMPARE(fim.count(), 0);
        QVERIFY(!motor.fimAlcancado());
        QVERIFY(!motor.tocando() || motor.posicao() == 0.0);
    }

    // The counterpart of the failed loads: a video that really runs out gives one end, stops
    // playing and reports no failure.
    void fimDoArquivoQuandoOVideoAcaba()
    {
        MotorMpv motor;
        semSom(motor);
        QSignalSpy fim(&motor, &MotorMpv::fimDoArquivo);
        QSignalSpy falhou(&motor, &MotorMpv::falhou);
        abrir(motor, m_curto);
        QTRY_VERIFY_WITH_TIMEOUT(fim.count() == 1, 15000);
        QVERIFY(motor.fimAlcancado());
        QVERIFY(!motor.tocando());
        QCOMPARE(falhou.count(), 0);
    }

    void opcaoDesconhecidaEIgnorada()
    {
        auto opcoes = opcoesMpv();
        // Placed in the middle of the list so that there are real options on both sides: stopping
        // at the unknown one would lose those after it.
        opcoes.insert(3, {QStringLiteral("opcao-que-esta-libmpv-nao-tem"), QStringLiteral("yes")});
        MotorMpv motor(opcoes, nullptr);
        semSom(motor);
        QVERIFY(motor.disponivel());
        QVERIFY(motor.opcoesIgnoradas().contains(QStringLiteral("opcao-que-esta-libmpv-nao-tem")));
        const QStringList logs = m_log->mensagens();
        QVERIFY(std::any_of(logs.begin(), logs.end(), [](const QString& m) {
            return m.contains(QStringLiteral("opcao-que-esta-libmpv-nao-tem"));
        }));
        // The options after it still took effect, and the engine plays.
        QCOMPARE(motor.lerPropriedade(QStringLiteral("keep-open")), std::optional<QString>(QStringLiteral("yes")));
        // libmpv's own defaults are the opposite for both properties, so these values can only
        // come from the options.
        QCOMPARE(motor.lerPropriedade(QStringLiteral("secondary-sub-visibility")), std::optional<QString>(QStringLiteral("no")));
        abrir(motor, m_video);
        QTRY_VERIFY_WITH_TIMEOUT(motor.posicao() > 0.3, 15000);
    }

    void fluxoDeRedeToca_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::newRow("arquivo direto") << "/Videos/9/stream";
        QTest::newRow("hls") << "/Videos/9/main.m3u8";
    }

    // The same video as one file and as a playlist with segments; both must play and draw.
    void fluxoDeRedeToca()
    {
        QFETCH(QString, caminho);
        ServidorFalso servidor;
        QVERIFY(servidor.iniciar());
        const QString pasta = m_dir.path();
        const QString video = m_video;
        // The lambda holds its own copy of the path, so the route does not depend on the local
        // variable.
        servidor.rota("GET", QStringLiteral("/Videos/9/stream"), [video](const PedidoRecebido&) {
            return arquivo(video, "video/x-matroska");
        });
        servidor.rota("GET", QStringLiteral("/Videos/9/main.m3u8"), [pasta](const PedidoRecebido&) {
            return arquivo(pasta + QStringLiteral("/fluxo.m3u8"), "application/vnd.apple.mpegurl");
        });
        // The playlist names its segments relative to itself, so they are requested under
        // /Videos/9/. The parentheses capture the file name: "fluxo000.ts" is read from the media
        // folder.
        servidor.rota("GET", QStringLiteral("/Videos/9/(fluxo\\d+\\.ts)"), [pasta](const PedidoRecebido& p) {
            return arquivo(pasta + QLatin1Char('/') + p.capturas.value(0), "video/mp2t");
        });

        // Created after the server and so destroyed first: the server is still there while the
        // engine lets go of its connections.
        MotorMpv motor;

        semSom(motor);
        JanelaVideo janela(&motor, QSize(320, 180));
        QSignalSpy primeiro(janela.video(), &VideoMpv::primeiroQuadro);
        janela.mostrar();
        abrir(motor, servidor.url().toString() + caminho + QStringLiteral("?ApiKey=segredo-do-teste"));
        QTRY_VERIFY_WITH_TIMEOUT(motor.posicao() > 0.5, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(primeiro.count() == 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(ehVermelho(janela.quadro().pixelColor(160, 40)), 5000);
    }

    // The token in the address reaches only a server whose certificate is
    // trusted: the test certificate on loopback plays, a certificate nobody
    // vouches for is refused before any request is sent.
    void fluxoHttpsSoComCertificadoConfiado_data()
    {
        QTest::addColumn<bool>("confiado");
        QTest::newRow("certificado local confiado") << true;
        QTest::newRow("certificado que ninguem confia") << false;
    }

    void fluxoHttpsSoComCertificadoConfiado()
    {
        QFETCH(bool, confiado);
        const QString pasta = m_dir.filePath(QStringLiteral("impostor"));
        QVERIFY(QDir().mkpath(pasta));
        // The trusted case uses the certificate the process was told to accept. The other makes a
        // fresh one that is equally well formed, so trust is the only difference between the rows.
        const fakes::CertificadoLocal certificado = confiado ? fakes::certificadoLocal() : fakes::criarCertificado(pasta);
        QVERIFY(certificado.valido());
        ServidorFalso servidor;
        QVERIFY(servidor.iniciarTls(certificado.certificado, certificado.chave));
        const QString video = m_video;
        servidor.rota("GET", QStringLiteral("/Videos/9/stream"), [video](const PedidoRecebido&) {
            return arquivo(video, "video/x-matroska");
        });

        MotorMpv motor;
        semSom(motor);
        QSignalSpy falhou(&motor, &MotorMpv::falhou);
        abrir(motor, servidor.url().toString() + QStringLiteral("/Videos/9/stream?ApiKey=segredo-do-teste"));
        if (confiado) {
            QTRY_VERIFY_WITH_TIMEOUT(motor.posicao() > 0.3, 15000);
            QCOMPARE(falhou.count(), 0);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(falhou.count() == 1, 15000);
            // The refusal happens in the TLS handshake, before any HTTP request, so the key in the
            // address never left the engine.
            QVERIFY(servidor.pedidosPara(QStringLiteral("/Videos/9/stream")).isEmpty());
        }
    }

    // The segments of a playlist are fetched under the same rule: a trusted
    // server's playlist cannot send the token-bearing segment requests to a
    // server whose certificate nobody vouches for.
    void segmentosHttpsSoComCertificadoConfiado()
    {
        const QString pasta = m_dir.filePath(QStringLiteral("impostor-hls"));
        QVERIFY(QDir().mkpath(pasta));
        const fakes::CertificadoLocal outro = fakes::criarCertificado(pasta);
        QVERIFY(outro.valido());
        ServidorFalso impostor;
        QVERIFY(impostor.iniciarTls(outro.certificado, outro.chave));
        const QString dir = m_dir.path();
        // The second server would deliver the real segments, so nothing but its certificate can
        // stop the playback.
        impostor.rota("GET", QStringLiteral("/Videos/9/(fluxo\\d+\\.ts)"), [dir](const PedidoRecebido& p) {
            return arquivo(dir + QLatin1Char('/') + p.capturas.value(0), "video/mp2t");
        });
        QFile original(m_hls);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray playlist = original.readAll();
        // Makes the relative entries absolute: "fluxo000.ts" becomes the second server's address
        // followed by /Videos/9/fluxo000.ts. The next replacement adds the key to each.
        playlist.replace("fluxo", impostor.url().toString().toUtf8() + "/Videos/9/fluxo");
        playlist.replace(".ts", ".ts?ApiKey=segredo-do-teste");
        const fakes::CertificadoLocal& local = fakes::certificadoLocal();
        ServidorFalso servidor;
        QVERIFY(servidor.iniciarTls(local.certificado, local.chave));
        servidor.rota("GET", QStringLiteral("/Videos/9/main.m3u8"), [playlist](const PedidoRecebido&) {
            return RespostaFalsa::texto(playlist, 200, "application/vnd.apple.mpegurl");
        });

        MotorMpv motor;
        semSom(motor);
        QSignalSpy falhou(&motor, &MotorMpv::falhou);
        QList<double> posicoes;
        connect(&motor, &MotorMpv::posicaoMudou, this, [&](double p) { posicoes << p; });
        abrir(motor, servidor.url().toString() + QStringLiteral("/Videos/9/main.m3u8?ApiKey=segredo-do-teste"));
        // Each segment is refused in turn, before a request is sent.
        QTRY_VERIFY_WITH_TIMEOUT(falhou.count() >= 3, 15000);
        // The playlist was fetched, which shows that the trusted server was accepted and that the
        // failures come from the segments.
        QVERIFY(!servidor.pedidosPara(QStringLiteral("/Videos/9/main.m3u8")).isEmpty());
        QVERIFY(impostor.pedidos().isEmpty());
        // No position beyond zero means that nothing played. An empty list passes as well, since a
        // refused stream need not report any.
        QVERIFY(std::all_of(posicoes.begin(), posicoes.end(), [](double p) { return p == 0.0; }));
    }

    // A stream that fails to open is not handed to a helper program (libmpv
    // would run yt-dlp with the token-bearing address on its command line).
    void fluxoQueFalhaNaoIniciaOutroPrograma()
    {
        const QString bin = m_dir.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(bin));
        const QString registro = m_dir.filePath(QStringLiteral("ajudantes-executados.txt"));
        for (const QString& nome : {QStringLiteral("yt-dlp"), QStringLiteral("youtube-dl")}) {
            QFile script(QDir(bin).filePath(nome));
            QVERIFY(script.open(QIODevice::WriteOnly));
            script.write("#!/bin/sh\necho \"$0 $*\" >> '" + registro.toUtf8() + "'\nexit 1\n");
            script.close();
            QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QByteArray caminhoAntes = qgetenv("PATH");
        // Put in front so that these scripts are found before any installed program of the same
        // name.
        qputenv("PATH", bin.toUtf8() + ':' + caminhoAntes);
        // A failed QVERIFY returns early, so the guard restores PATH on every way out of the test.
        const auto restaurar = qScopeGuard([&] { qputenv("PATH", caminhoAntes); });

        ServidorFalso servidor;
        QVERIFY(servidor.iniciar());
        servidor.rota("GET", QStringLiteral("/Videos/1/stream"), [](const PedidoRecebido&) {
            return RespostaFalsa::vazia(404);
        });
        MotorMpv motor;
        semSom(motor);
        QSignalSpy falhou(&motor, &MotorMpv::falhou);
        abrir(motor, servidor.url().toString() + QStringLiteral("/Videos/1/stream?ApiKey=segredo-do-teste"));
        // libmpv ends the load only after its failure hooks have returned.
        QTRY_VERIFY_WITH_TIMEOUT(falhou.count() == 1, 15000);
        QFile executados(registro);
        // If a helper did run, the failure message shows the command line it was given.
        QVERIFY2(!executados.exists(), executados.open(QIODevice::ReadOnly) ? executados.readAll().constData() : "");
    }

    // A playlist from the network may not pull local files in, even ones that
    // exist and would play.
    void playlistDaRedeNaoAbreArquivoLocal()
    {
        QFile original(m_hls);
        QVERIFY(original.open(QIODevice::ReadOnly));
        QByteArray playlist = original.readAll();
        const QByteArray local = "file://" + m_dir.path().toUtf8() + "/fluxo";
        playlist.replace("fluxo", local);
        // Makes sure the replacement took effect. With the entries left relative, the load would
        // fail for another reason and the test would prove nothing.
        QVERIFY(playlist.contains(local + "000.ts"));

        ServidorFalso servidor;
        QVERIFY(servidor.iniciar());
        servidor.rota("GET", QStringLiteral("/Videos/9/main.m3u8"), [playlist](const PedidoRecebido&) {
            return RespostaFalsa::texto(playlist, 200, "application/vnd.apple.mpegurl");
        });
        MotorMpv motor;
        semSom(motor);
        QSignalSpy falhou(&motor, &MotorMpv::falhou);
        QList<double> posicoes;
        connect(&motor, &MotorMpv::posicaoMudou, this, [&](double p) { posicoes << p; });
        abrir(motor, servidor.url().toString() + QStringLiteral("/Videos/9/main.m3u8"));
        // libmpv's own playlist reader then refuses the entries one by one.
        QTRY_VERIFY_WITH_TIMEOUT(falhou.count() >= 1, 15000);
        // The local segments exist and are playable, so a position above zero would mean that one
        // had been opened.
        QVERIFY(std::all_of(posicoes.begin(), posicoes.end(), [](double p) { return p == 0.0; }));
    }

    void enderecoNoLogSemAChave()
    {
        MotorMpv motor;
        semSom(motor);
        QSignalSpy falhou(&motor, &MotorMpv::falhou);
        // Both spellings of the key parameter are in one address, and the refused connection makes
        // libmpv complain about it in the log.
        abrir(motor, QStringLiteral("http://127.0.0.1:1/Videos/3/stream?static=true&ApiKey=SEGREDO123&api_key=OUTRO456"));
        QTRY_VERIFY_WITH_TIMEOUT(falhou.count() == 1, 15000);
        const QStringList logs = m_log->mensagens();
        // Looks at every message of this test, not just the one that names the address, because
        // the key could appear in any of them.
        for (const QString& m : logs) {
            QVERIFY2(!m.contains(QStringLiteral("SEGREDO123")) && !m.contains(QStringLiteral("OUTRO456")), qPrintable(m));
        }
        // libmpv does name the address in its errors; it reaches the log masked.
        QVERIFY(std::any_of(logs.begin(), logs.end(), [](const QString& m) {
            return m.contains(QStringLiteral("ApiKey=***&api_key=***"));
        }));
    }

    // The picture is drawn straight into the window while the surface covers
    // it alone, and through its own framebuffer otherwise; either way it shows
    // where the surface stands, upright, and leaves the rest of the window as
    // it was, also once the surface moves from one case to the other. Only
    // through the framebuffer is the surface's own black drawn beneath it.
    void quadroOndeASuperficieEsta_data()
    {
        QTest::addColumn<QRectF>("caixa");   // in the 480x270 window, before scaling
        QTest::addColumn<qreal>("escala");   // about the surface's centre
        QTest::newRow("cobre a janela") << QRectF(0, 0, 480, 270) << 1.0;
        QTest::newRow("dentro da janela") << QRectF(80, 45, 320, 180) << 1.0;
        QTest::newRow("reduzida") << QRectF(0, 0, 480, 270) << 0.5;
    }

    // Each row checks one placement, then moves the surface to the opposite case and checks again
    // with the same engine and window.
    void quadroOndeASuperficieEsta()
    {
        QFETCH(QRectF, caixa);
        QFETCH(qreal, escala);
        MotorMpv motor;
        semSom(motor);
        JanelaVideo janela(&motor, QSize(480, 270));
        const auto colocar = [&](const QRectF& c, qreal e) {
            janela.superficie->setPosition(c.topLeft());
            janela.superficie->setSize(c.size());
            janela.superficie->setScale(e);
        };
        const auto conferir = [&](const QRectF& c, qreal e) {
            // Where the surface is really seen, as scaling works about its centre. 480x270 at 0.5
            // is 240x135 around (240, 135), from x 120 to 360; the samples a quarter of its height
            // from the centre are then at rows 101 and 169.
            QRectF visivel(0, 0, c.width() * e, c.height() * e);
            visivel.moveCenter(c.center());
            const QPoint cima = (visivel.center() - QPointF(0, visivel.height() / 4)).toPoint();
            const QPoint baixo = (visivel.center() + QPointF(0, visivel.height() / 4)).toPoint();
            QTRY_VERIFY_WITH_TIMEOUT(ehVermelho(janela.quadro().pixelColor(cima)), 5000);
            // One grab serves the remaining pixel checks, so they all describe the same frame.
            const QImage q = janela.quadro();
            QVERIFY(ehAzul(q.pixelColor(baixo)));
            // The window's own colour is dark green. The corner keeps it exactly when the surface
            // does not cover the window.
            const QColor canto = q.pixelColor(3, 3);
            const bool cobre = visivel.contains(QRectF(0, 0, 480, 270));
            QCOMPARE(canto == QColor(Qt::darkGreen), !cobre);
            // Drawn straight into the window, the picture fills all of it:
            // the surface's black beneath it would be filled for nothing.
            const auto fundoPintado = [&] { return janela.superficie->property("color").value<QColor>().alpha() > 0; };
            // Polled, since the background may change a little after the picture does.
            QTRY_COMPARE_WITH_TIMEOUT(fundoPintado(), !cobre, 5000);
            QCOMPARE(janela.video()->property("naJanela").toBool(), cobre);
        };
        colocar(caixa, escala);
        QSignalSpy primeiro(janela.video(), &VideoMpv::primeiroQuadro);
        janela.mostrar();
        abrir(motor, m_video);
        QTRY_VERIFY_WITH_TIMEOUT(primeiro.count() == 1, 15000);
        // Paused, the video delivers no new frames, so the picture after the move cannot be put
        // right by the next one arriving.
        motor.pausar();
        conferir(caixa, escala);

        // Covering, it shrinks in place (no new size, so nothing asks it to
        // draw again); otherwise it comes to cover the window.
        const QRectF cobrindo(0, 0, 480, 270);
        // The row that covers the window goes down to 0.5. The other two go to full size at 1.0,
        // "reduzida" included, as its box already matches but its scale does not.
        const qreal depois = caixa == cobrindo && escala == 1.0 ? 0.5 : 1.0;
        colocar(cobrindo, depois);
        conferir(cobrindo, depois);
    }

    void letterboxEmPreto_data()
    {
        QTest::addColumn<QSize>("tamanho");
        QTest::newRow("faixas em cima e embaixo") << QSize(400, 400);
        QTest::newRow("faixas dos lados") << QSize(640, 180);
    }

    // The surface is larger than the fitted picture in one direction; the rest of it has to be
    // painted black.
    void letterboxEmPreto()
    {
        QFETCH(QSize, tamanho);
        MotorMpv motor;
        semSom(motor);
        JanelaVideo janela(&motor, tamanho);
        QSignalSpy primeiro(janela.video(), &VideoMpv::primeiroQuadro);
        janela.mostrar();
        abrir(motor, m_video);
        QTRY_VERIFY_WITH_TIMEOUT(primeiro.count() == 1, 15000);
        motor.pausar();

        // The 16:9 picture fitted and centred in the window.
        const double escala = std::min(tamanho.width() / 320.0, tamanho.height() / 180.0);
        // 400x400 gives a scale of 1.25 and a picture of 400x225; 640x180 gives 1 and 320x180.
        const QRectF imagem(0, 0, 320 * escala, 180 * escala);
        const QRectF caixa = QRectF(QPointF(0, 0), QSizeF(tamanho)).adjusted(0, 0, 0, 0);
        QRectF centrada = imagem;
        centrada.moveCenter(caixa.center());
        // A quarter of the picture's height above its centre: in the 400x400 window the samples
        // are at rows 144 for red and, below, 256 for blue.
        QTRY_VERIFY_WITH_TIMEOUT(ehVermelho(janela.quadro().pixelColor(centrada.center().toPoint() - QPoint(0, int(centrada.height() / 4)))), 5000);
        const QImage q = janela.quadro();
        QVERIFY(ehAzul(q.pixelColor(centrada.center().toPoint() + QPoint(0, int(centrada.height() / 4)))));
        // Both edges of the picture reach the box it was fitted to.
        QVERIFY(!ehPreto(q.pixelColor(int(centrada.left()) + 3, int(centrada.center().y()) - 5)));
        // Three pixels inside the edge avoid its blending, and five above the centre keep clear of
        // the line where red meets blue.
        QVERIFY(!ehPreto(q.pixelColor(int(centrada.right()) - 3, int(centrada.center().y()) - 5)));
        // Outside it: black, not the window's own colour.
        if (centrada.top() > 4) {
            // In the 400x400 window the picture spans rows 87.5 to 312.5, so rows 2 and 397 fall
            // in the bars.
            QVERIFY(ehPreto(q.pixelColor(tamanho.width() / 2, 2)));
            QVERIFY(ehPreto(q.pixelColor(tamanho.width() / 2, tamanho.height() - 3)));
        } else {
            // In the 640x180 window the picture spans columns 160 to 480 and touches top and
            // bottom, so the bars are checked at columns 2 and 637.
            QVERIFY(ehPreto(q.pixelColor(2, tamanho.height() / 2)));
            QVERIFY(ehPreto(q.pixelColor(tamanho.width() - 3, tamanho.height() / 2)));
        }
    }
};

// A GUI application, because these tests open windows and read back their pixels.
TELVIO_TESTE(QGuiApplication, TstReproducaoMpv)
#include "tst_reproducaompv.moc"
