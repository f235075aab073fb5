// The TV player's switch to the next episode over the stand-in host's libmpv
// back-end: the credits countdown opens the next episode above the playing
// one, and the picture never goes away on the way.
#include "support/TvPlayerNoMpv.h"
#include "support/ProgramaDeTestes.h"

#include "app/navegacao/Navegador.h"
#include "core/Globais.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/AppSettings.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "fakes/MidiaGerada.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"
#include "support/BancadaPlayer.h"
#include "support/JanelaVideo.h"
#include "support/SessaoFalsa.h"

#include <QJsonArray>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using fakes::gerarVideo;

class TstTvPlayerProximoMpv : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;   // 12 s, red above and blue below

    // The poll runs on the manual clock: time moves until `condicao` holds.
    bool ate(const std::function<bool()>& condicao, int limiteMs = 30000)
    {
        return testes::ateNoRelogio(*m_relogio, condicao, limiteMs);
    }

    // The generated picture, away from where the pills and cards sit.
    bool mostraVideo() const
    {
        const QImage quadro = m_palco->janela->grabWindow();
        return ehVermelho(quadro.pixelColor(40, 30)) && ehAzul(quadro.pixelColor(40, 150));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("episodio"), {.segundos = 12});
        QVERIFY(!m_video.isEmpty());
    }

    void init()
    {
        QVERIFY(montar(m_dir, m_video));
        globais().ehTv = true;
        instalarAnfitriaoMpv({});
    }

    void cleanup()
    {
        m_palco.reset();
        anfitriaoTv::desinstalar();
        desmontar();
    }

    // The credits start 2 s in; with the credits preference on, 5 s later
    // the next episode opens. Every frame until it has taken over, and
    // after, shows a video: the old one until the new one is ready.
    void creditosLevamAoProximoSemIntervalo()
    {
        AppSettings::setAutoSkipCredits(true);
        const QJsonArray creditos{QJsonObject{{"Id", "creditos"}, {"Type", "Outro"}, {"StartTicks", 2 * 10000000LL},
                                              {"EndTicks", 12 * 10000000LL}}};
        m_jf->substituir(QStringLiteral("/MediaSegments/([^/]+)"), [creditos](const fakes::PedidoRecebido&, const QString&) {
            return fakes::RespostaJf::ok(QJsonObject{{"Items", creditos}, {"TotalRecordCount", 1}, {"StartIndex", 0}});
        });
        // The third episode of the first season and the first of the second, neither with a resume point.
        const QStringList episodios = m_jf->itensDoTipo(QStringLiteral("Episode"));
        m_jf->servirVideo(episodios.value(2), m_video);
        m_jf->servirVideo(episodios.value(3), m_video);
        TvPlayerScreen t;
        t.client = clienteDo(*m_jf);
        t.item = JfItem::fromJson(m_jf->item(episodios.value(2)));
        QPointer<TvPlayerScreenState> antigo = m_palco->abrir<TvPlayerScreenState>(t);
        QVERIFY(antigo);
        QVERIFY(ate([&] { return antigo->segmentos()->temProximo() && antigo->tocando() && mostraVideo(); }));
        QVERIFY(ate([&] { return !antigo || antigo->segmentos()->trocando(); }));
        QVERIFY(antigo);
        QPointer<TvPlayerScreenState> novo = estadoDaTela<TvPlayerScreenState>(m_palco->navegador->topo());
        QVERIFY(novo && novo != antigo);
        QCOMPARE(novo->argumentos().item.id, episodios.value(3));
        // The new player becomes ready only on a poll, which waits for the
        // clock: held still, the hand-over waits while the new view draws its
        // first picture, and what shows meanwhile is the old episode.
        QVERIFY(QTest::qWaitFor([&] { return !novo || (novo->exo() && novo->exo()->primeiroQuadro()); }, 30000));
        QVERIFY(antigo && novo && !novo->pronto());
        QVERIFY(QTest::qWaitFor([&] { return mostraVideo(); }, 5000));
        QVERIFY(antigo && novo && !novo->pronto());
        int semVideo = 0;
        QVERIFY(ate([&] {
            if (!mostraVideo())
                ++semVideo;
            return antigo.isNull() && novo && novo->pronto() && novo->estado().position > 300ms;
        }));
        QCOMPARE(semVideo, 0);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        QVERIFY(mostraVideo());
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerProximoMpv)
#include "tst_tvplayerproximompv.moc"
