// The TV player after a fault, as a user with the remote meets it, on the TV
// host's scripted back-end in a 1280 × 720 window: a conversion that outlives
// the view, the speed a new view keeps, the network reopens at the user's
// place with the spinner and the time line, the tracks that come late, a
// track switch the host refuses, a downloaded file the device cannot play,
// and the statistics beside the title and of the stream that plays.
#include "support/ProgramaDeTestes.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegador.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "platform/tvhost/ConfiguracaoAnfitriao.h"
#include "support/BancadaTvPlayer.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"
#include "support/Concluir.h"

#include <QPointer>
#include <QQuickItem>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using Menu = MenusTvPlayer::Menu;

namespace {

constexpr qint64 kInicioReaberturaMs = 90000;
const QString kFalhaDecod = QStringLiteral("ERROR_CODE_DECODER_INIT_FAILED: decoder failure simulated by the host");
const QString kFalhaRede = QStringLiteral("ERROR_CODE_IO_NETWORK_CONNECTION_FAILED: connection lost (simulated by the host)");
const QString kFalhaAudio = QStringLiteral("ERROR_CODE_AUDIO_TRACK_INIT_FAILED: audio sink failed");
const QString kDescricaoConvertida = QStringLiteral("Transcode 1080p (formato sem suporte aqui)");

// What a host reads once its stream failed: idle, no time.
QVariantMap leituraSemFluxo()
{
    return leitura(0, false, false, false, 0);
}

} // namespace

class TstTvPlayerReabertura : public QObject, public BancadaTvPlayer {
    Q_OBJECT


    void palcoDeTv(ConfiguracaoAnfitriao aparelho = {})
    {
        montar(aparelho);
        m_palco = std::make_unique<Palco>(QSize(1280, 720));
        janela()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(janela()));
    }


    // The rows of the open side menu as drawn: label, and " ✓" or " = value".
    static QStringList linhasNaTela(const TvPlayerScreenState* estado)
    {
        QQuickItem* menu = achar(estado, "menuLateralTv");
        if (!menu || !menu->isVisible())
            return {QStringLiteral("(no menu)")};
        const QList<QQuickItem*> linhas = itensQue(menu, [](QQuickItem* i) { return i->objectName() == QLatin1String("linhaMenu"); });
        QStringList textos;
        for (QQuickItem* linha : linhas) {
            QString t = itemPorNome(linha, QStringLiteral("rotuloLinha"))->property("text").toString();
            if (QQuickItem* marca = itemPorNome(linha, QStringLiteral("marcaLinha")); marca && marca->isVisible())
                t += QStringLiteral(" ✓");
            if (QQuickItem* valor = itemPorNome(linha, QStringLiteral("valorLinha")); valor && valor->isVisible())
                t += QStringLiteral(" = ") + valor->property("text").toString();
            textos << t;
        }
        return textos;
    }

    // The statistics panel's rows as drawn.
    static QStringList statsNaTela(const TvPlayerScreenState* estado)
    {
        QQuickItem* painel = achar(estado, "painelStatsTv");
        if (!painel || !painel->isVisible())
            return {QStringLiteral("(no panel)")};
        const QList<QQuickItem*> rotulos = itensQue(painel, [](QQuickItem* i) { return i->objectName() == QLatin1String("rotuloStatsTv"); });
        const QList<QQuickItem*> valores = itensQue(painel, [](QQuickItem* i) { return i->objectName() == QLatin1String("valorStatsTv"); });
        QStringList linhas;
        for (qsizetype i = 0; i < rotulos.size() && i < valores.size(); ++i)
            linhas << rotulos[i]->property("text").toString() + QStringLiteral(": ") + valores[i]->property("text").toString();
        return linhas;
    }

    static QRectF naCena(const QQuickItem* item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }

    // Up on the video: the overlay with the focus on play.
    void mostrarControles(const TvPlayerScreenState* estado)
    {
        teclaRemota(*janela(), Qt::Key_Up);
        QTRY_VERIFY(visivel(estado, "barraTvPlayer"));
        QTRY_COMPARE(focado(), QStringLiteral("playTv"));
    }


    // The statistics switched on from the more-options menu, by keys.
    void ligarStats(TvPlayerScreenState* estado)
    {
        mostrarControles(estado);
        irPara(QStringLiteral("maisTv"));
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Mais);
        teclaRemota(*janela(), Qt::Key_Down);
        teclaRemota(*janela(), Qt::Key_Down);
        QTRY_COMPARE(estado->menus()->cursorMenu(), 2);
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_VERIFY(estado->menus()->mostrarStats());
        QTRY_VERIFY(visivel(estado, "painelStatsTv"));
        QTRY_COMPARE(focado(), QStringLiteral("maisTv"));
    }

    // One poll: the clock moves 500 ms and the page asks the view once more.
    void passo(int id)
    {
        const int antes = quantas(id, QStringLiteral("state"));
        m_relogio->avancar(TvPlayerScreenState::intervaloEstado);
        QTRY_VERIFY(quantas(id, QStringLiteral("state")) > antes);
        QCoreApplication::processEvents();
    }

    QVariantMap ultimaAbertura(int id) const { return argumentosDe(id, QStringLiteral("open")).value_or(QVariant()).toMap(); }

    bool aviso(const QString& texto) const
    {
        return QTest::qWaitFor([&] { return HostAvisos::instancia().visivel() && HostAvisos::instancia().texto() == texto; },
                               5000);
    }

private slots:
    void initTestCase() { ouvirErrosRelatados(); }
    void init() { prepararBancada(); }
    void cleanup() { desmontarBancada(); }

    // A conversion on the server, then the audio output fails on "auto":
    // the new view opens the conversion again, at the user's place, and the
    // statistics say so.
    void conversaoDuraAVidaDoPlayer()
    {
        ConfiguracaoAnfitriao aparelho;
        QCOMPARE(aparelho.lerFalhas(QStringLiteral("decod")), QStringList{});
        palcoDeTv(aparelho);
        QPointer<TvPlayerScreenState> estado = abrir(tela(kInicioReaberturaMs));
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        QTRY_VERIFY(estado->recuperacao()->convertido());
        QTRY_VERIFY(ultimaAbertura(id).value("url").toString().contains(QLatin1String("/main.m3u8?")));
        ler(estado, id, leitura(200000, true));

        concluir(m_anfitriao->chamar(id, QStringLiteral("error"), kFalhaAudio));
        const int nova = aberta(estado, id);
        QVERIFY(nova > id);
        QCOMPARE(m_anfitriao->parametros(nova).audio, QStringLiteral("pcm"));
        QTRY_VERIFY(argumentosDe(nova, QStringLiteral("open")).has_value());
        QVERIFY2(ultimaAbertura(nova).value("url").toString().contains(QLatin1String("/main.m3u8?")),
                 qPrintable(ultimaAbertura(nova).value("url").toString()));
        QCOMPARE(ultimaAbertura(nova).value("startMs").toLongLong(), 200000);
        ler(estado, nova, leitura(200500, true));

        QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
        ligarStats(estado);
        QTRY_COMPARE(statsNaTela(estado).value(0), QStringLiteral("Reprodução: ") + kDescricaoConvertida);
        QVERIFY2(m_errosRelatados.isEmpty(), qPrintable(m_errosRelatados.join('\n')));
    }

    // 1,5× chosen by keys, then the audio fallback makes the view again: the
    // new native player gets the speed, and the menu still says it.
    void velocidadeNaVistaNova()
    {
        palcoDeTv();
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        ler(estado, id, leitura(20000, true));
        mostrarControles(estado);
        irPara(QStringLiteral("maisTv"));
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Mais);
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Velocidade);
        teclaRemota(*janela(), Qt::Key_Down);
        teclaRemota(*janela(), Qt::Key_Down);
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Mais);
        QTRY_COMPARE(argumentosDe(id, QStringLiteral("setSpeed")).value_or(QVariant()).toMap().value("speed").toDouble(), 1.5);
        teclaRemota(*janela(), Qt::Key_Back);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Nenhum);
        QTRY_COMPARE(focado(), QStringLiteral("maisTv"));

        concluir(m_anfitriao->chamar(id, QStringLiteral("error"), kFalhaAudio));
        const int nova = aberta(estado, id);
        QVERIFY(nova > id);
        QTRY_COMPARE(argumentosDe(nova, QStringLiteral("setSpeed")).value_or(QVariant()).toMap().value("speed").toDouble(),
                     1.5);
        ler(estado, nova, leitura(20000, true));
        QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
        mostrarControles(estado);
        irPara(QStringLiteral("maisTv"));
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(linhasNaTela(estado).value(0), QStringLiteral("Velocidade = 1,5×"));
    }

    // Four network failures, the second while the reopened stream still
    // loads: every reopen goes back to where the user was; meanwhile the
    // spinner shows and the time line keeps the place; after the last one
    // the notice shows, the time line still reads the place, and Back leaves.
    void falhasDeRedeGuardamOLugar()
    {
        palcoDeTv();
        QPointer<TvPlayerScreenState> estado = abrir(tela(kInicioReaberturaMs));
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        ler(estado, id, leitura(200000, true));
        const QString lugar = estado->tempo(200000);
        const QString falta = QStringLiteral("−") + estado->tempo(600000 - 200000);

        for (int falha = 1; falha <= 3; ++falha) {
            m_anfitriao->responder(id, QStringLiteral("state"), leituraSemFluxo());
            concluir(m_anfitriao->chamar(id, QStringLiteral("error"), kFalhaRede));
            QTRY_COMPARE(estado->recuperacao()->tentativasIo(), falha);
            passo(id);
            QTRY_VERIFY(visivel(estado, "carregandoTvPlayer"));
            mostrarControles(estado);
            QCOMPARE(texto(estado, "decorridoTv"), lugar);
            QCOMPARE(texto(estado, "restanteTv"), falta);
            teclaRemota(*janela(), Qt::Key_Back);
            QTRY_VERIFY(!visivel(estado, "barraTvPlayer"));
            QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
            const int aberturas = quantas(id, QStringLiteral("open"));
            // The reopens wait 2, 4 and 6 s.
            m_relogio->avancar(std::chrono::milliseconds(2000 * falha));
            QTRY_COMPARE(quantas(id, QStringLiteral("open")), aberturas + 1);
            QCOMPARE(ultimaAbertura(id).value("startMs").toLongLong(), 200000);
            // The reopened stream loads: no time of its own yet.
            m_anfitriao->responder(id, QStringLiteral("state"), leitura(0, false, true, false, 0));
            passo(id);
            QVERIFY(visivel(estado, "carregandoTvPlayer"));
            QVERIFY(estado->podeVoltar());
        }

        m_anfitriao->responder(id, QStringLiteral("state"), leituraSemFluxo());
        concluir(m_anfitriao->chamar(id, QStringLiteral("error"), kFalhaRede));
        QVERIFY(aviso(RecuperacaoTvPlayer::prefixoErro + kFalhaRede));
        passo(id);
        QTRY_VERIFY(!visivel(estado, "carregandoTvPlayer"));
        mostrarControles(estado);
        QCOMPARE(texto(estado, "decorridoTv"), lugar);
        QCOMPARE(texto(estado, "restanteTv"), falta);
        teclaRemota(*janela(), Qt::Key_Back);
        QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
        teclaRemota(*janela(), Qt::Key_Back);
        QVERIFY(fechado(estado));
        // The stop report keeps the place too.
        QTRY_COMPARE(relatos("/Sessions/Playing/Stopped").size(), 1);
        QCOMPARE(relatos("/Sessions/Playing/Stopped").constLast().value("PositionTicks").toInteger(), 200000LL * 10000);
    }

    // The audio menu opened before the host lists the tracks fills when the
    // lists come, on the track that plays, and the pill names it.
    void faixasQueChegamComOMenuAberto()
    {
        palcoDeTv();
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        m_anfitriao->responder(id, QStringLiteral("tracks"), QVariantMap{{"audio", QVariantList{}}, {"subtitle", QVariantList{}}});
        ler(estado, id, leitura(20000, true));
        mostrarControles(estado);
        irPara(QStringLiteral("audioTv"));
        QCOMPARE(texto(estado, "audioTv", "label"), QStringLiteral("Áudio"));
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Audio);
        QTRY_COMPARE(linhasNaTela(estado), QStringList{});

        m_anfitriao->responder(id, QStringLiteral("tracks"),
                               QVariantMap{{"audio", QVariantList{faixa(1, "eng"), faixa(2, "por", false, true)}},
                                           {"subtitle", QVariantList{}}});
        passo(id);
        QTRY_COMPARE(linhasNaTela(estado), (QStringList{"Português ✓", "Inglês"}));
        QCOMPARE(estado->menus()->cursorMenu(), 0);
        QCOMPARE(texto(estado, "audioTv", "label"), QStringLiteral("Áudio: Português"));
        teclaRemota(*janela(), Qt::Key_Back);
        QTRY_COMPARE(focado(), QStringLiteral("audioTv"));
    }

    // A switch the host refuses: the mark and the pill go back to the track
    // that plays, and the failure reaches the error report.
    void trocaRecusadaDevolveAMarca_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QStringList>("antes");
        QTest::newRow("áudio") << "audioTv" << "setAudio" << QStringList{"Português ✓", "Inglês"};
        QTest::newRow("legendas") << "legendasTv" << "setSubtitle" << QStringList{"Desligada", "Português ✓", "Inglês"};
    }
    void trocaRecusadaDevolveAMarca()
    {
        QFETCH(QString, controle);
        QFETCH(QString, metodo);
        QFETCH(QStringList, antes);
        palcoDeTv();
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        m_anfitriao->responder(
            id, QStringLiteral("tracks"),
            QVariantMap{{"audio", QVariantList{faixa(1, "eng"), faixa(2, "por", false, true)}},
                        {"subtitle", QVariantList{faixa(3, "eng"), faixa(4, "por", false, true)}}});
        QTRY_VERIFY((passo(id), estado->faixasAudio().size() == 2));
        m_anfitriao->falhar(id, metodo, PlatformError(QStringLiteral("erro"), QStringLiteral("não deu")));
        mostrarControles(estado);
        irPara(controle);
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(linhasNaTela(estado), antes);
        teclaRemota(*janela(), Qt::Key_Down);
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Nenhum);
        QTRY_COMPARE(focado(), controle);
        QTRY_COMPARE(m_errosRelatados.size(), 1);
        QCOMPARE(texto(estado, "audioTv", "label"), QStringLiteral("Áudio: Português"));
        teclaRemota(*janela(), Qt::Key_Return);
        QTRY_COMPARE(linhasNaTela(estado), antes);
    }

    // A downloaded file in a format the device lacks: the notice a file the
    // decoder refuses gives; the focus stays on the video and Back leaves.
    void arquivoSemSuporte_data()
    {
        QTest::addColumn<QString>("midia");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("vídeo") << "hevc" << "ERROR_CODE_DECODING_FORMAT_UNSUPPORTED: hevc 3840x2160";
        QTest::newRow("áudio") << "truehd" << "ERROR_CODE_DECODING_FORMAT_UNSUPPORTED: áudio truehd";
    }
    void arquivoSemSuporte()
    {
        QFETCH(QString, midia);
        QFETCH(QString, aviso);
        ConfiguracaoAnfitriao aparelho;
        aparelho.codecsVideo = QStringList{QStringLiteral("h264")};
        aparelho.codecsAudioNaoSuportados = {QStringLiteral("truehd")};
        palcoDeTv(aparelho);
        m_anfitriao->definirMidia(midia == QLatin1String("hevc") ? MidiaRoteirizada{QStringLiteral("hevc"), 3840, 2160, QStringLiteral("aac")}
                                                                 : MidiaRoteirizada{QStringLiteral("h264"), 1920, 1080, QStringLiteral("truehd")});
        TvPlayerScreen t = tela();
        t.filePath = m_dir.filePath(QStringLiteral("A Travessia.mkv"));
        QPointer<TvPlayerScreenState> estado = abrir(t);
        QVERIFY(estado);
        QVERIFY(aberta(estado) > 0);
        QVERIFY(this->aviso(RecuperacaoTvPlayer::prefixoErro + aviso));
        QVERIFY(!estado->recuperacao()->convertido());
        QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
        teclaRemota(*janela(), Qt::Key_Back);
        QVERIFY(fechado(estado));
    }

    // With the controls shown the statistics stand below the title; after a
    // conversion no row shows the stream before it, and once the new one
    // plays the rows read it.
    void estatisticasDoQuePassa()
    {
        palcoDeTv();
        QPointer<TvPlayerScreenState> estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        m_anfitriao->responder(id, QStringLiteral("videoInfo"),
                               QVariantMap{{"codec", "h264"}, {"width", i64(320)}, {"height", i64(180)}, {"fps", 25.0}});
        ler(estado, id, leitura(20000, true));
        ligarStats(estado);
        QTRY_VERIFY(statsNaTela(estado).contains(QStringLiteral("Resolução: 320×180")));
        QVERIFY(visivel(estado, "topoTvPlayer"));
        QQuickItem* titulo = achar(estado, "tituloTvPlayer");
        QQuickItem* painel = achar(estado, "painelStatsTv");
        QVERIFY(titulo && painel);
        QTRY_VERIFY2(!naCena(titulo).intersects(naCena(painel)),
                     qPrintable(QStringLiteral("title at y %1..%2, panel from y %3")
                                    .arg(naCena(titulo).top()).arg(naCena(titulo).bottom()).arg(naCena(painel).top())));
        QVERIFY(!naCena(painel).intersects(naCena(achar(estado, "controlesTvPlayer"))));

        // The host still tells of the old stream while the conversion loads.
        m_anfitriao->responder(id, QStringLiteral("state"), leitura(0, false, true, false, 0));
        concluir(m_anfitriao->chamar(id, QStringLiteral("error"), kFalhaDecod));
        QTRY_VERIFY(estado->recuperacao()->convertido());
        passo(id);
        const int pedidos = quantas(id, QStringLiteral("videoInfo"));
        m_relogio->avancar(MenusTvPlayer::intervaloStats);
        QTRY_VERIFY(quantas(id, QStringLiteral("videoInfo")) > pedidos);
        QTRY_COMPARE(statsNaTela(estado).value(0), QStringLiteral("Reprodução: ") + kDescricaoConvertida);
        QTRY_VERIFY(statsNaTela(estado).contains(QStringLiteral("Resolução: ?×?")));
        QVERIFY(statsNaTela(estado).contains(QStringLiteral("Vídeo: ?")));

        m_anfitriao->responder(id, QStringLiteral("videoInfo"),
                               QVariantMap{{"codec", "h264"}, {"width", i64(1920)}, {"height", i64(1080)}, {"fps", 25.0}});
        ler(estado, id, leitura(20500, true));
        m_relogio->avancar(MenusTvPlayer::intervaloStats);
        QTRY_VERIFY(statsNaTela(estado).contains(QStringLiteral("Resolução: 1920×1080")));
        QCOMPARE(statsNaTela(estado).value(1), QStringLiteral("Motor: ExoPlayer (nativo, hardware direto)"));
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerReabertura)
#include "tst_tvplayerreabertura.moc"
