// What the TV player draws over the video, on the TV host's scripted
// back-end in a 1280 × 720 window with network pictures: the title and its
// logo, the episode lines, the skip pill and where it stands, the audio pill,
// the episodes strip, and a picture of every layer for a person to look at.
#include "support/ProgramaDeTestes.h"

#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "app/navegacao/Navegador.h"
#include "core/jellyfin/ApiCache.h"
#include "core/media/JfItem.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "fakes/JellyfinFalso.h"
#include "support/BancadaTvPlayer.h"
#include "support/Capturas.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QThreadPool>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using Menu = MenusTvPlayer::Menu;

namespace {

// Image.status as QML has it.
constexpr int imagemPronta = 1;
constexpr int imagemComErro = 3;

} // namespace

class TstTvPlayerCamadas : public QObject, public BancadaTvPlayer {
    Q_OBJECT
    CacheImagens m_memoria;
    int m_caso = 0;

    // The bench's window, but as large as a TV's and with network pictures;
    // pictures start over with each case, so a logo one case fails does not
    // come from another's cache.
    void palcoDeTv()
    {
        m_palco = std::make_unique<Palco>(QSize(1280, 720));
        m_memoria.esvaziar();
        m_palco->engine.addImageProvider(QString::fromLatin1(ProvedorImagensRede::nome),
                                         new ProvedorImagensRede(m_dir.filePath(QStringLiteral("img%1").arg(++m_caso)),
                                                                 m_memoria));
        m_palco->janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_palco->janela.get()));
    }

    JfItem doCatalogo(const QString& nome) const { return JfItem::fromJson(m_jf->item(m_jf->idDe(nome))); }

    TvPlayerScreen com(const JfItem& item) const
    {
        TvPlayerScreen t;
        t.client = clienteDo(*m_jf);
        t.item = item;
        return t;
    }

    // Distance from the window's bottom edge to the item's.
    qreal acimaDoFundo(const QQuickItem* item) const
    {
        return m_palco->janela->height() - item->mapToScene(QPointF(0, item->height())).y();
    }
    static bool temDourado(const QImage& imagem)
    {
        const QColor ouro(0xE5, 0xA0, 0x0D);
        for (int y = 0; y < imagem.height(); ++y) {
            for (int x = 0; x < imagem.width(); ++x) {
                const QColor c = imagem.pixelColor(x, y);
                if (qAbs(c.red() - ouro.red()) < 40 && qAbs(c.green() - ouro.green()) < 40 && qAbs(c.blue() - ouro.blue()) < 40)
                    return true;
            }
        }
        return false;
    }
    int pedidosDeLogo() const
    {
        int n = 0;
        for (const fakes::PedidoRecebido& p : m_jf->servidor().pedidos())
            n += p.caminho.endsWith(QLatin1String("/Images/Logo"));
        return n;
    }

    // The controls of the row that are shown: each with a size, whole on
    // screen, and none over another.
    void conferirControles(const TvPlayerScreenState* estado) const
    {
        // Rows lay out when they are next drawn.
        esperarQuadros(*m_palco->janela);
        QList<QRectF> areas;
        for (const char* nome : {"voltar10Tv", "playTv", "avancar10Tv", "episodiosTv", "audioTv", "legendasTv",
                                 "proximoTv", "maisTv"}) {
            QQuickItem* controle = achar(estado, nome);
            QVERIFY2(controle, nome);
            if (!controle->isVisible())
                continue;
            const QRectF area = controle->mapRectToScene(QRectF(0, 0, controle->width(), controle->height()));
            QVERIFY2(area.width() > 0 && area.height() > 0, nome);
            QVERIFY2(QRectF(QPointF(0, 0), QSizeF(m_palco->janela->size())).contains(area), nome);
            for (const QRectF& outra : std::as_const(areas)) {
                const QString falha = QStringLiteral("%1 at x %2 over a control at x %3")
                                          .arg(QString::fromLatin1(nome)).arg(area.x()).arg(outra.x());
                QVERIFY2(!area.intersects(outra), qPrintable(falha));
            }
            areas << area;
        }
    }

    bool capturar(const char* arquivo)
    {
        QCoreApplication::processEvents();
        return salvarCaptura(*m_palco->janela, QString::fromLatin1(arquivo));
    }

private slots:
    void initTestCase() { ouvirErrosRelatados(); }
    void init()
    {
        prepararBancada();
        palcoDeTv();
        // Lists one case read must not come from another's cache.
        ApiCache::usarPasta(m_dir.filePath(QStringLiteral("cache%1").arg(m_caso)));
        // The series of the catalogue has no logo of its own: the pictures
        // show one, as a real library would have.
        const QString serie = m_jf->idDe(QStringLiteral("Terra Alta"));
        m_jf->mesclarNoItem(serie, QJsonObject{{"ImageTags", QJsonObject{{"Primary", "capa-terra-alta"},
                                                                           {"Logo", "logo-terra-alta"}}}});
    }
    void cleanup()
    {
        m_palco.reset();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        desmontarBancada();
        m_jf.reset();
    }

    // The title: a logo when the item (or an episode's series) has an id to
    // ask for one and it comes; its name otherwise, with no request at all
    // when there is no id, and after the failed load when it fails.
    void tituloELogo_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("semIdDaSerie");
        QTest::addColumn<bool>("semNomeDaSerie");
        QTest::addColumn<fakes::JellyfinFalso::Logos>("logos");
        QTest::addColumn<QString>("esperado");   // empty: the logo shows
        using L = fakes::JellyfinFalso::Logos;
        QTest::newRow("filme com logo") << "A Travessia" << false << false << L::desenhados << "";
        QTest::newRow("filme, logo 404") << "A Travessia" << false << false << L::naoEncontrados << "A Travessia";
        QTest::newRow("filme, logo ilegível") << "A Travessia" << false << false << L::ilegiveis << "A Travessia";
        QTest::newRow("episódio sem id da série") << "Episódio 2" << true << false << L::desenhados << "Terra Alta";
        QTest::newRow("episódio sem série") << "Episódio 2" << true << true << L::desenhados << "Episódio 2";
    }
    void tituloELogo()
    {
        QFETCH(QString, nome);
        QFETCH(bool, semIdDaSerie);
        QFETCH(bool, semNomeDaSerie);
        QFETCH(fakes::JellyfinFalso::Logos, logos);
        QFETCH(QString, esperado);
        m_jf->logos = logos;
        JfItem item = doCatalogo(nome);
        if (semIdDaSerie)
            item.seriesId.reset();
        if (semNomeDaSerie)
            item.seriesName.reset();
        TvPlayerScreenState* estado = abrir(com(item));
        QVERIFY(estado);
        QVERIFY(aberta(estado) > 0);
        estado->mostrarOverlay();
        QTRY_VERIFY(visivel(estado, "topoTvPlayer"));
        QQuickItem* logo = achar(estado, "logoTituloTv");
        QVERIFY(logo);
        if (semIdDaSerie) {
            // Nothing to wait for: the name is there from the start, and stays.
            QVERIFY(visivel(estado, "textoTituloTv"));
            QCoreApplication::processEvents();
            QCOMPARE(pedidosDeLogo(), 0);
        } else {
            QTRY_COMPARE(m_jf->servidor().pedidosPara(QStringLiteral("/Items/") + item.id + QStringLiteral("/Images/Logo")).size(), 1);
            QTRY_COMPARE(logo->property("status").toInt(), esperado.isEmpty() ? imagemPronta : imagemComErro);
        }
        QTRY_COMPARE(visivel(estado, "textoTituloTv"), !esperado.isEmpty());
        QCOMPARE(logo->isVisible(), esperado.isEmpty());
        if (esperado.isEmpty()) {
            QTRY_COMPARE(logo->property("opacity").toReal(), 1.0);
        } else {
            QCOMPARE(texto(estado, "textoTituloTv"), esperado);
            QVERIFY(achar(estado, "textoTituloTv")->height() > 0);
        }
    }

    // An episode's line under the title and the header of its season's
    // strip, with the numbers it lacks as "?"; a film has no such line.
    void linhasDoEpisodio_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("semTemporada");
        QTest::addColumn<bool>("semNumero");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<QString>("cabecalho");
        QTest::newRow("completo") << "Episódio 2" << false << false << "T1:E2 · Episódio 2" << "TEMPORADA 1";
        QTest::newRow("sem temporada") << "Episódio 2" << true << false << "T?:E2 · Episódio 2" << "TEMPORADA";
        QTest::newRow("sem número") << "Episódio 2" << false << true << "T1:E? · Episódio 2" << "TEMPORADA 1";
        QTest::newRow("filme") << "A Travessia" << false << false << "" << "TEMPORADA";
    }
    void linhasDoEpisodio()
    {
        QFETCH(QString, nome);
        QFETCH(bool, semTemporada);
        QFETCH(bool, semNumero);
        QFETCH(QString, linha);
        QFETCH(QString, cabecalho);
        JfItem item = doCatalogo(nome);
        if (semTemporada)
            item.parentIndexNumber.reset();
        if (semNumero)
            item.indexNumber.reset();
        TvPlayerScreenState* estado = abrir(com(item));
        QVERIFY(estado);
        QVERIFY(aberta(estado) > 0);
        estado->mostrarOverlay();
        QTRY_VERIFY(visivel(estado, "topoTvPlayer"));
        QCOMPARE(visivel(estado, "linhaTopoTv"), !linha.isEmpty());
        QCOMPARE(texto(estado, "linhaTopoTv"), linha);
        if (!item.isEpisode())
            return;
        estado->menus()->abrirMenu(Menu::Episodios, achar(estado, "episodiosTv"));
        QTRY_VERIFY(visivel(estado, "painelEpisodiosTv"));
        QCOMPARE(texto(estado, "cabecalhoEpisodiosTv"), cabecalho);
    }

    // The skip offer stands above the bottom bar while the overlay shows and
    // near the bottom without it; it goes away while a menu is open or a seek
    // target is pending, and comes back after.
    void pilulaPular()
    {
        TvPlayerScreenState* estado = abrir(com(doCatalogo(QStringLiteral("Episódio 2"))));
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        // Inside the intro (30 s to 90 s), once the segments are in.
        QTRY_VERIFY(!estado->segmentos()->lista().isEmpty());
        ler(estado, id, leitura(40000, true, false, false, 52 * 60000));
        QTRY_VERIFY(estado->segmentos()->pulavel());
        QTRY_VERIFY(visivel(estado, "pilulaPularTv"));
        QCOMPARE(texto(estado, "textoPularTv"), QStringLiteral("Pular abertura"));
        QQuickItem* pilula = achar(estado, "pilulaPularTv");
        QCOMPARE(acimaDoFundo(pilula), 60.0);
        QCOMPARE(m_palco->janela->width() - pilula->mapToScene(QPointF(pilula->width(), 0)).x(), 40.0);
        QVERIFY(capturar("player_tv_camadas_pular.png"));

        estado->mostrarOverlay();
        QTRY_COMPARE(acimaDoFundo(pilula), 150.0);
        QVERIFY(pilula->isVisible());
        // Clear of the control row it stands above.
        QQuickItem* controles = achar(estado, "controlesTvPlayer");
        QVERIFY(pilula->mapToScene(QPointF(0, pilula->height())).y() <= controles->mapToScene(QPointF(0, 0)).y());

        estado->menus()->abrirMenu(Menu::Legendas, achar(estado, "legendasTv"));
        QTRY_COMPARE(estado->menus()->menu(), Menu::Legendas);
        QVERIFY(!pilula->isVisible());
        estado->menus()->fecharMenu();
        QTRY_VERIFY(pilula->isVisible());

        estado->seekRelativoSegundos(10);
        QVERIFY(estado->busca()->temAlvoSeek());
        QVERIFY(!pilula->isVisible());
        estado->busca()->cancelar();
        QVERIFY(pilula->isVisible());
    }

    // The audio pill: "Áudio" while no track is known, the chosen track's
    // name once one is, "Áudio: —" when tracks are known and none is chosen.
    void pilulaDeAudio_data()
    {
        QTest::addColumn<QVariantList>("audios");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("sem faixas") << QVariantList{} << "Áudio";
        QTest::newRow("escolhida") << QVariantList{faixa(1, "eng"), faixa(2, "por", false, true)} << "Áudio: Português";
    }
    void pilulaDeAudio()
    {
        QFETCH(QVariantList, audios);
        QFETCH(QString, rotulo);
        TvPlayerScreenState* estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        m_anfitriao->responder(id, QStringLiteral("tracks"), QVariantMap{{"audio", audios}, {"subtitle", QVariantList{}}});
        QTRY_VERIFY((m_relogio->avancar(TvPlayerScreenState::intervaloFaixas),
                     quantas(id, QStringLiteral("tracks")) > TvPlayerScreenState::leiturasDeFaixas
                         || estado->faixasAudio().size() == audios.size()));
        estado->mostrarOverlay();
        QQuickItem* pilula = achar(estado, "audioTv");
        QVERIFY(pilula);
        QTRY_VERIFY(pilula->isVisible());
        QTRY_COMPARE(pilula->property("label").toString(), rotulo);
        QQuickItem* rotuloItem = testes::itemPorNome(pilula, QStringLiteral("textoPilulaPlayer"));
        QVERIFY(rotuloItem->width() <= 190);
    }

    // The strip of the season once its episodes are in; when none could be
    // read, a line saying so where the cards would be.
    void faixaDeEpisodios()
    {
        TvPlayerScreenState* estado = abrir(com(doCatalogo(QStringLiteral("Episódio 2"))));
        QVERIFY(estado);
        QVERIFY(aberta(estado) > 0);
        estado->mostrarOverlay();
        estado->menus()->abrirMenu(Menu::Episodios, achar(estado, "episodiosTv"));
        QTRY_VERIFY(visivel(estado, "painelEpisodiosTv"));
        QTRY_VERIFY(!estado->carregandoEpisodios() && estado->episodios()->rowCount() > 0);
        QQuickItem* lista = achar(estado, "listaEpisodiosTv");
        QCOMPARE(estado->menus()->rolagemEpisodios(), lista);
        // The list counts its new rows when it next lays out, a frame later.
        QTRY_VERIFY(!visivel(estado, "semEpisodiosTv"));
        QVERIFY(!visivel(estado, "esperaEpisodiosTv"));
        QVERIFY(!lista->hasActiveFocus());
        QVERIFY(capturar("player_tv_camadas_episodios.png"));
    }

    void faixaDeEpisodiosVazia()
    {
        m_jf->substituir(QStringLiteral("/Shows/([^/]+)/Episodes"),
                         [](const fakes::PedidoRecebido&, const QString&) {
                             return fakes::RespostaJf::ok(QJsonObject{{"Items", QJsonArray{}}, {"TotalRecordCount", 0}});
                         });
        TvPlayerScreenState* estado = abrir(com(doCatalogo(QStringLiteral("Episódio 2"))));
        QVERIFY(estado);
        QVERIFY(aberta(estado) > 0);
        estado->mostrarOverlay();
        estado->menus()->abrirMenu(Menu::Episodios, achar(estado, "episodiosTv"));
        QTRY_VERIFY(visivel(estado, "painelEpisodiosTv"));
        QTRY_VERIFY(visivel(estado, "semEpisodiosTv"));
        QCOMPARE(texto(estado, "semEpisodiosTv"), QStringLiteral("Não foi possível carregar os episódios."));
        QVERIFY(!visivel(estado, "esperaEpisodiosTv"));
    }

    // A picture of each layer in its state, over an episode with a next one
    // twelve minutes in, for a person to look at.
    void capturas_data()
    {
        QTest::addColumn<QString>("cena");
        for (const char* cena : {"overlay", "menu_audio", "mais_opcoes", "avanco", "contagem_pulo", "contagem_proximo",
                                 "estatisticas"})
            QTest::newRow(cena) << QString::fromLatin1(cena);
    }
    void capturas()
    {
        QFETCH(QString, cena);
        TvPlayerScreenState* estado = abrir(com(doCatalogo(QStringLiteral("Episódio 2"))));
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        m_anfitriao->responder(id, QStringLiteral("tracks"),
                               QVariantMap{{"audio", QVariantList{faixa(1, "por", false, true), faixa(2, "eng")}},
                                           {"subtitle", QVariantList{faixa(3, "por")}}});
        m_anfitriao->responder(id, QStringLiteral("videoInfo"),
                               QVariantMap{{"codec", "hevc"}, {"width", 1920}, {"height", 1080}, {"fps", 23.976}});
        ler(estado, id, leitura(754000, true, false, false, 52 * 60000));
        QTRY_VERIFY(estado->segmentos()->temProximo());
        if (cena == QLatin1String("overlay")) {
            estado->mostrarOverlay(true);
            QTRY_VERIFY(achar(estado, "playTv") && achar(estado, "playTv")->hasActiveFocus());
            conferirControles(estado);
            if (QTest::currentTestFailed())
                return;
        } else if (cena == QLatin1String("menu_audio")) {
            estado->mostrarOverlay();
            estado->menus()->abrirMenu(Menu::Audio, achar(estado, "audioTv"));
            QTRY_COMPARE(estado->menus()->menu(), Menu::Audio);
            QTRY_VERIFY(visivel(estado, "menuLateralTv"));
        } else if (cena == QLatin1String("mais_opcoes")) {
            estado->mostrarOverlay();
            estado->menus()->abrirMenu(Menu::Mais, achar(estado, "maisTv"));
            QTRY_COMPARE(estado->menus()->menu(), Menu::Mais);
            QTRY_VERIFY(visivel(estado, "menuLateralTv"));
        } else if (cena == QLatin1String("avanco")) {
            estado->seekRelativoSegundos(90);
            QTRY_VERIFY(visivel(estado, "camadaAvancoTv"));
            QVERIFY(visivel(estado, "barraAvancoTv"));
        } else if (cena == QLatin1String("contagem_pulo")) {
            // Inside the intro, where its countdown runs.
            ler(estado, id, leitura(40000, true, false, false, 52 * 60000));
            QTRY_VERIFY(!estado->segmentos()->lista().isEmpty());
            estado->segmentos()->regras().iniciarPulo(estado->segmentos()->lista().first());
            QTRY_VERIFY(visivel(estado, "pilulaContagemTv"));
        } else if (cena == QLatin1String("contagem_proximo")) {
            estado->segmentos()->regras().iniciarContagem();
            QTRY_VERIFY(visivel(estado, "contagemCurtaTv"));
        } else if (cena == QLatin1String("estatisticas")) {
            estado->menus()->toggleStats();
            QTRY_VERIFY(visivel(estado, "painelStatsTv"));
            QTRY_VERIFY(!estado->menus()->statsQml().isEmpty());
        }
        QVERIFY(capturar(qPrintable(QStringLiteral("player_tv_camadas_%1.png").arg(cena))));
    }

    // The pills of the next-episode card and of the still-watching screen,
    // and the control row's buttons, act on OK as each says; the state
    // focuses the pill a layer starts with.
    void okNosControles_data()
    {
        QTest::addColumn<QString>("camada");
        QTest::addColumn<QString>("controle");
        QTest::addColumn<QString>("efeito");
        QTest::newRow("assistir agora") << "contagem" << "assistirAgoraTv" << "troca";
        QTest::newRow("cancelar") << "contagem" << "cancelarContagemTv" << "sem contagem";
        QTest::newRow("continuar assistindo") << "ainda" << "continuarAssistindoTv" << "troca";
        QTest::newRow("sair") << "ainda" << "sairAindaTv" << "fechada";
        QTest::newRow("-10 s") << "overlay" << "voltar10Tv" << "alvo -10";
        QTest::newRow("+10 s") << "overlay" << "avancar10Tv" << "alvo +10";
        QTest::newRow("play") << "overlay" << "playTv" << "pausa";
        QTest::newRow("episódios") << "overlay" << "episodiosTv" << "menu Episodios";
        QTest::newRow("áudio") << "overlay" << "audioTv" << "menu Audio";
        QTest::newRow("legendas") << "overlay" << "legendasTv" << "menu Legendas";
        QTest::newRow("próximo") << "overlay" << "proximoTv" << "troca";
        QTest::newRow("mais") << "overlay" << "maisTv" << "menu Mais";
    }
    void okNosControles()
    {
        QFETCH(QString, camada);
        QFETCH(QString, controle);
        QFETCH(QString, efeito);
        TvPlayerScreen t = com(doCatalogo(QStringLiteral("Episódio 2")));
        // The third episode in a row that started on its own: the countdown's end asks.
        t.seguidos = RegrasSegmentos::seguidosMaximo - 1;
        QPointer<TvPlayerScreenState> estado = abrir(t);
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        ler(estado, id, leitura(754000, true, false, false, 52 * 60000));
        QTRY_VERIFY(estado->segmentos()->temProximo());
        if (camada == QLatin1String("overlay")) {
            estado->mostrarOverlay();
            QTRY_VERIFY(visivel(estado, "barraTvPlayer"));
            achar(estado, qPrintable(controle))->forceActiveFocus();
        } else {
            estado->segmentos()->regras().iniciarContagem();
            QTRY_VERIFY(visivel(estado, "contagemCurtaTv"));
            QTRY_VERIFY(achar(estado, "assistirAgoraTv")->hasActiveFocus());
            if (camada == QLatin1String("ainda")) {
                for (int i = 0; i < RegrasSegmentos::contagemProximo; ++i)
                    m_relogio->avancar(1s);
                QTRY_VERIFY(visivel(estado, "telaAindaTv"));
                QVERIFY(!visivel(estado, "contagemCurtaTv"));
                QTRY_VERIFY(achar(estado, "continuarAssistindoTv")->hasActiveFocus());
            }
            achar(estado, qPrintable(controle))->forceActiveFocus();
        }
        QQuickItem* alvo = achar(estado, qPrintable(controle));
        QVERIFY(alvo->isVisible());
        QTRY_VERIFY(alvo->hasActiveFocus());
        const int pausas = quantas(id, QStringLiteral("pause"));
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Return);
        if (efeito == QLatin1String("troca")) {
            QTRY_VERIFY(estado->segmentos()->trocando());
        } else if (efeito == QLatin1String("sem contagem")) {
            QTRY_COMPARE(estado->segmentos()->contagem(), -1);
            QVERIFY(!visivel(estado, "contagemCurtaTv"));
        } else if (efeito == QLatin1String("fechada")) {
            QVERIFY(fechado(estado));
        } else if (efeito.startsWith(QLatin1String("alvo"))) {
            QTRY_VERIFY(estado->busca()->temAlvoSeek());
            QCOMPARE(estado->busca()->alvoSeekMs(), 754000 + efeito.mid(5).toInt() * 1000);
        } else if (efeito == QLatin1String("pausa")) {
            QTRY_COMPARE(quantas(id, QStringLiteral("pause")), pausas + 1);
        } else {
            QTRY_COMPARE(QMetaEnum::fromType<Menu>().valueToKey(int(estado->menus()->menu())), efeito.mid(5));
        }
    }

    // With a menu open, OK is the menu's: the button that opened it does not
    // open it again, and it has the focus back when the menu closes.
    void okComMenuAberto()
    {
        TvPlayerScreenState* estado = abrir(tela());
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        ler(estado, id, leitura(754000, true, false, false, 52 * 60000));
        estado->mostrarOverlay();
        QQuickItem* mais = achar(estado, "maisTv");
        QTRY_VERIFY(mais->isVisible());
        mais->forceActiveFocus();
        QTRY_VERIFY(mais->hasActiveFocus());
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Mais);
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Down);
        QTRY_COMPARE(estado->menus()->cursorMenu(), 1);
        // Row 1 opens the screen-fit choices.
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Return);
        QTRY_COMPARE(estado->menus()->menu(), Menu::Tela);
        estado->menus()->fecharMenu();
        QTRY_VERIFY(mais->hasActiveFocus());
    }

    // While the next episode opens above, this player shows it is loading,
    // and no skip offer with it.
    void carregandoProximo()
    {
        // The new player never shows its picture: the switch stays under way.
        ConfiguracaoAnfitriao semImagem;
        semImagem.modosSemImagem = QStringList{QStringLiteral("auto")};
        montar(semImagem);
        palcoDeTv();
        TvPlayerScreenState* estado = abrir(com(doCatalogo(QStringLiteral("Episódio 2"))));
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        // The reading below finds its segment only once the segments are in.
        QTRY_VERIFY(!estado->segmentos()->lista().isEmpty());
        ler(estado, id, leitura(40000, true, false, false, 52 * 60000));
        QTRY_VERIFY(estado->segmentos()->temProximo());
        QTRY_VERIFY(visivel(estado, "pilulaPularTv"));
        estado->tocarProximo();
        QTRY_VERIFY(estado->segmentos()->trocando());
        QTRY_VERIFY(visivel(estado, "pilulaCarregandoTv"));
        QVERIFY(!visivel(estado, "pilulaPularTv"));
        QQuickItem* pilula = achar(estado, "pilulaCarregandoTv");
        QCOMPARE(acimaDoFundo(pilula), 60.0);
        QTRY_COMPARE(m_palco->navegador->profundidade(), 3);
        QVERIFY(capturar("player_tv_camadas_carregando.png"));
        // Its spinner is drawn in gold, not in a colour lost on the dark pill.
        const QRect area = pilula->mapRectToScene(QRectF(0, 0, 48, pilula->height())).toRect();
        QTRY_VERIFY(temDourado(m_palco->janela->grabWindow().copy(area)));
    }

    // The still-watching screen names the series when it has one.
    void aindaAssistindo_data()
    {
        QTest::addColumn<bool>("semNomeDaSerie");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("com série") << false << "Ainda está assistindo Terra Alta?";
        QTest::newRow("sem nome da série") << true << "Ainda está assistindo?";
    }
    void aindaAssistindo()
    {
        QFETCH(bool, semNomeDaSerie);
        QFETCH(QString, titulo);
        JfItem item = doCatalogo(QStringLiteral("Episódio 2"));
        if (semNomeDaSerie)
            item.seriesName.reset();
        TvPlayerScreen t = com(item);
        t.seguidos = RegrasSegmentos::seguidosMaximo - 1;
        TvPlayerScreenState* estado = abrir(t);
        QVERIFY(estado);
        const int id = aberta(estado);
        QVERIFY(id > 0);
        ler(estado, id, leitura(754000, true, false, false, 52 * 60000));
        QTRY_VERIFY(estado->segmentos()->temProximo());
        estado->segmentos()->regras().iniciarContagem();
        for (int i = 0; i < RegrasSegmentos::contagemProximo; ++i)
            m_relogio->avancar(1s);
        QTRY_VERIFY(visivel(estado, "telaAindaTv"));
        QCOMPARE(texto(estado, "tituloAindaTv"), titulo);
        QTRY_VERIFY(achar(estado, "continuarAssistindoTv")->hasActiveFocus());
        if (!semNomeDaSerie)
            QVERIFY(capturar("player_tv_camadas_ainda.png"));
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerCamadas)
#include "tst_tvplayercamadas.moc"
