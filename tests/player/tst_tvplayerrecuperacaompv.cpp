// The TV player's recovery over the stand-in host's libmpv back-end with its
// faults switched on: the film really ends up showing its picture.
#include "support/TvPlayerNoMpv.h"
#include "support/ProgramaDeTestes.h"

#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/settings/AppSettings.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "fakes/MidiaGerada.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/ConfiguracaoAnfitriao.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"
#include "support/BancadaPlayer.h"
#include "support/JanelaVideo.h"
#include "support/SessaoFalsa.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using fakes::gerarVideo;

class TstTvPlayerRecuperacaoMpv : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;   // 30 s, red above and blue below
    QString m_hls;     // the same, as the server's conversion delivers it

    TvPlayerScreenState* abrirFilme()
    {
        TvPlayerScreen t;
        t.client = clienteDo(*m_jf);
        t.item.id = m_id;
        t.item.name = QStringLiteral("A Travessia");
        t.item.type = QStringLiteral("Movie");
        return m_palco->abrir<TvPlayerScreenState>(t);
    }

    // The poll and the watchdog run on the manual clock: time moves until
    // `condicao` holds.
    bool ate(const std::function<bool()>& condicao, int limiteMs = 40000)
    {
        return testes::ateNoRelogio(*m_relogio, condicao, limiteMs);
    }

    static bool tocou(TvPlayerScreenState* estado) { return testes::tocouNoMpv(estado); }

    bool mostraOFilme() const
    {
        return QTest::qWaitFor(
            [&] {
                const QImage quadro = m_palco->janela->grabWindow();
                return ehVermelho(quadro.pixelColor(160, 40)) && ehAzul(quadro.pixelColor(160, 140));
            },
            5000);
    }

    void montarCom(const QString& falhas)
    {
        QVERIFY(montar(m_dir, m_video));
        m_jf->servirHls(m_id, m_hls);
        globais().ehTv = true;
        ConfiguracaoAnfitriao aparelho;
        QCOMPARE(aparelho.lerFalhas(falhas), QStringList{});
        instalarAnfitriaoMpv(aparelho);
        HostAvisos::instancia().limpar();
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("filme"), {.segundos = 30});
        QVERIFY(!m_video.isEmpty());
        m_hls = fakes::gerarHls(m_video, m_dir.path(), QStringLiteral("convertido"));
        QVERIFY(!m_hls.isEmpty());
    }

    void cleanup()
    {
        m_palco.reset();
        anfitriaoTv::desinstalar();
        desmontar();
    }

    // "auto" shows nothing on this device: the player moves to "textura",
    // where the film shows, and keeps the choice.
    void semImagemEmAutoTerminaEmTextura()
    {
        montarCom(QStringLiteral("sem-imagem:auto"));
        TvPlayerScreenState* estado = abrirFilme();
        QVERIFY(estado);
        QVERIFY(ate([&] { return estado->modo() == QStringLiteral("textura") && tocou(estado); }));
        QVERIFY(mostraOFilme());
        QCOMPARE(AppSettings::videoRender(), QStringLiteral("textura"));
    }

    // The decoder refuses the file as the server has it: the server's HLS plays.
    void decodificadorRecusaTocaOHls()
    {
        montarCom(QStringLiteral("decod"));
        TvPlayerScreenState* estado = abrirFilme();
        QVERIFY(estado);
        QVERIFY(ate([&] { return estado->recuperacao()->convertido() && tocou(estado); }));
        QCOMPARE(estado->descricaoStream(), QStringLiteral("Transcode 1080p (formato sem suporte aqui)"));
        QVERIFY(estado->url()->contains(QLatin1String("/main.m3u8?")));
        QVERIFY(mostraOFilme());
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerRecuperacaoMpv)
#include "tst_tvplayerrecuperacaompv.moc"
