// The TV player page in the TV presentation over the stand-in host's libmpv
// back-end: films from the fake server and downloaded files really play,
// two players at once, the server's stop, no pointer, and closing at any
// moment.
#include "support/TvPlayerNoMpv.h"
#include "support/ProgramaDeTestes.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegador.h"
#include "core/Globais.h"
#include "core/jellyfin/JellyfinClient.h"
#include "motor/NucleoMpv.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "fakes/MidiaGerada.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/SemPonteiroTv.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"
#include "support/BancadaPlayer.h"
#include "support/Capturas.h"
#include "support/JanelaVideo.h"
#include "support/SessaoFalsa.h"

#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using fakes::VideoDeTeste;
using fakes::gerarVideo;

class TstTvPlayerTela : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;   // 30 s, red above and blue below

    TvPlayerScreen doServidor() const
    {
        TvPlayerScreen t;
        t.client = clienteDo(*m_jf);
        t.item.id = m_id;
        t.item.name = QStringLiteral("A Travessia");
        t.item.type = QStringLiteral("Movie");
        return t;
    }

    TvPlayerScreenState* abrir(const TvPlayerScreen& t) { return m_palco->abrir<TvPlayerScreenState>(t); }

    QList<QJsonObject> relatos(const char* caminho) const { return m_jf->relatos(QString::fromLatin1(caminho)); }

    // The poll runs on the manual clock: time moves until `condicao` holds.
    bool ate(const std::function<bool()>& condicao, int limiteMs = 20000)
    {
        return testes::ateNoRelogio(*m_relogio, condicao, limiteMs);
    }

    static bool tocou(TvPlayerScreenState* estado) { return testes::tocouNoMpv(estado); }

private slots:
    void initTestCase()
    {
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("filme"), {.segundos = 30});
        QVERIFY(!m_video.isEmpty());
    }

    void init()
    {
        QVERIFY(montar(m_dir, m_video));
        globais().ehTv = true;
        instalarAnfitriaoMpv({});
        HostAvisos::instancia().limpar();
        m_jf->socket();
    }

    void cleanup()
    {
        m_palco.reset();
        anfitriaoTv::desinstalar();
        desmontar();
    }

    // A film of the server: its first frame, the red-above-blue picture,
    // and the reports on the server.
    void filmeTocaERelata()
    {
        TvPlayerScreenState* estado = abrir(doServidor());
        QVERIFY(estado);
        QVERIFY(ate([&] { return tocou(estado); }));
        QTRY_VERIFY_WITH_TIMEOUT(ehVermelho(m_palco->janela->grabWindow().pixelColor(160, 40)), 5000);
        QVERIFY(ehAzul(m_palco->janela->grabWindow().pixelColor(160, 140)));
        QVERIFY(salvarCaptura(*m_palco->janela, QStringLiteral("player_tv_tocando.png")));
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing").size(), 1, 5000);
        const qsizetype antes = relatos("/Sessions/Playing/Progress").size();
        m_relogio->avancar(TvPlayerScreenState::intervaloProgresso);
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Progress").size(), antes + 1, 5000);
        QVERIFY(relatos("/Sessions/Playing/Progress").last().value("PositionTicks").toInteger() > 3000000);
        QCOMPARE(relatos("/Sessions/Playing/Progress").last().value("IsPaused").toBool(), false);
        QVERIFY(m_palco->navegador->voltar());
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Stopped").size(), 1, 5000);
    }

    // A download plays from its path, a space in it, with no server at all.
    void downloadTocaOffline()
    {
        const QString pasta = m_dir.filePath(QStringLiteral("meus downloads"));
        QDir().mkpath(pasta);
        const QString caminho = pasta + QStringLiteral("/A Travessia (2024).mkv");
        if (!QFile::exists(caminho))
            QVERIFY(QFile::copy(m_video, caminho));
        TvPlayerScreen t;
        t.client = std::make_shared<JellyfinClient>(MediaSession{});
        t.item.id = QStringLiteral("baixado-1");
        t.item.name = QStringLiteral("A Travessia");
        t.item.type = QStringLiteral("Movie");
        t.filePath = caminho;
        TvPlayerScreenState* estado = abrir(t);
        QVERIFY(estado);
        QVERIFY(ate([&] { return tocou(estado); }));
        QCOMPARE(estado->descricaoStream(), QStringLiteral("Arquivo baixado (offline)"));
        QCOMPARE(estado->remoto(), nullptr);
        QVERIFY(!HostAvisos::instancia().texto().startsWith(RecuperacaoTvPlayer::prefixoErro));
    }

    // A second player opens over the first, both with a picture of their
    // own; the one on top is see-through until its picture comes.
    void duasVistas()
    {
        TvPlayerScreenState* primeiro = abrir(doServidor());
        QVERIFY(primeiro);
        QVERIFY(ate([&] { return tocou(primeiro); }));
        int prontos = 0;
        TvPlayerScreen t = doServidor();
        t.aoPronto = [&prontos] { ++prontos; };
        TvPlayerScreenState* segundo = abrir(t);
        QVERIFY(segundo);
        QVERIFY(!segundo->pronto());
        QVERIFY(ate([&] { return tocou(segundo) && segundo->pronto(); }));
        QCOMPARE(prontos, 1);
        QVERIFY(tocou(primeiro));
        QVERIFY(primeiro->exo()->canal() != segundo->exo()->canal());
        QCOMPARE(m_palco->navegador->profundidade(), 3);
    }

    // The server's stop over the socket closes the playing page.
    void paradaPeloSocketFecha()
    {
        QPointer<TvPlayerScreenState> estado = abrir(doServidor());
        QVERIFY(estado);
        QVERIFY(ate([&] { return tocou(estado); }));
        QTRY_COMPARE_WITH_TIMEOUT(m_jf->socket().conexoesAbertas(), 1, 10000);
        m_jf->socket().stop();
        QTRY_VERIFY_WITH_TIMEOUT(estado.isNull(), 5000);
        QCOMPARE(m_palco->navegador->profundidade(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Stopped").size(), 1, 5000);
    }

    // The TV's host hides the pointer and its moves reach no control.
    void semPonteiroNemPassagem()
    {
        esconderPonteiroTv();
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
        QQmlComponent componente(&m_palco->engine);
        componente.setData("import QtQuick\nRectangle { width: 320; height: 180; property bool passou: area.hovered;"
                           " HoverHandler { id: area } }",
                           QUrl());
        std::unique_ptr<QQuickItem> alvo(qobject_cast<QQuickItem*>(componente.create()));
        QVERIFY(alvo);
        alvo->setParentItem(m_palco->janela->contentItem());
        for (const QPoint p : {QPoint(10, 10), QPoint(160, 90), QPoint(300, 170)})
            QTest::mouseMove(m_palco->janela.get(), p);
        esperarQuadros(*m_palco->janela);
        QVERIFY(!alvo->property("passou").toBool());
    }

    // Closing while the stream loads and while it plays leaves libmpv and
    // the host clean: no late call reaches a view that is gone.
    void fecharCarregandoETocando_data()
    {
        QTest::addColumn<bool>("tocando");
        QTest::newRow("carregando") << false;
        QTest::newRow("tocando") << true;
    }
    void fecharCarregandoETocando()
    {
        QFETCH(bool, tocando);
        QPointer<TvPlayerScreenState> estado = abrir(doServidor());
        QVERIFY(estado);
        if (tocando)
            QVERIFY(ate([&] { return tocou(estado); }));
        else
            QTRY_VERIFY_WITH_TIMEOUT(estado->exo(), 5000);
        QVERIFY(m_palco->navegador->voltar());
        QTRY_VERIFY_WITH_TIMEOUT(estado.isNull(), 5000);
        m_relogio->avancar(TvPlayerScreenState::intervaloProgresso);
        QVERIFY(aguardarEncerramentosMpv(std::chrono::seconds(20)));
        QTRY_COMPARE_WITH_TIMEOUT(relatos("/Sessions/Playing/Stopped").size(), 1, 5000);
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerTela)
#include "tst_tvplayertela.moc"
