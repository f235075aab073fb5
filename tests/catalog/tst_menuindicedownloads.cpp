/*
 * Checks that the item menu offers the right download line when the downloads index lies on disk
 * but the manager has not loaded it. Each row starts a new case, may write the index and its video
 * by hand, and confirms that the manager still denies the download. It then opens the menu and
 * expects the line, and the manager's answer, to follow the index. The order matters: the index
 * has to be there before the menu opens, and nothing earlier may load it.
 */
#include "support/ProgramaDeTestes.h"
#include "support/ItemPorNome.h"
#include "support/CasoNovo.h"
#include "support/Concluir.h"
#include "support/Palco.h"
#include "support/SessaoFalsa.h"
#include "core/downloads/DownloadManager.h"
#include "fakes/JellyfinFalso.h"
#include "features/catalog/MenuItem.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

// The item menu on a fresh start: the downloads index on disk has not been
// read by anyone yet when the menu opens.
class TstMenuIndiceDownloads : public QObject {
    Q_OBJECT
    fakes::JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    int m_caso = 0;
    std::unique_ptr<testes::Palco> m_palco;
    std::shared_ptr<JellyfinClient> m_client;

    Navegador& nav() { return *m_palco->navegador; }
    // Depth 2 is the stage's page plus the menu. Waiting for progresso to reach 1.0 keeps the
    // checks off a menu that is still part-way.
    bool aberto() { return nav().profundidade() == 2 && nav().topo()->property("progresso").toReal() == 1.0; }
    bool temLinha(const QString& chave) { return testes::itemPorNome(nav().topo(), QStringLiteral("linha_") + chave); }

    // The index a run before this one left: the title and its file.
    void indiceCom(const QString& itemId, const QString& tipo)
    {
        const QDir pasta(DownloadManager::instance().pasta());
        // QFile does not create missing parent folders, so both writes below need this one.
        QVERIFY(pasta.mkpath(QStringLiteral(".")));
        const QString arquivo = pasta.filePath(itemId + QStringLiteral(".bin"));
        QFile video(arquivo);
        QVERIFY(video.open(QIODevice::WriteOnly));
        // 64 bytes, the same as sizeBytes in the index entry.
        video.write(QByteArray(64, 'v'));
        video.close();
        const QJsonArray indice{QJsonObject{{"itemId", itemId}, {"name", "Duna: Parte Dois"}, {"type", tipo},
                                            {"filePath", arquivo}, {"sizeBytes", 64}}};
        // The destructor closes this file, so the index is fully written when the helper returns.
        QFile saida(DownloadManager::instance().indexFile());
        QVERIFY(saida.open(QIODevice::WriteOnly));
        saida.write(QJsonDocument(indice).toJson());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_jf.iniciar());
    }
    void init()
    {
        // A new run: the manager has read nothing.
        testes::comecarCaso(m_dir, ++m_caso);
        m_client = testes::clienteDo(m_jf);
        m_palco = std::make_unique<testes::Palco>(QSize(1280, 720));
        nav().setFocus(true);
        m_palco->janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_palco->janela.get()));
    }
    void cleanup()
    {
        // The stage goes first, while the fixture still holds the client.
        m_palco.reset();
        m_client.reset();
    }

    void linhaDeDownloadComIndiceAindaNaoLido_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("noIndice");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("ausente");
        QTest::newRow("filme baixado") << "Movie" << true << "remover-download" << "baixar";
        QTest::newRow("episódio baixado") << "Episode" << true << "remover-download" << "baixar";
        QTest::newRow("filme fora do índice") << "Movie" << false << "baixar" << "remover-download";
    }
    void linhaDeDownloadComIndiceAindaNaoLido()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, noIndice);
        QFETCH(QString, linha);
        QFETCH(QString, ausente);
        JfItem item;
        item.id = QStringLiteral("a1b2c3");
        item.name = QStringLiteral("Duna: Parte Dois");
        item.type = tipo;
        if (noIndice)
            indiceCom(item.id, tipo);
        // The index may already be on disk here, yet the answer is still no. Without this check
        // the test could pass on an index loaded earlier.
        QVERIFY(!DownloadManager::instance().isDownloaded(item.id));

        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, item);
        QTRY_VERIFY(aberto());
        QVERIFY2(temLinha(linha), qPrintable(linha));
        QVERIFY2(!temLinha(ausente), qPrintable(ausente));
        // The same question as before the menu: a film in the index goes from false to true, so
        // opening the menu made the manager load it.
        QCOMPARE(DownloadManager::instance().isDownloaded(item.id), noIndice);
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Escape);
        testes::concluir(std::move(menu));
    }
};

TELVIO_TESTE(QGuiApplication, TstMenuIndiceDownloads)
#include "tst_menuindicedownloads.moc"
