// The TV player whose "open" the host refuses, on the scripted host with the
// manual clock: the page still sets its view up (poll, reports, the ready
// wait), says what the desktop player says of a video that cannot be opened,
// and the remote leaves it; over a playing episode it takes over once its
// ready wait ends.
#include "support/ProgramaDeTestes.h"

#include "app/navegacao/Navegador.h"
#include "core/jellyfin/ApiCache.h"
#include "features/player/PlayerScreen.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "support/BancadaTvPlayer.h"

#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QPointer>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;

class TstTvPlayerAbertura : public QObject, public BancadaTvPlayer {
    Q_OBJECT

    // The next native view's "open" fails: views are numbered by one
    // counter, so the one after a view made and closed here.
    void recusarProximaAbertura()
    {
        const int agora = m_anfitriao->abrirVista();
        m_anfitriao->fecharVista(agora);
        m_anfitriao->falhar(agora + 1, QStringLiteral("open"),
                            PlatformError(QStringLiteral("open"), QStringLiteral("the player refused the media")));
    }

    // What the page says of the video it could not open, with the focus on
    // its "Voltar": that button, or null.
    QQuickItem* voltarDoErro(const TvPlayerScreenState* estado) const
    {
        QQuickItem* texto = itemPorNome(paginaDe(estado), QStringLiteral("mensagemErroTv"));
        QQuickItem* voltar = itemPorNome(paginaDe(estado), QStringLiteral("voltarErroTv"));
        if (!texto || !texto->isVisible() || texto->property("text").toString() != PlayerScreenState::mensagemFalha)
            return nullptr;
        if (!voltar || !voltar->isVisible() || !voltar->isEnabled() || janela()->activeFocusItem() != voltar)
            return nullptr;
        return voltar;
    }

    JfItem episodio(int indice) const
    {
        return JfItem::fromJson(m_jf->item(m_jf->itensDoTipo(QStringLiteral("Episode")).value(indice)));
    }

private slots:
    void initTestCase() { ouvirErrosRelatados(); }
    void init()
    {
        prepararBancada();
        janela()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(janela()));
    }
    void cleanup()
    {
        desmontarBancada();
        ApiCache::usarPasta({});
    }

    // A page opened for a film: the failure reaches the error report, the
    // set-up goes on (poll, start report), no spinner turns, and Back or OK
    // on "Voltar" leaves.
    void aberturaRecusada_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("voltar") << int(Qt::Key_Back);
        QTest::newRow("ok em Voltar") << int(Qt::Key_Return);
    }
    void aberturaRecusada()
    {
        QFETCH(int, tecla);
        recusarProximaAbertura();
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        QTRY_VERIFY(m_relogio->temAlarmeEm(TvPlayerScreenState::intervaloEstado));
        const int id = estado->exo()->canal().section(QLatin1Char('_'), -1).toInt();
        QTRY_COMPARE(m_errosRelatados.size(), 1);
        QVERIFY2(m_errosRelatados.first().contains(u"refused"), qPrintable(m_errosRelatados.first()));
        QTRY_COMPARE(relatos("/Sessions/Playing").size(), 1);
        ler(estado, id, leitura(0, false, true));
        QVERIFY(estado->pronto());
        QTRY_VERIFY(voltarDoErro(estado));
        QVERIFY(!itemPorNome(paginaDe(estado), QStringLiteral("carregandoTvPlayer"))->isVisible());
        // Behind the native view the ready page is black.
        QCOMPARE(itemPorNome(paginaDe(estado), QStringLiteral("fundoTvPlayer"))->property("color").value<QColor>(),
                 QColor(Qt::black));
        const QImage quadro = janela()->grabWindow();
        QCOMPARE(quadro.pixelColor(2, quadro.height() - 3), QColor(Qt::black));
        // The arrows go nowhere else; the focus stays on what the page shows.
        QTest::keyClick(janela(), Qt::Key_Up);
        QTest::keyClick(janela(), Qt::Key_Left);
        QVERIFY(voltarDoErro(estado));
        QVERIFY(!estado->overlayVisivel());
        QTest::keyClick(janela(), Qt::Key(tecla));
        QVERIFY(fechado(estado));
        QTRY_COMPARE(relatos("/Sessions/Playing/Stopped").size(), 1);
    }

    // The next episode's player whose "open" fails, over the playing one:
    // ready when its 20 s wait ends, it takes over from the old one and
    // says why it shows nothing; Back leaves it.
    void trocaComAberturaRecusada()
    {
        TvPlayerScreen t = tela();
        t.item = episodio(0);
        QPointer<TvPlayerScreenState> antigo = abrir(t);
        const int id = aberta(antigo);
        QVERIFY(id > 0);
        QTRY_VERIFY(antigo->segmentos()->temProximo());
        recusarProximaAbertura();
        antigo->tocarProximo();
        auto* novo = estadoDaTela<TvPlayerScreenState>(m_palco->navegador->topo());
        QVERIFY(novo && novo != antigo);
        QPointer<TvPlayerScreenState> guarda(novo);
        QTRY_VERIFY(m_relogio->temAlarmeEm(TvPlayerScreenState::esperaPronto));
        QVERIFY(!novo->pronto());
        m_relogio->avancar(TvPlayerScreenState::esperaPronto);
        QTRY_VERIFY(guarda && guarda->pronto());
        QTRY_VERIFY(antigo.isNull());
        QCOMPARE(quantas(id, QStringLiteral("pause")), 1);
        QTRY_VERIFY(voltarDoErro(guarda));
        QTest::keyClick(janela(), Qt::Key_Back);
        QVERIFY(fechado(guarda));
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerAbertura)
#include "tst_tvplayerabertura.moc"
