// The TV player's converted stream over the stand-in host's libmpv back-end
// and the fake server's faithful conversion: the film holds Portuguese,
// English and Spanish audio and a forced Portuguese, a Portuguese, an English
// and a Japanese subtitle, as the catalogue lists them; what libmpv ends up
// playing is the one audio stream the user's language asks for, and the
// subtitle chosen shows in the picture, or none does.
#include "support/TvPlayerNoMpv.h"
#include "support/ProgramaDeTestes.h"

#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "fakes/MidiaGerada.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/ConfiguracaoAnfitriao.h"
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"
#include "support/BancadaPlayer.h"
#include "support/Concluir.h"
#include "support/JanelaVideo.h"
#include "support/SessaoFalsa.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using Menu = MenusTvPlayer::Menu;

class TstTvPlayerConversaoMpv : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;   // 30 s, red above and blue below, the catalogue's streams

    bool ate(const std::function<bool()>& condicao, int limiteMs = 60000)
    {
        return testes::ateNoRelogio(*m_relogio, condicao, limiteMs);
    }

    // Light pixels in the lower part of the picture, where the blue is and a
    // burnt-in subtitle is drawn.
    int claros() const
    {
        const QImage quadro = m_palco->janela->grabWindow();
        int n = 0;
        for (int y = quadro.height() * 3 / 5; y < quadro.height(); ++y) {
            for (int x = 0; x < quadro.width(); ++x) {
                const QColor c = quadro.pixelColor(x, y);
                n += c.red() > 180 && c.green() > 180 && c.blue() > 180;
            }
        }
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        fakes::VideoDeTeste v;
        v.segundos = 30;
        v.legenda = QStringLiteral("LEGENDA LEGENDA");
        v.audios = {{QStringLiteral("por")}, {QStringLiteral("eng")}, {QStringLiteral("spa")}};
        v.legendas = {{QStringLiteral("por"), {}, 1, true}, {QStringLiteral("por")}, {QStringLiteral("eng")},
                      {QStringLiteral("jpn")}};
        m_video = fakes::gerarVideo(m_dir.path(), QStringLiteral("filme"), v);
        QVERIFY(!m_video.isEmpty());
    }

    void cleanup()
    {
        m_palco.reset();
        anfitriaoTv::desinstalar();
        desmontar();
    }

    void oQueToca_data()
    {
        QTest::addColumn<QString>("caminho");   // a quality, or "decod": the device refuses the file
        QTest::addColumn<QString>("audioPref");
        QTest::addColumn<QString>("legendaPref");
        QTest::addColumn<int>("audio");         // the stream the server encoded
        QTest::addColumn<int>("legenda");       // burnt in; -1 none

        QTest::newRow("720p, English remembered, no subtitle") << "720" << "eng" << "" << 2 << -1;
        QTest::newRow("720p, Portuguese subtitles burnt in") << "720" << "" << "por" << 1 << 5;
        QTest::newRow("480p, forced only, over English audio") << "480" << "eng" << "por-forced" << 2 << 4;
        QTest::newRow("the fall-back, Spanish remembered, subtitles off") << "decod" << "spa" << "off" << 3 << -1;
    }
    void oQueToca()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, audioPref);
        QFETCH(QString, legendaPref);
        QFETCH(int, audio);
        QFETCH(int, legenda);

        QVERIFY(montar(m_dir, m_video));
        m_jf->pastaConversoes = m_dir.filePath(QStringLiteral("conversoes"));
        globais().ehTv = true;
        ConfiguracaoAnfitriao aparelho;
        if (caminho == QLatin1String("decod"))
            QCOMPARE(aparelho.lerFalhas(QStringLiteral("decod")), QStringList{});
        else
            AppSettings::setVideoQuality(caminho);
        instalarAnfitriaoMpv(aparelho);
        HostAvisos::instancia().limpar();
        LangPrefs::setGlobal(LangPref{audioPref.isEmpty() ? std::nullopt : std::optional<QString>(audioPref),
                                      legendaPref.isEmpty() ? std::nullopt : std::optional<QString>(legendaPref)});

        TvPlayerScreen t;
        t.client = clienteDo(*m_jf);
        t.item.id = m_id;
        t.item.name = QStringLiteral("A Travessia");
        t.item.type = QStringLiteral("Movie");
        TvPlayerScreenState* estado = m_palco->abrir<TvPlayerScreenState>(t);
        QVERIFY(estado);
        QVERIFY(ate([&] { return !m_jf->conversoes().isEmpty() && testes::tocouNoMpv(estado); }));
        // libmpv may read the playlist more than once; every read asks for the same.
        for (const fakes::JellyfinFalso::ConversaoFalsa& c : m_jf->conversoes()) {
            QCOMPARE(c.audio, std::optional<int>(audio));
            QCOMPARE(c.legenda, legenda < 0 ? std::nullopt : std::optional<int>(legenda));
        }

        // What libmpv plays: the one audio track the server encoded, and no
        // subtitle track. (The segments of the fake's HLS carry no language
        // tag, so libmpv cannot name it: the stream index above says which.)
        const ExoTracks faixas = concluir(estado->exo()->tracks());
        QCOMPARE(faixas.audio.size(), 1);
        QCOMPARE(faixas.subtitle.size(), 0);
        // The picture: the film, and the subtitle in it only when one was burnt in.
        QTRY_VERIFY_WITH_TIMEOUT(ehVermelho(m_palco->janela->grabWindow().pixelColor(160, 30)), 5000);
        if (legenda >= 0)
            QTRY_VERIFY_WITH_TIMEOUT(claros() > 20, 5000);
        else
            QCOMPARE(claros(), 0);
        // The menus say what plays.
        QCOMPARE(estado->audioSelecionado(), std::optional<int>(audio));
        QCOMPARE(estado->legendaSelecionada(), legenda);
    }

    // The burnt-in subtitle switched off by the remote: the conversion opens
    // again without it where the video was, and the picture loses it.
    void legendaDesligadaReabreNoLugar()
    {
        QVERIFY(montar(m_dir, m_video));
        m_jf->pastaConversoes = m_dir.filePath(QStringLiteral("conversoes"));
        globais().ehTv = true;
        AppSettings::setVideoQuality(QStringLiteral("720"));
        instalarAnfitriaoMpv({});
        LangPrefs::setGlobal(LangPref{std::nullopt, QStringLiteral("por")});
        TvPlayerScreen t;
        t.client = clienteDo(*m_jf);
        t.item.id = m_id;
        t.item.name = QStringLiteral("A Travessia");
        t.item.type = QStringLiteral("Movie");
        TvPlayerScreenState* estado = m_palco->abrir<TvPlayerScreenState>(t);
        QVERIFY(estado);
        QVERIFY(ate([&] { return testes::tocouNoMpv(estado) && estado->estado().position > 2s; }));
        QTRY_VERIFY_WITH_TIMEOUT(claros() > 20, 5000);
        const qsizetype conversoes = m_jf->conversoes().size();

        estado->menus()->abrirMenu(Menu::Legendas, nullptr);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Legendas);
        for (int i = 0; i < 8 && estado->menus()->cursorMenu() != 0; ++i)
            QTest::keyClick(m_palco->janela.get(), Qt::Key_Up);
        QCOMPARE(estado->menus()->cursorMenu(), 0);
        const auto antes = estado->estado().position;
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Nenhum);
        QVERIFY(ate([&] { return m_jf->conversoes().size() > conversoes; }));
        QCOMPARE(m_jf->conversoes().last().legenda, std::nullopt);
        QCOMPARE(m_jf->conversoes().last().audio, std::optional<int>(1));
        QVERIFY(ate([&] { return testes::tocouNoMpv(estado) && estado->estado().position > antes; }));
        // There, not from the start nor the opening's resume point.
        QVERIFY(estado->estado().position < antes + 15s);
        // On the player's own clock, so the overlay the menu's keys showed
        // goes as it would, and as long as a loaded machine needs for the
        // reopened stream's first pictures.
        QVERIFY(ate([&] { return claros() == 0; }));
        QCOMPARE(estado->legendaSelecionada(), -1);
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerConversaoMpv)
#include "tst_tvplayerconversaompv.moc"
