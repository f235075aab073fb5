/*
 * Runs DownloadManager, a single instance shared by the process, against a fake HTTP server and a
 * temporary folder. Before each test or data row, init() resets the manager, the folder, the
 * server's faults and its list of requests. A test then sets the faults it needs, runs a download
 * to its end or up to a chosen stage, and checks the manager's entries, the files on disk and the
 * requests received. Calling redefinir, usarPasta and load in that order plays the part of a new
 * run, where entries can come only from the index on disk.
 */
#include "support/ProgramaDeTestes.h"
#include "core/backend/MediaSession.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"
#include "core/net/Http.h"
#include "fakes/DownloadsFalsos.h"
#include "fakes/ServidorFalso.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/RelogioManual.h"

#include <QBuffer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;
using testes::concluir;

namespace {

// Used both in the session and in the check given to the fake, so the two must stay the same for a
// download to be let through.
const QString kTokenMidia = QStringLiteral("tok3n");

// Fills the bytes with a pattern that repeats after 251, a prime, and so does not line up with
// blocks of 1024 or 4096: a block lost, doubled or out of place changes the content. Byte 9, for
// instance, is 279 % 251 = 28.
QByteArray conteudo(int tamanho)
{
    // Left without initial values because the loop writes each byte.
    QByteArray dados(tamanho, Qt::Uninitialized);
    for (int i = 0; i < tamanho; ++i)
        dados[i] = char(i * 31 % 251);
    return dados;
}

// Season 2, episode 3 of a series, which the title tests read back as T2E3. Just the id differs
// between calls, and it also names the files on disk.
JfItem episodio(const QString& id)
{
    JfItem item;
    item.id = id;
    item.name = QStringLiteral("O Começo");
    item.type = QStringLiteral("Episode");
    item.seriesName = QStringLiteral("Série");
    item.indexNumber = 3;
    item.parentIndexNumber = 2;
    // In ticks of 100 ns: one hour.
    item.runTimeTicks = 36'000'000'000;
    return item;
}

} // namespace

// Members are built in the order they are declared, and m_downloads is given m_servidor, so the
// server has to stay above it. The other fields are the switches that the poster route and the
// free-space probe read while a test runs.
class TstDownloads : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    fakes::ServidorFalso m_servidor;
    fakes::DownloadsFalsos m_downloads{m_servidor, [](const QString& token) { return token == kTokenMidia; }};
    QByteArray m_video;
    // The poster route reads this and the next field at each request, so a test can change the
    // reply after the route has been added.
    int m_statusPoster = 200;
    bool m_posterSemResposta = false;
    // What the free-space probe answers. Empty means that the space is unknown, and then a
    // download goes ahead.
    std::optional<qint64> m_espaco;
    // How often the probe was called, for the tests on whether the space is asked at all.
    int m_consultasEspaco = 0;

    // A folder inside m_dir and not m_dir itself, so init() can delete it whole and
    // apagarSoDentroDaPasta can keep a file just outside it.
    QString pasta() const { return m_dir.filePath(QStringLiteral("downloads")); }
    MediaSession sessao() const { return {m_servidor.url().toString(), QStringLiteral("u1"), kTokenMidia}; }
    QUrl poster(const QString& id) const
    {
        return m_servidor.url().resolved(QUrl(QStringLiteral("/Items/%1/Images/Primary?maxHeight=400&quality=80").arg(id)));
    }
    // Hands back the manager's own task, so a failed download throws in whoever waits for it.
    QCoro::Task<void> baixar(const JfItem& item) { return DownloadManager::instance().download(sessao(), item, poster(item.id)); }
    // Counts media requests for any id since init() cleared the list; poster requests have another
    // ending and are left out.
    int pedidosDeDownload() const
    {
        int n = 0;
        for (const auto& p : m_servidor.pedidos())
            n += p.caminho.endsWith(QLatin1String("/Download"));
        return n;
    }

private slots:
    // The server and the poster route are set up once for the class. The pattern takes one path
    // part as id, so it serves the poster of any item.
    void initTestCase()
    {
        QVERIFY(m_servidor.iniciar());
        m_servidor.rota("GET", QStringLiteral("/Items/([^/]+)/Images/Primary"), [this](const PedidoRecebido&) {
            auto r = RespostaFalsa::texto("JPEGDATA", m_statusPoster, "image/jpeg");
            r.semResposta = m_posterSemResposta;
            return r;
        });
    }

    void init()
    {
        // The folder is gone when a test starts, so a test that writes its own index or media has
        // to create it first.
        QDir(pasta()).removeRecursively();
        m_video = conteudo(300 * 1024);
        m_downloads.falhas = {};
        m_downloads.podeBaixar = true;
        // The ids that the tests download. A new test needs its id in this list or its own call to
        // servirDados.
        for (const char* id : {"a1b2", "a1", "b2", "c3", "d4", "e5", "f6", "g7", "h8", "i9", "m2", "n1", "z9"})
            m_downloads.servirDados(QString::fromLatin1(id), m_video);
        m_statusPoster = 200;
        m_posterSemResposta = false;
        m_espaco.reset();
        m_consultasEspaco = 0;
        m_servidor.limparPedidos();
        auto& dm = DownloadManager::instance();
        // The reset comes first, so the folder and the probe given after it are the ones in force
        // for the test.
        dm.redefinir();
        dm.usarPasta(pasta());
        // The probe is a coroutine that finishes without waiting. It reads m_espaco when it is
        // called, so a test can set the value after init().
        dm.usarEspacoLivre([this](QString) -> QCoro::Task<std::optional<qint64>> {
            ++m_consultasEspaco;
            co_return m_espaco;
        });
    }

    // The whole path once: media, poster, entry, notifications and index, then a reload that must
    // give back an equal entry.
    void downloadDePontaAPonta()
    {
        auto& dm = DownloadManager::instance();
        // Attached before the download starts, or the notification of the first load would be
        // missed.
        QSignalSpy mudancas(&dm, &DownloadManager::mudou);
        concluir(baixar(episodio(QStringLiteral("a1b2"))));

        QVERIFY(dm.isDownloaded(QStringLiteral("a1b2")));
        QVERIFY(!dm.isDownloading(QStringLiteral("a1b2")));
        const DownloadEntry e = dm.entries().value(0);
        QCOMPARE(e.titulo(), QStringLiteral("Série — T2E3 O Começo"));
        QCOMPARE(e.sizeBytes, std::optional<qint64>(m_video.size()));
        QFile midia(e.filePath);
        QVERIFY(midia.open(QIODevice::ReadOnly));
        QCOMPARE(midia.readAll(), m_video);
        QVERIFY(e.imagePath);
        QFile capa(*e.imagePath);
        QVERIFY(capa.open(QIODevice::ReadOnly));
        QCOMPARE(capa.readAll(), QByteArray("JPEGDATA"));
        // The space is asked once for a download, not again for each block.
        QCOMPARE(m_consultasEspaco, 1);
        QVERIFY(mudancas.count() >= 3);   // load, start, end

        // The index lists the keys in their fixed order and reads back equal.
        QFile indice(dm.indexFile());
        QVERIFY(indice.open(QIODevice::ReadOnly));
        const QByteArray texto = indice.readAll();
        QVERIFY(texto.indexOf("\"itemId\"") < texto.indexOf("\"name\""));
        QVERIFY(texto.indexOf("\"imagePath\"") < texto.indexOf("\"runTimeTicks\""));
        // Forgets the entries in memory, so the equality below tests writing and reading the index
        // together.
        dm.redefinir();
        dm.usarPasta(pasta());
        concluir(dm.load());
        QCOMPARE(dm.entries().value(0), e);
    }

    // The route serves the file of the id it is given: a version other than
    // the primary is fetched at its own id, and the space check, the progress
    // and the entry are about that file.
    void segundaVersaoPorSeusBytes()
    {
        auto& dm = DownloadManager::instance();
        // Base64 makes the data a third longer, 716,800 bytes becoming 955,736, so there is enough
        // to cut back to 700 KiB. The result differs from m_video both in size and in content, so
        // neither can be taken for the other.
        const QByteArray quatroK = conteudo(700 * 1024).toBase64().left(700 * 1024);
        m_downloads.servirDados(QStringLiteral("v4k"), quatroK);
        JfItem filme;
        filme.id = QStringLiteral("a1");
        filme.name = QStringLiteral("A Travessia");
        filme.type = QStringLiteral("Movie");

        // Room for the primary file, not for this one.
        m_espaco = m_video.size() + 524'288'000;
        // The manager wants the file's size plus 524,288,000 bytes (500 MiB) free. The room given
        // fits 307,200 bytes of media; this version has 716,800 and is 409,600 short. Measuring
        // the primary file by mistake would let it through.
        QVERIFY_THROWS_EXCEPTION(DownloadSemEspaco,
                                 concluir(dm.download(sessao(), filme, poster(filme.id), QStringLiteral("v4k"))));
        // Space unknown again, so the second attempt is not refused.
        m_espaco.reset();

        QList<double> progresso;
        // The listener holds references to locals of this test while the manager outlives it, so
        // it is disconnected below once the download is done.
        const QMetaObject::Connection ouvinte = QObject::connect(&dm, &DownloadManager::mudou, &dm, [&] {
            if (dm.progress().contains(filme.id))
                progresso.append(dm.progress().value(filme.id));
        });
        // At 2 MiB a second the 700 KiB take about a third of a second, long enough for several
        // progress notifications. It goes back to 0 afterwards, since init() does not reset it.
        m_downloads.bytesPorSegundo = 2 * 1024 * 1024;
        concluir(dm.download(sessao(), filme, poster(filme.id), QStringLiteral("v4k")), 20000);
        m_downloads.bytesPorSegundo = 0;
        QObject::disconnect(ouvinte);
        // Two requests: the refused attempt also reached the server, because the size to check
        // comes with the reply. The primary id was not asked for in either.
        QCOMPARE(m_servidor.pedidosPara(QStringLiteral("/Items/v4k/Download")).size(), 2);
        QCOMPARE(m_servidor.pedidosPara(QStringLiteral("/Items/a1/Download")).size(), 0);
        const DownloadEntry e = dm.entries().value(0);
        // The entry stays under the item's id; which version it holds is kept apart in
        // mediaSourceId.
        QCOMPARE(e.itemId, filme.id);
        QCOMPARE(e.mediaSourceId, std::optional<QString>(QStringLiteral("v4k")));
        QCOMPARE(e.sizeBytes, std::optional<qint64>(quatroK.size()));
        QFile midia(e.filePath);
        QVERIFY(midia.open(QIODevice::ReadOnly));
        QCOMPARE(midia.readAll(), quatroK);
        // The fractions are of this file's size: they climb to the end.
        QVERIFY(progresso.size() > 2);
        QVERIFY(progresso.last() > 0.9);

        dm.redefinir();
        dm.usarPasta(pasta());
        concluir(dm.load());
        QCOMPARE(dm.entries().value(0), e);
    }

    // The primary version is the item's own id: nothing is remembered for it,
    // and a version the user may not download is refused like the item.
    void versaoPrimariaOuSemPermissao()
    {
        auto& dm = DownloadManager::instance();
        concluir(dm.download(sessao(), episodio(QStringLiteral("b2")), poster(QStringLiteral("b2")), QStringLiteral("b2")));
        // Asking for the version whose id is the item's own must leave the same entry as asking
        // for no version.
        QCOMPARE(dm.entries().value(0).mediaSourceId, std::nullopt);
        QCOMPARE(m_servidor.pedidosPara(QStringLiteral("/Items/b2/Download")).size(), 1);

        m_downloads.podeBaixar = false;
        const auto falha = [&] {
            // Version d4 has data to serve, so the refusal comes from the permission and not from
            // a missing file.
            concluir(dm.download(sessao(), episodio(QStringLiteral("c3")), poster(QStringLiteral("c3")), QStringLiteral("d4")));
        };
        QVERIFY_THROWS_EXCEPTION(DownloadDenied, falha());
        m_downloads.podeBaixar = true;
        QVERIFY(!dm.isDownloaded(QStringLiteral("c3")));
        // Downloads are allowed again here, so this failure is about the version id, which is held
        // to the same rule as item ids: nothing that could act as a path.
        QVERIFY_THROWS_EXCEPTION(DownloadFalhou, concluir(dm.download(sessao(), episodio(QStringLiteral("c3")),
                                                                     poster(QStringLiteral("c3")), QStringLiteral("../x"))));
    }

    // An index written before versions could be chosen: its ten keys load as
    // they were, the entry holding the primary version, and stay after a save.
    void indiceAntigoCarrega()
    {
        QDir().mkpath(pasta());
        const QString bin = QDir(pasta()).filePath(QStringLiteral("e5.bin"));
        // Creates an empty file and closes it at once. The load drops entries whose media is gone,
        // so the old entry needs one to survive.
        QFile(bin).open(QIODevice::WriteOnly);
        // There is no mediaSourceId among these keys; its absence must read as the primary
        // version.
        const QByteArray antigo = "[{\"itemId\":\"e5\",\"name\":\"O Começo\",\"type\":\"Episode\",\"seriesName\":\"Série\","
                                  "\"indexNumber\":3,\"parentIndexNumber\":2,\"filePath\":\""
            + bin.toUtf8() + "\",\"imagePath\":null,\"sizeBytes\":0,\"runTimeTicks\":36000000000}]";
        QFile indice(DownloadManager::instance().indexFile());
        QVERIFY(indice.open(QIODevice::WriteOnly));
        indice.write(antigo);
        indice.close();

        auto& dm = DownloadManager::instance();
        concluir(dm.load());
        QCOMPARE(dm.entries().size(), 1);
        const DownloadEntry velha = dm.entries().value(0);
        QCOMPARE(velha.titulo(), QStringLiteral("Série — T2E3 O Começo"));
        QCOMPARE(velha.mediaSourceId, std::nullopt);
        // Another download makes the manager write the index again, with the old entry in it. The
        // reload then shows whether that entry came through unchanged.
        concluir(baixar(episodio(QStringLiteral("f6"))));
        dm.redefinir();
        dm.usarPasta(pasta());
        concluir(dm.load());
        QCOMPARE(dm.entries().size(), 2);
        // It is still the first one: new entries go after those already there.
        QCOMPARE(dm.entries().value(0), velha);
    }

    void pelaSessaoDoCliente()
    {
        auto cliente = std::make_unique<JellyfinClient>(sessao());
        // This form is given no poster address; the requests checked below show that one is made
        // from the client's session.
        auto tarefa = DownloadManager::instance().download(*cliente, episodio(QStringLiteral("z9")));
        cliente.reset();   // the download keeps what it needs
        concluir(std::move(tarefa));
        QVERIFY(DownloadManager::instance().entries().value(0).imagePath);
        const auto capas = m_servidor.pedidosPara(QStringLiteral("/Items/z9/Images/Primary"));
        QCOMPARE(capas.size(), 1);
        QCOMPARE(capas[0].parametro(QStringLiteral("maxHeight")), QStringLiteral("400"));
    }

    void jaBaixadoOuBaixandoNaoPedeDeNovo()
    {
        auto& dm = DownloadManager::instance();
        concluir(baixar(episodio(QStringLiteral("a1"))));
        QCOMPARE(pedidosDeDownload(), 1);
        // A new run: the index is read before the test, so nothing is fetched again.
        dm.redefinir();
        // With the memory empty, a download that did not read the index first would fetch the file
        // again and the count would become 2.
        dm.usarPasta(pasta());
        concluir(baixar(episodio(QStringLiteral("a1"))));
        QCOMPARE(pedidosDeDownload(), 1);
        QCOMPARE(dm.entries().size(), 1);

        // Two quick calls: the second returns at once.
        auto primeira = baixar(episodio(QStringLiteral("b2")));
        // Starts while the first is still under way, when there is no finished entry yet to stop
        // it; the download in progress has to be noticed instead.
        auto segunda = baixar(episodio(QStringLiteral("b2")));
        // Waited for first, so it must be able to end without the other one being driven by name.
        concluir(std::move(segunda));
        concluir(std::move(primeira));
        // One request for a1 and one for b2: the doubled call added none.
        QCOMPARE(pedidosDeDownload(), 2);
        QCOMPARE(dm.entries().size(), 2);
    }

    // 403 has an exception type of its own, while other statuses share one that carries the number
    // in its text.
    void statusRecusados_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("403") << 403;
        QTest::newRow("500") << 500;
        QTest::newRow("404") << 404;
    }
    // Keeps which exception arrived and checks it afterwards. An exception of any other type is
    // not caught here and fails the test.
    void statusRecusados()
    {
        QFETCH(int, status);
        m_downloads.falhas.status = status;
        bool negado = false;
        QString texto;
        try {
            concluir(baixar(episodio(QStringLiteral("c3"))));
        } catch (const DownloadDenied&) {
            negado = true;
        } catch (const DownloadFalhou& e) {
            texto = QString::fromStdString(e.what());
        }
        if (status == 403)
            QVERIFY(negado);
        else
            QCOMPARE(texto, QStringLiteral("download falhou (%1)").arg(status));
        // A refused download must leave neither a media file nor a mark of being in progress, or
        // the item could not be tried again.
        QVERIFY(!QFile::exists(QDir(pasta()).filePath(QStringLiteral("c3.bin"))));
        QVERIFY(!DownloadManager::instance().isDownloading(QStringLiteral("c3")));
    }

    // folga is the distance from the exact limit, in bytes.
    void espacoLivre_data()
    {
        QTest::addColumn<qint64>("folga");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("exato") << qint64(0) << true;
        QTest::newRow("um byte a menos") << qint64(-1) << false;
    }
    void espacoLivre()
    {
        QFETCH(qint64, folga);
        QFETCH(bool, aceito);
        // The limit is 307,200 + 524,288,000 = 524,595,200 bytes. Exactly that much is accepted,
        // one byte less is refused.
        m_espaco = m_video.size() + 524'288'000 + folga;
        if (aceito) {
            concluir(baixar(episodio(QStringLiteral("d4"))));
            QVERIFY(DownloadManager::instance().isDownloaded(QStringLiteral("d4")));
        } else {
            QVERIFY_THROWS_EXCEPTION(DownloadSemEspaco, concluir(baixar(episodio(QStringLiteral("d4")))));
            // A refusal for lack of space leaves no empty media file behind.
            QVERIFY(!QFile::exists(QDir(pasta()).filePath(QStringLiteral("d4.bin"))));
        }
    }

    // Without an announced size there is nothing to compare the free space with, so the probe must
    // not be called and the download goes on.
    void semTamanhoAnunciadoNaoConsultaEspaco()
    {
        m_downloads.falhas.semTamanho = true;
        m_espaco = 1;   // would refuse, if it were asked
        concluir(baixar(episodio(QStringLiteral("e5"))));
        QCOMPARE(m_consultasEspaco, 0);
        // The size in the entry then comes from the bytes that arrived.
        QCOMPARE(DownloadManager::instance().entries().value(0).sizeBytes, std::optional<qint64>(m_video.size()));
    }

    // With a size announced, the missing bytes can be told by counting; without one, only the
    // broken end of the transfer gives it away. Both must count as failure.
    void conexaoCortadaNaoViraEntrada_data()
    {
        QTest::addColumn<bool>("anunciar");
        QTest::newRow("com tamanho") << true;
        QTest::newRow("em pedacos") << false;
    }
    void conexaoCortadaNaoViraEntrada()
    {
        QFETCH(bool, anunciar);
        m_downloads.falhas.semTamanho = !anunciar;
        // Ten bytes short of the end, so almost the whole file is on disk when the connection
        // drops.
        m_downloads.falhas.enviarSo = m_video.size() - 10;
        m_downloads.falhas.fim = RespostaFalsa::Fim::Cortar;
        QVERIFY_THROWS_EXCEPTION(std::exception, concluir(baixar(episodio(QStringLiteral("f6")))));
        QVERIFY(DownloadManager::instance().entries().isEmpty());
        QVERIFY(!QFile::exists(QDir(pasta()).filePath(QStringLiteral("f6.bin"))));
        // The index is written for finished downloads; a first download that fails leaves none at
        // all.
        QVERIFY(!QFile::exists(DownloadManager::instance().indexFile()));
    }

    // The time limit is on silence, not on the whole transfer: the server sends 64 KiB and then
    // keeps the connection open without sending more.
    void paradoPorSessentaSegundos()
    {
        // Put in place before the download, so that the limits it starts are measured on this
        // clock.
        testes::RelogioManual relogio;
        m_downloads.falhas.enviarSo = 64 * 1024;
        m_downloads.falhas.fim = RespostaFalsa::Fim::Parar;
        const auto andamento = testes::acompanhar(baixar(episodio(QStringLiteral("g7"))));
        // Waits in real time until bytes reach the disk. Moving the clock earlier would test the
        // wait for the reply instead of a stall in the body.
        QTRY_VERIFY(QFileInfo(QDir(pasta()).filePath(QStringLiteral("g7.bin"))).size() > 0);
        // The download is still alive after 59 s of silence; the next second completes the 60 and
        // ends it.
        relogio.avancar(59s);
        QVERIFY(!andamento->fim);
        relogio.avancar(1s);
        QTRY_VERIFY(andamento->fim);
        // The error must be recognised as a timeout and not as a cancel or a network failure.
        QCOMPARE(testes::classificar(andamento->erro), QStringLiteral("tempo"));
        QVERIFY(!QFile::exists(QDir(pasta()).filePath(QStringLiteral("g7.bin"))));
        QVERIFY(!DownloadManager::instance().isDownloading(QStringLiteral("g7")));
    }

    // The three places where a download can be waiting: for the reply, for more of the body and
    // for the poster.
    void cancelarEmCadaEtapa_data()
    {
        QTest::addColumn<QString>("etapa");
        QTest::newRow("antes da resposta") << QStringLiteral("cabecalho");
        QTest::newRow("durante o corpo") << QStringLiteral("corpo");
        QTest::newRow("durante o poster") << QStringLiteral("poster");
    }
    // Holds the download at the chosen stage by having the server go quiet there, waits until that
    // stage is really reached, and cancels. Whatever the stage, the task must end with an error
    // and leave nothing on disk.
    void cancelarEmCadaEtapa()
    {
        QFETCH(QString, etapa);
        if (etapa == QLatin1String("cabecalho"))
            m_downloads.falhas.semResposta = true;
        if (etapa == QLatin1String("corpo")) {
            m_downloads.falhas.enviarSo = 64 * 1024;
            m_downloads.falhas.fim = RespostaFalsa::Fim::Parar;
        }
        // At this stage the media is already complete, so the cancel has to remove a finished file
        // and not just a partial one.
        if (etapa == QLatin1String("poster"))
            m_posterSemResposta = true;
        auto& dm = DownloadManager::instance();
        const auto andamento = testes::acompanhar(baixar(episodio(QStringLiteral("h8"))));
        const QString caminho = etapa == QLatin1String("poster") ? QStringLiteral("/Items/h8/Images/Primary")
                                                                 : QStringLiteral("/Items/h8/Download");
        // Without this wait the cancel could come before the stage under test had begun.
        QTRY_COMPARE(m_servidor.pedidosPara(caminho).size(), 1);
        // The request alone does not show that the body has started; bytes in the file do.
        if (etapa == QLatin1String("corpo"))
            QTRY_VERIFY(QFileInfo(QDir(pasta()).filePath(QStringLiteral("h8.bin"))).size() > 0);
        // Created after the start, so it counts what the cancel causes and not the notifications
        // of the start.
        QSignalSpy mudancas(&dm, &DownloadManager::mudou);
        // Waits for the cancel itself; the download's own task is a separate one and is waited for
        // on the next line.
        concluir(dm.cancel(QStringLiteral("h8")));
        QTRY_VERIFY(andamento->fim);
        QVERIFY(andamento->erro);
        QVERIFY(!dm.isDownloading(QStringLiteral("h8")));
        QVERIFY(!dm.isDownloaded(QStringLiteral("h8")));
        QVERIFY(!QFile::exists(QDir(pasta()).filePath(QStringLiteral("h8.bin"))));
        QVERIFY(!QFile::exists(QDir(pasta()).filePath(QStringLiteral("h8.jpg"))));
        QVERIFY(mudancas.count() >= 1);
    }

    // An id with nothing in progress must not throw and must not make listeners refresh.
    void cancelarSemDownloadNaoFazNada()
    {
        QSignalSpy mudancas(&DownloadManager::instance(), &DownloadManager::mudou);
        concluir(DownloadManager::instance().cancel(QStringLiteral("nada")));
        QCOMPARE(mudancas.count(), 0);
    }

    // A poster is optional: the media stays and the entry has no imagePath. A failure of the
    // media, by contrast, ends the download.
    void posterRecusadoDeixaEntradaSemPoster()
    {
        m_statusPoster = 404;
        concluir(baixar(episodio(QStringLiteral("i9"))));
        QCOMPARE(DownloadManager::instance().entries().value(0).imagePath, std::nullopt);
    }

    // The id becomes the file name, as in c3.bin, so separators of either platform, dots and an
    // empty id are refused. Even "a.b", which leads nowhere, falls under the rule.
    void idsQueViramCaminhosSaoRecusados_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("sobe pasta windows") << QStringLiteral("..\\x");
        QTest::newRow("barra") << QStringLiteral("a/b");
        QTest::newRow("sobe pasta") << QStringLiteral("..");
        QTest::newRow("vazio") << QString();
        QTest::newRow("ponto") << QStringLiteral("a.b");
    }
    void idsQueViramCaminhosSaoRecusados()
    {
        QFETCH(QString, id);
        QVERIFY_THROWS_EXCEPTION(DownloadFalhou, concluir(baixar(episodio(id))));
        // The refusal comes before the network is touched: not even the poster is asked for.
        QCOMPARE(m_servidor.pedidos().size(), 0);
        QCOMPARE(QDir(pasta()).entryList(QDir::Files).size(), 0);
    }

    // Gives the manager an index whose media is inside the folder and whose poster points outside
    // it. Deleting must remove the first and leave the second, whatever the index says.
    void apagarSoDentroDaPasta()
    {
        QDir().mkpath(pasta());
        const QString fora = m_dir.filePath(QStringLiteral("importante.txt"));
        QFile f(fora);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("dados do usuario");
        f.close();
        const QString dentro = QDir(pasta()).filePath(QStringLiteral("j1.bin"));
        QFile d(dentro);
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.close();
        DownloadEntry entrada;
        entrada.itemId = QStringLiteral("j1");
        entrada.name = QStringLiteral("x");
        entrada.type = QStringLiteral("Movie");
        entrada.filePath = dentro;
        entrada.imagePath = fora;
        QFile indice(DownloadManager::instance().indexFile());
        QVERIFY(indice.open(QIODevice::WriteOnly));
        // Written with the manager's own encoder, so that the entry is surely readable and the
        // test is about the paths.
        indice.write(codificarIndice({entrada}));
        indice.close();

        // Nothing has called load() in this test, so deletar has to read the index itself to find
        // the entry.
        concluir(DownloadManager::instance().deletar(QStringLiteral("j1")));
        QVERIFY(!QFile::exists(dentro));
        QVERIFY(QFile::exists(fora));
        // The entry goes even though one of its files was left in place.
        QVERIFY(DownloadManager::instance().entries().isEmpty());
    }

    void apagarInexistenteNaoNotifica()
    {
        auto& dm = DownloadManager::instance();
        // Loads first, so that the notification of the load falls outside the spy and the count of
        // 0 is about the delete.
        concluir(dm.load());
        QSignalSpy mudancas(&dm, &DownloadManager::mudou);
        concluir(dm.deletar(QStringLiteral("k2")));
        QCOMPARE(mudancas.count(), 0);
    }

    // One bad element must not cost the rest. Of the four, l1 is good, l2 has no filePath, the
    // third is a bare number and l3 names a file that does not exist; only l1 is kept.
    void indiceDanificado()
    {
        QDir().mkpath(pasta());
        const QString bom = QDir(pasta()).filePath(QStringLiteral("l1.bin"));
        QFile(bom).open(QIODevice::WriteOnly);
        const QByteArray texto = "[{\"itemId\":\"l1\",\"name\":\"Bom\",\"filePath\":\"" + bom.toUtf8()
            + "\",\"indexNumber\":2.9},{\"itemId\":\"l2\",\"name\":\"Sem arquivo\"},7,"
              "{\"itemId\":\"l3\",\"name\":\"Sumiu\",\"filePath\":\"/nao/existe.bin\"}]";
        QFile indice(DownloadManager::instance().indexFile());
        QVERIFY(indice.open(QIODevice::WriteOnly));
        indice.write(texto);
        indice.close();

        auto& dm = DownloadManager::instance();
        concluir(dm.load());
        QCOMPARE(dm.entries().size(), 1);
        // The entry has no type, and a missing type reads as Movie.
        QCOMPARE(dm.entries()[0].type, QStringLiteral("Movie"));
        // 2.9 is cut to 2, not rounded to 3.
        QCOMPARE(dm.entries()[0].indexNumber, std::optional<qint64>(2));
    }

    // Text that is not JSON at all, as opposed to a list with bad elements, is set aside under
    // another name, and the manager starts with no entries.
    void indiceIlegivelFicaGuardado()
    {
        QDir().mkpath(pasta());
        QFile indice(DownloadManager::instance().indexFile());
        QVERIFY(indice.open(QIODevice::WriteOnly));
        indice.write("[{\"itemId\":\"m1\",");
        indice.close();
        auto& dm = DownloadManager::instance();
        concluir(dm.load());
        QVERIFY(dm.entries().isEmpty());
        const QStringList guardados = QDir(pasta()).entryList({QStringLiteral("index.json.danificado-*")});
        QCOMPARE(guardados.size(), 1);
        // Saving a new index is the moment when the old text could be lost, so the copy is read
        // after it.
        concluir(baixar(episodio(QStringLiteral("m2"))));
        QFile guardado(QDir(pasta()).filePath(guardados[0]));
        QVERIFY(guardado.open(QIODevice::ReadOnly));
        // Byte for byte what was there, broken end included.
        QCOMPARE(guardado.readAll(), QByteArray("[{\"itemId\":\"m1\","));
    }

    // An index that cannot be opened is not the same as no index: starting empty is fine, but the
    // next save must not wipe out what it held.
    void indiceQueNaoAbreNaoESobrescrito()
    {
        QDir().mkpath(pasta());
        const QString antigo = QDir(pasta()).filePath(QStringLiteral("a1.bin"));
        QFile(antigo).open(QIODevice::WriteOnly);
        DownloadEntry entrada;
        entrada.itemId = QStringLiteral("a1");
        entrada.name = QStringLiteral("Baixado antes");
        entrada.type = QStringLiteral("Movie");
        entrada.filePath = antigo;
        // Kept to compare with the files left at the end.
        const QByteArray original = codificarIndice({entrada});
        auto& dm = DownloadManager::instance();
        QFile indice(dm.indexFile());
        QVERIFY(indice.open(QIODevice::WriteOnly));
        indice.write(original);
        indice.close();

        // The index cannot be opened at the moment of the load: without
        // permission, or (for root, whom permissions do not stop) with no
        // file descriptor left to the process.
        QVERIFY(indice.setPermissions({}));
        // Tells which of the two ways applies: for an ordinary user the open fails and nothing
        // more is needed, while for root it succeeds and the descriptors have to run out.
        const bool permissaoBarra = !indice.open(QIODevice::ReadOnly);
        indice.close();
        // Read in both cases, since the limit is restored further down whether or not it was
        // lowered.
        rlimit antes{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &antes) == 0);
        if (!permissaoBarra) {
            rlimit sem = antes;
            // A new descriptor takes the lowest free number; none below the limit is free.
            const int livre = dup(0);
            QVERIFY(livre >= 0);
            close(livre);
            // If 0 to 11 are in use, dup gives 12, and a limit of 12 allows just the numbers below
            // it, which are all taken. Files already open keep working.
            sem.rlim_cur = rlim_t(livre);
            QVERIFY(setrlimit(RLIMIT_NOFILE, &sem) == 0);
            // Tries the trick out before relying on it.
            QFile tentativa(dm.indexFile());
            const bool abriu = tentativa.open(QIODevice::ReadOnly);
            tentativa.close();
            if (abriu) {
                // QSKIP leaves the function at once, so the limit is put back first; the tests
                // after this one share the process.
                setrlimit(RLIMIT_NOFILE, &antes);
                QSKIP("nothing here makes the index fail to open");
            }
        }
        auto carregar = dm.load();   // reads synchronously: no wait inside
        // Restored before anything else is opened: waiting for the task and the download below
        // need descriptors of their own.
        QVERIFY(setrlimit(RLIMIT_NOFILE, &antes) == 0);
        concluir(std::move(carregar));
        QVERIFY(dm.entries().isEmpty());

        concluir(baixar(episodio(QStringLiteral("m2"))));
        // What was there before is still somewhere on disk, byte for byte.
        bool guardado = false;
        // The pattern takes in index.json and any copy whose name begins with it, so the test does
        // not fix where the old content is kept.
        for (const QFileInfo& f : QDir(pasta()).entryInfoList({QStringLiteral("index.json*")}, QDir::Files)) {
            // The old file may still have no permissions, and then the test itself could not read
            // it.
            QFile::setPermissions(f.filePath(), QFile::ReadOwner | QFile::WriteOwner);
            QFile arquivo(f.filePath());
            QVERIFY(arquivo.open(QIODevice::ReadOnly));
            // One match is enough, and later files cannot undo it.
            guardado = guardado || arquivo.readAll() == original;
        }
        QVERIFY(guardado);
    }

    // The media arrives whole but cannot be recorded. The download must then fail and take its
    // file away, or it would stay on disk with no entry to delete it by.
    void indiceQueNaoGravaNaoDeixaEntrada()
    {
        QDir().mkpath(DownloadManager::instance().indexFile());   // a folder where the file should be
        QVERIFY_THROWS_EXCEPTION(std::exception, concluir(baixar(episodio(QStringLiteral("n1")))));
        QVERIFY(DownloadManager::instance().entries().isEmpty());
        QVERIFY(!QFile::exists(QDir(pasta()).filePath(QStringLiteral("n1.bin"))));
    }

    void servidorFalsoAtendeIntervalos()
    {
        // A resumed transfer asks for the rest of the file, as Jellyfin serves it.
        net::Pedido pedido;
        // This request is sent without the manager, so the token goes in the query.
        pedido.url = m_servidor.url().resolved(QUrl(QStringLiteral("/Items/a1/Download?ApiKey=") + kTokenMidia));
        pedido.cabecalhos = {{"Range", "bytes=100-"}};
        const auto parcial = concluir(net::enviar(pedido));
        QCOMPARE(parcial.status, 206);
        QCOMPARE(parcial.corpo, m_video.mid(100));
        // Content-Range gives the last byte included and then the total: for 307,200 bytes it
        // reads "bytes 100-307199/307200".
        QCOMPARE(parcial.cabecalho("Content-Range"), "bytes 100-" + QByteArray::number(m_video.size() - 1) + '/'
                                                         + QByteArray::number(m_video.size()));
        // A start far past the end has nothing to send and must give 416, not an empty 206.
        pedido.cabecalhos = {{"Range", "bytes=999999999-"}};
        QCOMPARE(concluir(net::enviar(pedido)).status, 416);
    }

    // Values around the limits of qint64. Converting a double outside that range is undefined in
    // C++, so the range has to be checked before the conversion; a number that does not fit reads
    // as missing.
    void numerosNasBordas_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<std::optional<qint64>>("lido");
        const auto nada = std::optional<qint64>();
        // JSON numbers past 2^53 arrive as doubles: this is the largest below 2^63.
        QTest::newRow("maior que cabe") << "9223372036854774784" << std::optional<qint64>(9223372036854774784LL);
        // This is the largest qint64, yet as a double it rounds up to 2^63, one too many, and so
        // reads as missing.
        QTest::newRow("maior inteiro") << "9223372036854775807" << nada;
        // -2^63 is a power of two, exact as a double, and still fits: the lower limit is included
        // while the upper one is not.
        QTest::newRow("menor inteiro") << "-9223372036854775808" << std::optional<qint64>(std::numeric_limits<qint64>::min());
        QTest::newRow("logo acima") << "9223372036854775808" << nada;
        QTest::newRow("bem acima") << "18446744073709551616" << nada;
        // The next double below -2^63, which is 2048 further down.
        QTest::newRow("logo abaixo") << "-9223372036854777856" << nada;
        QTest::newRow("enorme") << "1e300" << nada;
        QTest::newRow("real grande") << "9.2e18" << std::optional<qint64>(9'200'000'000'000'000'000LL);
        // Cut towards zero: rounding down would give -8.
        QTest::newRow("real cortado") << "-7.9" << std::optional<qint64>(-7);
    }
    void numerosNasBordas()
    {
        QFETCH(QString, valor);
        QFETCH(std::optional<qint64>, lido);
        // The four numeric fields must follow the same rule, so each row goes through all of them.
        for (const char* chave : {"sizeBytes", "runTimeTicks", "indexNumber", "parentIndexNumber"}) {
            // The value goes in without quotes, so the parser sees a number and not a string.
            const QString json = QStringLiteral(R"({"itemId":"1","name":"n","filePath":"x","%1":%2})").arg(QLatin1String(chave), valor);
            const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8());
            QVERIFY(doc.isObject());
            const DownloadEntry e = DownloadEntry::fromJson(doc.object());
            // Picks the field that the key names; the four have the same optional type.
            const auto campo = QByteArray(chave) == "sizeBytes" ? e.sizeBytes
                : QByteArray(chave) == "runTimeTicks"           ? e.runTimeTicks
                : QByteArray(chave) == "indexNumber"            ? e.indexNumber
                                                                : e.parentIndexNumber;
            QCOMPARE(campo, lido);
        }
    }

    // A film shows its name alone. An episode puts the series, season and number before it,
    // without leading zeros, and a missing number becomes "?".
    void titulo_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("filme") << R"({"itemId":"1","name":"Filme","filePath":"x"})" << "Filme";
        QTest::newRow("episodio") << R"({"itemId":"1","name":"Ep","seriesName":"S","parentIndexNumber":1,"indexNumber":10,"filePath":"x"})"
                                  << "S — T1E10 Ep";
        QTest::newRow("sem numero") << R"({"itemId":"1","name":"Ep","seriesName":"S","parentIndexNumber":2,"filePath":"x"})"
                                    << "S — T2E? Ep";
    }
    void titulo()
    {
        QFETCH(QString, json);
        QFETCH(QString, titulo);
        // The title is worked out from the decoded entry; no title is stored in the JSON.
        QCOMPARE(DownloadEntry::fromJson(QJsonDocument::fromJson(json.toUtf8()).object()).titulo(), titulo);
    }
};

TELVIO_TESTE(QCoreApplication, TstDownloads)
#include "tst_downloads.moc"
