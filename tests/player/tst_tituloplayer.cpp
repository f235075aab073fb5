// The title in the player's top bar, drawn in a real window over real libmpv
// with the network pictures' loader: the film's logo, or its name when the
// server has no logo to give or gives bytes that are no picture.
#include "support/ProgramaDeTestes.h"

#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "core/async/SemEsperar.h"
#include "features/player/PlayerScreen.h"
#include "fakes/JellyfinFalso.h"
#include "support/BancadaPlayer.h"
#include "support/Capturas.h"
#include "support/JanelaVideo.h"
#include "fakes/MidiaGerada.h"
#include "support/SessaoFalsa.h"
#include "support/ItemPorNome.h"

#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using Logos = fakes::JellyfinFalso::Logos;
using fakes::gerarVideo;

class TstTituloPlayer : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;
    CacheImagens m_memoria;

    QQuickWindow* janela() const { return m_palco->janela.get(); }

    QQuickItem* item(PlayerScreenState* estado, const char* nome) const
    {
        return testes::itemPorNome(qobject_cast<QQuickItem*>(estado->parent()), QString::fromLatin1(nome));
    }
    bool visivel(PlayerScreenState* estado, const char* nome) const
    {
        QQuickItem* i = item(estado, nome);
        return i && i->isVisible();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("titulo"), {.segundos = 4});
        QVERIFY(!m_video.isEmpty());
        PlayerScreenState::definirAjusteMotor([](MotorMpv& motor) { semSom(motor); });
    }

    void init()
    {
        QVERIFY(montar(m_dir, m_video, QSize(1280, 720)));
        m_memoria.esvaziar();
        // A disk cache of the test's own: a logo one case fails must not come from another's.
        m_palco->engine.addImageProvider(
            QString::fromLatin1(ProvedorImagensRede::nome),
            new ProvedorImagensRede(m_dir.filePath(QStringLiteral("imagens-%1").arg(QTest::currentDataTag())), m_memoria));
    }

    void cleanup() { desmontar(); }

    void logoOuNome_data()
    {
        QTest::addColumn<Logos>("logos");
        QTest::newRow("logo") << Logos::desenhados;
        QTest::newRow("404") << Logos::naoEncontrados;
        QTest::newRow("ilegivel") << Logos::ilegiveis;
    }
    void logoOuNome()
    {
        QFETCH(Logos, logos);
        m_jf->logos = logos;
        const bool falha = logos != Logos::desenhados;
        PlayerScreen p;
        p.client = clienteDo(*m_jf);
        p.item = JfItem::fromJson(m_jf->item(m_id));
        p.posicaoInicial = std::chrono::microseconds(0);
        PlayerScreenState* estado = m_palco->abrir<PlayerScreenState>(p);
        QVERIFY(estado);
        QQuickItem* logo = item(estado, "logoTitulo");
        QVERIFY(logo);
        // Image.status as QML has it: Ready 1, Error 3.
        QTRY_COMPARE_WITH_TIMEOUT(logo->property("status").toInt(), falha ? 3 : 1, 10000);
        QTRY_COMPARE(visivel(estado, "nomeTitulo"), falha);
        QVERIFY(!m_jf->servidor().pedidosPara(QStringLiteral("/Items/") + m_id + QStringLiteral("/Images/Logo")).isEmpty());
        // Settled: the name does not come and go over the next frames.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!janela()->grabWindow().isNull());
            QCoreApplication::processEvents();
            QCOMPARE(visivel(estado, "nomeTitulo"), falha);
        }
        QQuickItem* nome = item(estado, "nomeTitulo");
        QCOMPARE(nome->property("text").toString(), QStringLiteral("A Travessia"));
        if (falha) {
            QVERIFY(nome->width() > 0);
        } else {
            QTRY_COMPARE(logo->property("opacity").toReal(), 1.0);
            QVERIFY(logo->isVisible());
        }
        QVERIFY(salvarCaptura(*janela(), QStringLiteral("player_title_%1.png").arg(QTest::currentDataTag())));
    }
};

TELVIO_TESTE(QGuiApplication, TstTituloPlayer)
#include "tst_tituloplayer.moc"
