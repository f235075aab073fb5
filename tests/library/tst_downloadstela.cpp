/*
 * Drives the real downloads screen against a fake server and checks its rows, texts and focus,
 * once for each presentation. Every case starts from a finished film written straight into the
 * download folder and index, then starts a second download that the fake server leaves part way.
 * Only when the manager reports enough progress is the scene loaded and the screen opened, so the
 * texts compared are stable. The fake server, client and fake downloads are built once and shared
 * by the cases, while the global state and the injected faults are reset around each one.
 */
#include "support/ProgramaDeTestes.h"
#include "support/RaizComFoco.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/CasoNovo.h"
#include "support/RedefinirProcesso.h"
#include "support/SessaoFalsa.h"
#include "support/ItemPorNome.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/downloads/DownloadManager.h"
#include "fakes/DownloadsFalsos.h"
#include "fakes/JellyfinFalso.h"
#include "features/library/DownloadsScreen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using fakes::RespostaFalsa;
using testes::CenaQml;

namespace {

const QByteArray& raizDaTela = testes::raizComFoco;

// A poster as a finished download keeps it: a picture file beside the media.
QString gravarPoster(const QString& pasta, const QString& itemId)
{
    // A QImage made from a size starts with undefined pixels, so the gradient has to cover the
    // whole rectangle.
    QImage imagem(200, 300, QImage::Format_RGB32);
    QPainter pintor(&imagem);
    QLinearGradient degrade(0, 0, 0, 300);
    degrade.setColorAt(0, QColor("#3E63DD"));
    degrade.setColorAt(1, QColor("#12122A"));
    pintor.fillRect(imagem.rect(), degrade);
    // The painter must let go of the image before it is saved.
    pintor.end();
    const QString caminho = QDir(pasta).filePath(itemId + QStringLiteral(".jpg"));
    // An empty path signals a failed save, and guardarPronto turns it into a failed setup.
    return imagem.save(caminho) ? caminho : QString();
}

} // namespace

// The downloads screen while one film downloads and another is on disk, in
// both presentations: what it reads and what it looks like.
class TstDownloadsTela : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared before m_downloads, which is built on its server; members are destroyed in reverse
    // order, so the server outlives its user.
    fakes::JellyfinFalso m_jf;
    std::unique_ptr<fakes::DownloadsFalsos> m_downloads;
    std::shared_ptr<JellyfinClient> m_cliente;
    int m_caso = 0;

    // A finished film of 1.5 GiB in the downloads index, as an earlier run left it.
    bool guardarPronto(const QString& itemId, const QString& nome)
    {
        // Works in order: poster, media file, then index. The index is written only once both
        // files exist, so a failed step never leaves an entry pointing at nothing.
        auto& dm = DownloadManager::instance();
        DownloadEntry e;
        e.itemId = itemId;
        e.name = nome;
        e.type = QStringLiteral("Movie");
        e.filePath = QDir(dm.pasta()).filePath(itemId + QStringLiteral(".bin"));
        e.imagePath = gravarPoster(dm.pasta(), itemId);
        // 1.5 × 1024³ bytes, which the screen shows as 1.5 GB. The media file itself holds only
        // 1024 bytes, so the sizes checked later come from this field and not from the disk.
        e.sizeBytes = 1'610'612'736;
        // 96 minutes at ten million ticks a second.
        e.runTimeTicks = 96LL * 60 * 10'000'000;
        QFile midia(e.filePath);
        if (e.imagePath->isEmpty() || !midia.open(QIODevice::WriteOnly) || midia.write(QByteArray(1024, 'x')) != 1024)
            return false;
        midia.close();
        QFile indice(dm.indexFile());
        // WriteOnly truncates, so this entry becomes the whole index. A failed write returns -1
        // and fails the check too.
        return indice.open(QIODevice::WriteOnly) && indice.write(codificarIndice({e})) > 0;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        m_cliente = testes::clienteDo(m_jf);
        m_downloads = std::make_unique<fakes::DownloadsFalsos>(m_jf.servidor(), [](const QString&) { return true; });
    }
    void init()
    {
        testes::comecarCaso(m_dir, ++m_caso);
        // Clears the cut-off set by the previous row, which would otherwise still apply to this
        // one.
        m_downloads->falhas = {};
    }
    // Runs even when a check fails midway, so the ehTv chosen by one row does not leak into the
    // next.
    void cleanup() { redefinirGlobais(); }

    void umBaixandoEUmPronto_data() { testes::porApresentacao(); }
    void umBaixandoEUmPronto()
    {
        QFETCH(bool, tv);
        // Set before the scene loads, so the screen is built for the right presentation.
        globais().ehTv = tv;
        QVERIFY(guardarPronto(QStringLiteral("farol"), QStringLiteral("O Farol")));

        // A download held a little past a quarter of its 300 KiB. The manager
        // tells progress in steps of half a percent, so it shows between
        // 24.8 % and 25.3 %: "25%" either way.
        auto& dm = DownloadManager::instance();
        m_downloads->servirDados(QStringLiteral("travessia"), QByteArray(300 * 1024, 'x'));
        // 77,722 of 307,200 bytes is 25.3 %, the upper end of the range above; the wait below
        // accepts its lower end, 0.248.
        m_downloads->falhas.enviarSo = 77'722;
        m_downloads->falhas.fim = RespostaFalsa::Fim::Parar;
        JfItem filme;
        filme.id = QStringLiteral("travessia");
        filme.name = QStringLiteral("A Travessia");
        filme.type = QStringLiteral("Movie");
        const auto andamento = testes::acompanhar(dm.download(*m_cliente, filme));
        QTRY_VERIFY(dm.progress().value(QStringLiteral("travessia")) >= 0.248);

        CenaQml cena({1280, 720});
        QVERIFY(cena.carregar(raizDaTela));
        auto* nav = cena.achar<Navegador>(QStringLiteral("nav"));
        QVERIFY(nav);
        semEsperar(DownloadsScreen{m_cliente}.abrirEm(*qobject_cast<Pagina*>(nav->pagina(0))->navegacao()));

        // Both rows, running first, with the texts a user reads.
        const QString linha = tv ? QStringLiteral("linhaTv-") : QStringLiteral("linha-");
        const QString titulo = tv ? QStringLiteral("tituloLinha") : QStringLiteral("tituloDesktop");
        const QString subtitulo = tv ? QStringLiteral("subtituloLinha") : QStringLiteral("subtituloDesktop");
        // The screen was opened without waiting for it, so the rows are polled for before their
        // pointers are taken.
        QTRY_VERIFY(cena.achar(linha + QStringLiteral("farol")) && cena.achar(linha + QStringLiteral("travessia")));
        QQuickItem* baixando = cena.achar(linha + QStringLiteral("travessia"));
        QQuickItem* pronto = cena.achar(linha + QStringLiteral("farol"));
        QVERIFY(baixando->y() < pronto->y());
        QCOMPARE(testes::itemPorNome(baixando, titulo)->property("text").toString(), QStringLiteral("Baixando… 25%"));
        QCOMPARE(testes::itemPorNome(pronto, titulo)->property("text").toString(), QStringLiteral("O Farol"));
        QCOMPARE(testes::itemPorNome(pronto, subtitulo)->property("text").toString(),
                 tv ? QStringLiteral("Filme · 1,50 GB") : QStringLiteral("1.50 GB"));
        if (tv) {
            QCOMPARE(testes::itemPorNome(baixando, subtitulo)->property("text").toString(),
                     QStringLiteral("Fica disponível sem internet ao terminar"));
            // The summary counts only the finished film: one item and 1.5 GB, with the running
            // download left out.
            QCOMPARE(cena.achar(QStringLiteral("resumoTv"))->property("text").toString(),
                     QStringLiteral("Assista sem internet. 1 item · 1,5 GB"));
            QTRY_COMPARE(cena.janela().activeFocusItem()->objectName(), QStringLiteral("cancelarTv"));
        }
        // Taken before the cancel below, while both rows are still on screen.
        QVERIFY(testes::salvarCaptura(cena.janela(), tv ? QStringLiteral("downloads_andamento_tv.png")
                                                         : QStringLiteral("downloads_andamento.png")));

        // Cancelling ends the held transfer, which would not finish by itself. The test waits for
        // the download to report its end and then for its row to go, so nothing is left running
        // for the next case.
        semEsperar(dm.cancel(QStringLiteral("travessia")));
        QTRY_VERIFY(andamento->fim);
        QTRY_VERIFY(!cena.achar(linha + QStringLiteral("travessia")));
    }
};

TELVIO_TESTE(QGuiApplication, TstDownloadsTela)
#include "tst_downloadstela.moc"
