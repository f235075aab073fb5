// What the TV player's converted stream carries, on the TV host's scripted
// back-end with the fake server's catalogue (A Travessia: Portuguese, English
// and Spanish audio; a forced and a full Portuguese subtitle, an English and
// a Japanese one): the audio and the burnt-in subtitle the address names for
// a chosen quality and for the fall-back, what the menus and the audio pill
// then show, and a pick by the remote that opens the stream again where it was.
#include "support/ProgramaDeTestes.h"

#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "platform/tvhost/ConfiguracaoAnfitriao.h"
#include "support/BancadaTvPlayer.h"
#include "support/Continua.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"

#include <QJsonArray>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QUrlQuery>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using Menu = MenusTvPlayer::Menu;

class TstTvPlayerConversao : public QObject, public BancadaTvPlayer {
    Q_OBJECT


    // The drawn row of the open menu that carries the check mark.
    QString marcadaNaTela(const TvPlayerScreenState* estado) const
    {
        QQuickItem* menu = achar(estado, "menuLateralTv");
        if (!menu || !menu->isVisible())
            return QStringLiteral("(no menu)");
        const QList<QQuickItem*> linhas = itensQue(menu, [](QQuickItem* i) { return i->objectName() == QLatin1String("linhaMenu"); });
        QStringList marcadas;
        for (QQuickItem* linha : linhas) {
            QQuickItem* marca = itemPorNome(linha, QStringLiteral("marcaLinha"));
            if (marca && marca->isVisible())
                marcadas << itemPorNome(linha, QStringLiteral("rotuloLinha"))->property("text").toString();
        }
        return marcadas.join(QLatin1Char('|'));
    }

    // From the video, Up: the overlay with the focus on play. Shown already,
    // Back first hides it and gives the video the focus.
    void mostrarControles()
    {
        if (focado() != QLatin1String("focoTela")) {
            teclaRemota(*janela(), Qt::Key_Back);
            QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
        }
        teclaRemota(*janela(), Qt::Key_Up);
        QTRY_COMPARE(focado(), QStringLiteral("playTv"));
    }
    // The menu of the control `controle` opened by keys from the video.
    void abrirMenu(TvPlayerScreenState* estado, const QString& controle, Menu menu)
    {
        mostrarControles();
        irPara(controle);
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), menu);
        QTRY_VERIFY(achar(estado, "menuLateralTv") && achar(estado, "menuLateralTv")->isVisible());
    }
    // Down until the drawn row under the cursor reads `rotulo`, then OK.
    void escolher(TvPlayerScreenState* estado, const QString& rotulo)
    {
        for (int i = 0; i < 8; ++i) {
            const QVariantList opcoes = estado->menus()->opcoesMenuQml();
            if (opcoes.value(estado->menus()->cursorMenu()).toMap().value("label").toString() == rotulo)
                break;
            teclaRemota(*janela(), Qt::Key_Down);
        }
        QCOMPARE(estado->menus()->opcoesMenuQml().value(estado->menus()->cursorMenu()).toMap().value("label").toString(), rotulo);
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Nenhum);
    }

    // The audio and burnt-in subtitle the last "open" of `id` asks the server
    // for: "a<index> s<index>", "-" for none; "direct" for the file itself.
    QString pedidoDe(int id) const
    {
        const QString url = argumentosDe(id, QStringLiteral("open")).value_or(QVariant()).toMap().value("url").toString();
        if (!url.contains(QLatin1String("/main.m3u8?")))
            return QStringLiteral("direct");
        const QUrlQuery q{QUrl(url)};
        const QString audio = q.hasQueryItem("AudioStreamIndex") ? q.queryItemValue("AudioStreamIndex") : QStringLiteral("-");
        QString legenda = QStringLiteral("-");
        if (q.hasQueryItem("SubtitleStreamIndex"))
            legenda = q.queryItemValue("SubtitleStreamIndex")
                      + (q.queryItemValue("SubtitleMethod") == QLatin1String("Encode") ? QString() : QStringLiteral("?"));
        return QStringLiteral("a%1 s%2").arg(audio, legenda);
    }

    // The subtitle streams of the film's 1080p version as image subtitles.
    void legendasDeImagem()
    {
        QJsonObject dto = m_jf->item(m_id);
        QJsonArray fontes = dto.value("MediaSources").toArray();
        QJsonObject fonte = fontes.at(0).toObject();
        QJsonArray fluxos;
        for (const QJsonValue& v : fonte.value("MediaStreams").toArray()) {
            QJsonObject f = v.toObject();
            if (f.value("Type").toString() == QLatin1String("Subtitle")) {
                f.insert("Codec", "PGSSUB");
                f.insert("IsTextSubtitleStream", false);
                f.insert("SupportsExternalStream", false);
            }
            fluxos.append(f);
        }
        fonte.insert("MediaStreams", fluxos);
        fontes.replace(0, fonte);
        m_jf->mesclarNoItem(m_id, QJsonObject{{"MediaSources", fontes}});
    }

    void palcoDeTv(const ConfiguracaoAnfitriao& aparelho = {})
    {
        montar(aparelho);
        m_palco = std::make_unique<Palco>(QSize(1280, 720));
        janela()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(janela()));
    }

private slots:
    void initTestCase() { ouvirErrosRelatados(); }
    void init() { prepararBancada(); }
    void cleanup() { desmontarBancada(); }

    // Each way a stream comes converted, with each remembered language: the
    // address, then the audio pill and each menu's check mark as drawn.
    void oQueAConversaoLeva_data()
    {
        QTest::addColumn<QString>("caminho");   // a quality, or "decod": the device refuses the file
        QTest::addColumn<QString>("audioPref");
        QTest::addColumn<QString>("legendaPref");
        QTest::addColumn<bool>("imagem");
        QTest::addColumn<QString>("pedido");
        QTest::addColumn<QString>("pilula");
        QTest::addColumn<QString>("legendaMarcada");

        QTest::newRow("720p, nothing remembered: the default audio and its forced subtitle")
            << "720" << "" << "" << false << "a1 s4" << "Áudio: Português" << "Português • Forçada";
        QTest::newRow("1080p, English remembered: no forced subtitle in it")
            << "1080" << "eng" << "" << false << "a2 s-" << "Áudio: Inglês" << "Desligada";
        QTest::newRow("480p, Portuguese subtitles remembered: the full one")
            << "480" << "" << "por" << false << "a1 s5" << "Áudio: Português" << "Português";
        QTest::newRow("forced only remembered")
            << "720" << "eng" << "por-forced" << false << "a2 s4" << "Áudio: Inglês" << "Português • Forçada";
        QTest::newRow("subtitles off remembered")
            << "720" << "" << "off" << false << "a1 s-" << "Áudio: Português" << "Desligada";
        QTest::newRow("an image subtitle is burnt in as a text one")
            << "720" << "spa" << "eng" << true << "a3 s6" << "Áudio: Espanhol" << "Inglês • CC";
        QTest::newRow("the fall-back carries the remembered audio")
            << "decod" << "spa" << "" << false << "a3 s-" << "Áudio: Espanhol" << "Desligada";
        QTest::newRow("the fall-back burns the remembered subtitle in")
            << "decod" << "" << "jpn" << true << "a1 s7" << "Áudio: Português" << "Japonês";
    }
    void oQueAConversaoLeva()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, audioPref);
        QFETCH(QString, legendaPref);
        QFETCH(bool, imagem);
        QFETCH(QString, pedido);
        QFETCH(QString, pilula);
        QFETCH(QString, legendaMarcada);

        ConfiguracaoAnfitriao aparelho;
        if (caminho == QLatin1String("decod"))
            QCOMPARE(aparelho.lerFalhas(QStringLiteral("decod")), QStringList{});
        else
            AppSettings::setVideoQuality(caminho);
        palcoDeTv(aparelho);
        if (imagem)
            legendasDeImagem();
        if (!audioPref.isEmpty() || !legendaPref.isEmpty())
            LangPrefs::setGlobal(LangPref{audioPref.isEmpty() ? std::nullopt : std::optional<QString>(audioPref),
                                          legendaPref.isEmpty() ? std::nullopt : std::optional<QString>(legendaPref)});
        // The host lists the converted stream's one audio track and no subtitle.
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        m_anfitriao->responder(id, QStringLiteral("tracks"), QVariantMap{{"audio", QVariantList{faixa(1, QVariant(), false, true)}}});
        QTRY_COMPARE(pedidoDe(id), pedido);
        ler(estado, id, leitura(20000, true));

        QTRY_COMPARE(achar(estado, "audioTv")->property("label").toString(), pilula);
        abrirMenu(estado, QStringLiteral("legendasTv"), Menu::Legendas);
        QTRY_COMPARE(marcadaNaTela(estado), legendaMarcada);
        teclaRemota(*janela(), Qt::Key_Back);
        QTRY_COMPARE(focado(), QStringLiteral("legendasTv"));
        QCOMPARE(marcadaNaTela(estado), QStringLiteral("(no menu)"));
        // The host's own tracks never replace the source's.
        m_relogio->avancar(5s);
        TELVIO_CONTINUA_IGUAL(achar(estado, "audioTv")->property("label").toString(), pilula);
        QVERIFY2(m_errosRelatados.isEmpty(), qPrintable(m_errosRelatados.join('\n')));
    }

    // Converted at 720p and playing at 3:20: another audio by the remote
    // opens the conversion again there with it (and without the forced
    // Portuguese subtitle that came with the Portuguese audio); a subtitle
    // burns in, and off
    // takes it out, each where the video is; the same pick again opens
    // nothing; the choices are remembered as on the file.
    void escolhasReabremNoLugar()
    {
        AppSettings::setVideoQuality(QStringLiteral("720"));
        palcoDeTv();
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        QTRY_COMPARE(pedidoDe(id), QStringLiteral("a1 s4"));
        ler(estado, id, leitura(200000, true));

        const auto escolherEm = [&](const QString& controle, Menu menu, const QString& rotulo) {
            abrirMenu(estado, controle, menu);
            escolher(estado, rotulo);
            QTRY_COMPARE(focado(), controle);
        };

        int aberturas = quantas(id, QStringLiteral("open"));
        escolherEm(QStringLiteral("audioTv"), Menu::Audio, QStringLiteral("Inglês"));
        QTRY_COMPARE(quantas(id, QStringLiteral("open")), aberturas + 1);
        // The forced subtitle went with the Portuguese audio, as on the file.
        QCOMPARE(pedidoDe(id), QStringLiteral("a2 s-"));
        QCOMPARE(argumentosDe(id, QStringLiteral("open"))->toMap().value("startMs").toLongLong(), 200000);
        QCOMPARE(quantas(id, QStringLiteral("setAudio")), 0);
        QTRY_COMPARE(achar(estado, "audioTv")->property("label").toString(), QStringLiteral("Áudio: Inglês"));
        QCOMPARE(LangPrefs::forItem(m_id).value_or(LangPref{}).audio, std::optional<QString>(QStringLiteral("eng")));

        ler(estado, id, leitura(210000, true));
        aberturas = quantas(id, QStringLiteral("open"));
        escolherEm(QStringLiteral("legendasTv"), Menu::Legendas, QStringLiteral("Japonês"));
        QTRY_COMPARE(quantas(id, QStringLiteral("open")), aberturas + 1);
        QCOMPARE(pedidoDe(id), QStringLiteral("a2 s7"));
        QCOMPARE(argumentosDe(id, QStringLiteral("open"))->toMap().value("startMs").toLongLong(), 210000);

        ler(estado, id, leitura(220000, true));
        aberturas = quantas(id, QStringLiteral("open"));
        escolherEm(QStringLiteral("legendasTv"), Menu::Legendas, QStringLiteral("Desligada"));
        QTRY_COMPARE(quantas(id, QStringLiteral("open")), aberturas + 1);
        QCOMPARE(pedidoDe(id), QStringLiteral("a2 s-"));
        QCOMPARE(argumentosDe(id, QStringLiteral("open"))->toMap().value("startMs").toLongLong(), 220000);
        QCOMPARE(quantas(id, QStringLiteral("setSubtitle")), 0);
        QCOMPARE(LangPrefs::forItem(m_id).value_or(LangPref{}).sub, std::optional<QString>(QStringLiteral("off")));
        abrirMenu(estado, QStringLiteral("legendasTv"), Menu::Legendas);
        QTRY_COMPARE(marcadaNaTela(estado), QStringLiteral("Desligada"));
        teclaRemota(*janela(), Qt::Key_Back);
        QTRY_COMPARE(focado(), QStringLiteral("legendasTv"));

        aberturas = quantas(id, QStringLiteral("open"));
        escolherEm(QStringLiteral("audioTv"), Menu::Audio, QStringLiteral("Inglês"));
        m_relogio->avancar(1s);
        TELVIO_CONTINUA_IGUAL(quantas(id, QStringLiteral("open")), aberturas);
        QVERIFY2(m_errosRelatados.isEmpty(), qPrintable(m_errosRelatados.join('\n')));
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerConversao)
#include "tst_tvplayerconversao.moc"
