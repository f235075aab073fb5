/*
 * Drives the title details page on a real window against a fake Jellyfin server and checks what it
 * draws, what it asks the server for and where it leads: the player, a person's titles, the media
 * information sheet or a download. A test sets the fields that change the server's answers, builds
 * the stage with palco, opens the page through abrir, then polls with QTRY macros, since loading
 * is asynchronous. One interceptor, installed once, reads those fields on the requests it sees,
 * and init clears them between tests, so they must be set before the request they are meant to
 * affect. The last test leaves the page out and compares the track rules directly with libmpv's
 * own choice.
 */
#include "support/ProgramaDeTestes.h"
#include "support/AVista.h"
#include "support/MetatiposDeTeste.h"
#include "support/BancadaCatalogo.h"
#include "support/Continua.h"
#include "support/ItemPorNome.h"
#include "support/PercursoTab.h"
#include "fakes/MidiaGerada.h"
#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/downloads/DownloadManager.h"
#include "core/settings/AppSettings.h"
#include "features/catalog/RegrasDetalhes.h"
#include "features/catalog/tv/TitulosDaPessoaTv.h"
#include "motor/BibliotecaMpv.h"
#include "motor/MotorMpv.h"
#include "features/player/PlayerScreen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace telvio;


// The fixture base is inherited privately, and the fields below are the switches that the
// interceptor in initTestCase reads. Qt Test uses one object for every function and data row, so a
// field added here also needs a reset in init, or its value leaks into the next case.
class TstDetalhesTela : public QObject, testes::BancadaCatalogo {
    Q_OBJECT
    // Fields of the item read that replace the catalogue's.
    QJsonObject m_mudancas;
    // The id whose GET is altered by m_mudancas or failed by m_falharItem. abrir sets it; a test
    // that opens the page in another way has to set it itself. Requests for other items go through
    // untouched.
    QString m_idMudado;
    // Answers the item read with a 500. It is tested before m_mudancas, so a failure wins when
    // both are set.
    bool m_falharItem = false;
    // The status "/Items/<id>/Download" answers with; 0 leaves it to the fake.
    int m_statusDownload = 0;
    // Above 0, the search for the title's other copies answers this late.
    int m_atrasoCopias = 0;
    // The seasons' episode lists come back empty.
    bool m_episodiosVazios = false;

    // Builds the item as the interceptor would serve it, with the same overrides laid over the
    // catalogue entry. The page's starting item and the server's later answer therefore agree, and
    // a test can also use the result as the expected value.
    JfItem itemDoFalso(const QString& nome) const
    {
        QJsonObject dto = m_jf.item(m_jf.idDe(nome));
        for (auto i = m_mudancas.begin(); i != m_mudancas.end(); ++i)
            dto.insert(i.key(), i.value());
        return JfItem::fromJson(dto);
    }
    // Opens the page with an item already in hand, so it can draw before the server answers. Set
    // m_mudancas first: it is read here for that starting item and again when the request arrives.
    // With tocar true the page starts playback by itself.
    DetailsScreenState* abrir(const QString& nome, bool tocar = false)
    {
        const QString id = m_jf.idDe(nome);
        m_idMudado = id;
        const DetailsScreen tela{m_client, id, itemDoFalso(nome), {}, tocar};
        return m_palco->abrir<DetailsScreenState>(tela);
    }
    // The catalogue's series of that name, every copy, answered after `m_atrasoCopias`.
    fakes::RespostaFalsa copiasAtrasadas(const QString& nome) const
    {
        QJsonArray copias;
        for (const QString& id : m_jf.itensDoTipo(QStringLiteral("Series"))) {
            if (m_jf.item(id).value("Name").toString() == nome)
                copias.append(m_jf.item(id));
        }
        // The server's usual list envelope. The total is the number of copies found, so the reply
        // reads as a complete single page; a name that matches nothing gives an empty list with a
        // total of 0.
        const QJsonObject corpo{{"Items", copias}, {"TotalRecordCount", copias.size()}, {"StartIndex", 0}};
        fakes::RespostaFalsa r = fakes::RespostaFalsa::json(QJsonDocument(corpo).toJson(QJsonDocument::Compact));
        r.atrasoMs = m_atrasoCopias;
        return r;
    }
    void clicar(QQuickItem* alvo, Qt::MouseButton botao = Qt::LeftButton)
    {
        QVERIFY(alvo);
        // The click goes to the window, not to the item, so it passes through normal hit testing:
        // an item that is covered or scrolled out of the window does not receive it. Such an item
        // must be scrolled into view first.
        QTest::mouseClick(&janela(), botao, {}, alvo->mapToScene(QPointF(alvo->width() / 2, alvo->height() / 2)).toPoint());
    }
    // What the layout's logic offers its view, read as the view reads it.
    QVariant daLogica(const char* nome)
    {
        // Gives an invalid QVariant while the layout or its logic does not exist yet. That
        // converts to false or an empty string, so QTRY checks can poll through this from the
        // moment the page opens.
        QQuickItem* l = achar(QStringLiteral("DetalhesNovo"));
        QObject* logica = l ? l->property("logica").value<QObject*>() : nullptr;
        return logica ? logica->property(nome) : QVariant();
    }
    // The shown items of one name, in the order they are drawn.
    static QList<QQuickItem*> todos(QQuickItem* raiz, const QString& nome)
    {
        return testes::itensQue(raiz, [&nome](QQuickItem* i) { return i->objectName() == nome && i->isVisible(); });
    }

private slots:
    void initTestCase()
    {
        // libmpv is loaded before anything that can open a player. A failed check in initTestCase
        // makes Qt Test skip the test functions, so a missing library is reported once, with its
        // own message, and not as a row of unrelated timeouts.
        QVERIFY2(BibliotecaMpv::carregar(), qPrintable(BibliotecaMpv::erro()));
        QVERIFY(iniciar(true));
        // The first matching rule answers, and nullopt hands the request to the fake's normal
        // catalogue. The path rules for downloads and episode lists come before the item rule
        // because they concern other paths and do not depend on m_idMudado. The fields are read at
        // request time, so a test can change them while the page is open and see the effect on the
        // next load.
        m_jf.servidor().interceptar([this](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (m_statusDownload && p.caminho.endsWith(QLatin1String("/Download")))
                return fakes::RespostaFalsa::vazia(m_statusDownload);
            if (m_episodiosVazios && p.caminho.endsWith(QLatin1String("/Episodes"))) {
                const QJsonObject corpo{{"Items", QJsonArray{}}, {"TotalRecordCount", 0}, {"StartIndex", 0}};
                return fakes::RespostaFalsa::json(QJsonDocument(corpo).toJson(QJsonDocument::Compact));
            }
            // The fake has to answer a title search with the copies itself here, because the delay
            // is carried by the reply. The searched text is compared with the whole name, so only
            // exact copies of the series come back.
            if (m_atrasoCopias && p.metodo == "GET" && p.temParametro(QStringLiteral("searchTerm")))
                return copiasAtrasadas(p.parametro(QStringLiteral("searchTerm")));
            if (p.metodo != "GET" || p.caminho != caminhoItem(m_idMudado))
                return std::nullopt;
            if (m_falharItem)
                return fakes::RespostaFalsa::vazia(500);
            if (m_mudancas.isEmpty())
                return std::nullopt;
            // The overrides replace whole top-level fields. A test that sends UserData must
            // therefore give every mark it cares about, because the catalogue's own UserData
            // object is dropped, not merged.
            QJsonObject dto = m_jf.item(m_idMudado);
            for (auto i = m_mudancas.begin(); i != m_mudancas.end(); ++i)
                dto.insert(i.key(), i.value());
            return fakes::RespostaFalsa::json(QJsonDocument(dto).toJson(QJsonDocument::Compact));
        });
    }

    // Runs before each data row as well as each function. The reset puts the interceptor back to
    // answering nothing itself, so each test states only the switches it needs.
    void init()
    {
        comecar();
        JellyfinClient::desligarLote();
        m_mudancas = {};
        m_idMudado.clear();
        m_falharItem = false;
        m_statusDownload = 0;
        m_atrasoCopias = 0;
        m_episodiosVazios = false;
    }

    // Qt Test calls this even when the test function stopped at a failed check, so the stage is
    // taken down in either case.
    void cleanup() { terminar(); }

    void larguras_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("estreito");
        QTest::addColumn<double>("cartao");   // episode card width; 0 in the narrow list
        // The rows sit on both sides of the layout's limit: 699 is narrow and 700 is wide. In the
        // wide layout the margins take 2 x 48. At 700 that leaves 604, and two cards with one gap
        // of 18 are (604 - 18) / 2 = 293. At 1032 it leaves 936, and three cards with two gaps are
        // (936 - 36) / 3 = 300.
        QTest::newRow("699 estreito") << 699 << true << 0.0;
        QTest::newRow("700 largo, 2 colunas de 293") << 700 << false << 293.0;
        QTest::newRow("1032 largo, 3 colunas") << 1032 << false << (936.0 - 36) / 3;
    }
    void larguras()
    {
        QFETCH(int, largura);
        QFETCH(bool, estreito);
        QFETCH(double, cartao);
        palco(largura);
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(pronto(estado));
        QTRY_COMPARE(estado->episodes().size(), 3);
        QQuickItem* layout = achar(QStringLiteral("DetalhesNovo"));
        QCOMPARE(layout->property("estreito").toBool(), estreito);
        QCOMPARE(layout->property("margem").toReal(), estreito ? 18.0 : 48.0);
        // The count is taken under the delegate name of the expected layout, so a page that drew
        // cards in the narrow layout, or lines in the wide one, would time out here with 0.
        QTRY_COMPARE(todos(nav().topo(), estreito ? QStringLiteral("EpisodioLinha") : QStringLiteral("EpisodioCartao")).size(), 3);
        if (!estreito)
            QCOMPARE(todos(nav().topo(), QStringLiteral("EpisodioCartao")).first()->width(), cartao);
        QCOMPARE(visivel(QStringLiteral("fundo")), !estreito);
    }

    void retomada_data()
    {
        QTest::addColumn<int>("segundos");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<bool>("doInicio");
        QTest::addColumn<QString>("linha");
        // A resume point counts only above 60 seconds. At exactly 60 the page offers a plain
        // start, with no restart button and no remaining time; one second more brings all three
        // changes together.
        QTest::newRow("60 s") << 60 << "Assistir" << false << "";
        QTest::newRow("61 s") << 61 << "Continuar" << true << "Faltam 116 min";
    }
    void retomada()
    {
        QFETCH(int, segundos);
        QFETCH(QString, principal);
        QFETCH(bool, doInicio);
        QFETCH(QString, linha);
        // Positions travel as ticks of 100 nanoseconds, ten million to the second: 61 seconds are
        // 610000000 ticks.
        m_mudancas = {{"UserData", QJsonObject{{"PlaybackPositionTicks", qint64(segundos) * 10000000LL},
                                               {"Played", false}, {"IsFavorite", false}}}};
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        QCOMPARE(daLogica("textoPrincipal").toString(), principal);
        QCOMPARE(visivel(QStringLiteral("acao_inicio")), doInicio);
        QCOMPARE(daLogica("linhaPrincipal").toString(), linha);
        // With no text the line must not be shown at all, so an empty item does not take up room
        // under the button.
        QCOMPARE(visivel(QStringLiteral("linhaPrincipal")), !linha.isEmpty());
    }

    void sinopse_data()
    {
        QTest::addColumn<int>("tamanho");
        QTest::addColumn<bool>("mais");
        // The limit is 160 characters, inclusive: 160 are shown whole, and the 161st brings the
        // button that expands the text.
        QTest::newRow("160") << 160 << false;
        QTest::newRow("161") << 161 << true;
    }
    void sinopse()
    {
        QFETCH(int, tamanho);
        QFETCH(bool, mais);
        m_mudancas = {{"Overview", QString(tamanho, u'a')}};
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        QTRY_COMPARE(visivel(QStringLiteral("mais")), mais);
        // An overview short enough to show whole has no "mais" at all, not a hidden one.
        QCOMPARE(achar(QStringLiteral("mais")) != nullptr, mais);
        if (!mais)
            return;
        // The button expands the text and then goes away; a click on the expanded text itself
        // folds it again and brings the button back.
        clicar(achar(QStringLiteral("mais")));
        QTRY_VERIFY(!visivel(QStringLiteral("mais")));
        clicar(achar(QStringLiteral("sinopse")));
        QTRY_VERIFY(visivel(QStringLiteral("mais")));
    }

    // "Do início" opens the player from zero, on the version the preference picks.
    void cliqueAbreOPlayer()
    {
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        QTRY_VERIFY(visivel(QStringLiteral("acao_inicio")));
        clicar(achar(QStringLiteral("acao_inicio")));
        QTRY_COMPARE(nav().profundidade(), 3);
        auto* player = estadoDaTela<PlayerScreenState>(nav().topo());
        QVERIFY(player);
        // An explicit zero is not the same as no position. Zero makes the player ignore the resume
        // point, while nullopt, which the automatic play passes, gives no starting position at
        // all.
        QCOMPARE(player->argumentos().posicaoInicial, std::optional(std::chrono::microseconds(0)));
        const JfItem travessia = itemDoFalso(QStringLiteral("A Travessia"));
        QCOMPARE(player->argumentos().sourceId, std::optional(travessia.mediaSources.at(1).id));
        QCOMPARE(player->argumentos().item.id, travessia.id);
        QVERIFY(!player->argumentos().filePath);
        // Closing the player reloads the page.
        const int revisao = estado->revisao();
        // Closed through the page's own navigation, as the player would do it. The depth falls
        // from 3 to 2, which leaves the details page on top, and the higher revision shows that it
        // loaded again.
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 2);
        QTRY_VERIFY(estado->revisao() > revisao);
    }

    // On the desktop no control takes the focus when the page opens (the TV
    // layout's opening focus is tst_detalhestv's).
    void semFocoInicialNoDesktop()
    {
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        // Waiting for the main button to become active matters: before that it could not have
        // taken the focus anyway, and the check below would pass without proving anything. The
        // focus rests on the layout item itself, which gives Tab a place to start from.
        QTRY_VERIFY(daLogica("principalAtivo").toBool());
        QQuickItem* f = janela().activeFocusItem();
        QCOMPARE(f ? f->objectName() : QString(), QStringLiteral("layout"));
    }

    // The buttons' focus marks and tooltips are made only while a button is
    // hovered or focused: a page opens without any, and the one the keyboard
    // or the pointer is on has its own, drawn, until it leaves.
    void marcasSoNoBotaoUsado()
    {
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        QTRY_VERIFY(daLogica("principalAtivo").toBool());
        QQuickItem* layout = achar(QStringLiteral("DetalhesNovo"));
        QVERIFY(layout);
        // The top block's buttons: back, the main one, the round actions and "mais".
        const auto botoes = [&] {
            // The tree is searched again on every call, because buttons, marks and tooltips come
            // and go during the test. A list kept from an earlier step could miss new ones or hold
            // items already destroyed.
            return testes::itensQue(layout, [](QQuickItem* i) {
                const QString n = i->objectName();
                return n == u"voltar" || n == u"botaoPrincipal" || n == u"mais" || n.startsWith(u"acao_");
            });
        };
        const auto marcas = [&] {
            QList<QQuickItem*> achadas;
            for (QQuickItem* b : botoes())
                achadas << testes::itensQue(b, [](QQuickItem* i) { return i->objectName() == u"marcaFoco"; });
            return achadas;
        };
        const auto dicas = [&] {
            QObjectList achadas;
            for (QQuickItem* b : botoes()) {
                if (QObject* d = b->findChild<QObject*>(QStringLiteral("dica")))
                    achadas << d;
            }
            return achadas;
        };
        QVERIFY(achar(QStringLiteral("acao_lista")));
        // Without this floor the two zero counts below would also hold for a page that had drawn
        // no buttons.
        QVERIFY(botoes().size() >= 6);
        QCOMPARE(marcas().size(), 0);
        QCOMPARE(dicas().size(), 0);

        const auto focado = [&] {
            QQuickItem* f = janela().activeFocusItem();
            return f ? testes::nomeDoControle(f) : QString();
        };
        for (const QString& alvo : {QStringLiteral("botaoPrincipal"), QStringLiteral("acao_lista")}) {
            // The presses are limited to 10, so a control that Tab cannot reach fails at the
            // comparison below instead of hanging the test. The second name goes on from where the
            // first one left the focus.
            for (int i = 0; i < 10 && focado() != alvo; ++i)
                QTest::keyClick(&janela(), Qt::Key_Tab);
            QCOMPARE(focado(), alvo);
            QVERIFY(testes::focoDesenhado(janela().activeFocusItem()));
            QCOMPARE(marcas().size(), 1);
        }
        // The focused round button names itself at once.
        QTRY_COMPARE(dicas().size(), 1);
        QTRY_VERIFY(dicas().first()->property("opened").toBool());

        // The pointer on another one: its tooltip too, and none once it leaves.
        QQuickItem* visto = achar(QStringLiteral("acao_visto"));
        QVERIFY(visto);
        const QPoint centro = visto->mapToScene(QPointF(visto->width() / 2, visto->height() / 2)).toPoint();
        // Two moves, the first 2 pixels to the left, so that the pointer is seen to travel over
        // the button and not just to appear at its centre.
        QTest::mouseMove(&janela(), centro - QPoint(2, 0));
        QTest::mouseMove(&janela(), centro);
        QTRY_VERIFY(visto->findChild<QObject*>(QStringLiteral("dica")));
        QTest::mouseMove(&janela(), QPoint(janela().width() - 2, janela().height() - 2));
        QTRY_VERIFY(!visto->findChild<QObject*>(QStringLiteral("dica")));
        // The one mark left belongs to the button the keyboard is still on: moving the pointer in
        // and out neither adds a mark nor takes that one away.
        QCOMPARE(marcas().size(), 1);
    }

    // The actions are made anew when the server's copy brings other marks
    // (here the reload that follows the player, with the title now watched,
    // in the list and without a resume point): the control the keyboard was on keeps the focus,
    // or the main button takes it when that action is gone, and Tab and
    // Enter go on from there.
    void focoSobreviveARecarga_data()
    {
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("segundosAntes");
        QTest::addColumn<QString>("focado");
        QTest::addColumn<QString>("depois");    // where the focus is after the reload
        QTest::addColumn<QString>("proximo");   // and where Tab takes it from there
        // The rows with 90 seconds have a restart button before the reload, since 90 is above the
        // 60 second limit. The reload brings the position back to 0, the button vanishes and the
        // focus must fall to the main one. In the other film rows the focused control exists both
        // before and after.
        QTest::newRow("botão principal") << 1280 << "A Travessia" << 0 << "botaoPrincipal" << "botaoPrincipal" << "acao_lista";
        QTest::newRow("a lista") << 1280 << "A Travessia" << 0 << "acao_lista" << "acao_lista" << "acao_visto";
        QTest::newRow("marca de visto") << 1280 << "A Travessia" << 0 << "acao_visto" << "acao_visto" << "acao_baixar";
        QTest::newRow("mais, a última") << 1280 << "A Travessia" << 0 << "acao_mais" << "acao_mais" << "PessoaNova";
        QTest::newRow("do início, que some") << 1280 << "A Travessia" << 90 << "acao_inicio" << "botaoPrincipal" << "acao_lista";
        // A series offers the restart button even without a resume point, so here Tab goes from
        // the main button to it and not to the list button.
        QTest::newRow("série, botão principal") << 1280 << "Terra Alta" << 0 << "botaoPrincipal" << "botaoPrincipal" << "acao_inicio";
        QTest::newRow("série, temporada") << 1280 << "Terra Alta" << 0 << "acao_temporada" << "acao_temporada" << "acao_mais";
        QTest::newRow("estreito, marca de visto") << 500 << "A Travessia" << 0 << "acao_visto" << "acao_visto" << "acao_baixar";
        QTest::newRow("estreito, do início") << 500 << "A Travessia" << 90 << "acao_inicio" << "botaoPrincipal" << "acao_lista";
    }
    void focoSobreviveARecarga()
    {
        QFETCH(int, largura);
        QFETCH(QString, titulo);
        QFETCH(int, segundosAntes);
        QFETCH(QString, focado);
        QFETCH(QString, depois);
        QFETCH(QString, proximo);
        // One flag sets both the watched and the favourite mark, so going from false to true
        // changes two actions at once. The position is separate, as only some rows start with a
        // resume point.
        const auto marcas = [](int segundos, bool visto) {
            return QJsonObject{{"UserData", QJsonObject{{"PlaybackPositionTicks", qint64(segundos) * 10000000LL},
                                                        {"Played", visto}, {"IsFavorite", visto}}}};
        };
        m_mudancas = marcas(segundosAntes, false);
        palco(largura);
        DetailsScreenState* estado = abrir(titulo);
        QTRY_VERIFY(pronto(estado));
        QTRY_VERIFY(daLogica("principalAtivo").toBool());
        // The cast has to be drawn before any Tab is pressed: after the last action, Tab goes to
        // the first person, and without the cast that row would land elsewhere.
        QTRY_VERIFY(achar(QStringLiteral("PessoaNova")));
        const auto nomeFocado = [&] {
            QQuickItem* f = janela().activeFocusItem();
            return f ? testes::nomeDoControle(f) : QString();
        };
        for (int i = 0; i < 10 && nomeFocado() != focado; ++i)
            QTest::keyClick(&janela(), Qt::Key_Tab);
        QCOMPARE(nomeFocado(), focado);

        m_mudancas = marcas(0, true);
        // The old actions are kept to prove later that the reload really replaced them. If they
        // came back equal, nothing would be rebuilt and keeping the focus would show nothing.
        const QVariant acoes = daLogica("acoes");
        const int revisao = estado->revisao();
        // Starts the same load the page does after the player closes, without waiting for it. The
        // revision, read beforehand, tells when it has finished.
        semEsperar(estado->carregar());
        QTRY_VERIFY(estado->revisao() > revisao);
        QTRY_VERIFY(daLogica("principalAtivo").toBool());
        QVERIFY2(daLogica("acoes") != acoes, "the reload left the actions as they were");
        if (focado == u"acao_inicio")
            QVERIFY(!visivel(focado));
        QTRY_COMPARE(nomeFocado(), depois);
        QVERIFY(testes::focoDesenhado(janela().activeFocusItem()));
        TELVIO_CONTINUA_IGUAL(nomeFocado(), depois);

        // A step forward and one back show that the focus is a working place in the Tab order, and
        // not just an item that reports focus after the rebuild.
        QTest::keyClick(&janela(), Qt::Key_Tab);
        QCOMPARE(nomeFocado(), proximo);
        QTest::keyClick(&janela(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(nomeFocado(), depois);
        // Only the main button opens the player. Enter on the other actions would change a mark,
        // start a download or open a menu.
        if (depois != u"botaoPrincipal")
            return;
        // Enter presses the button that has the focus: the player opens.
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().profundidade(), 3);
        QVERIFY(estadoDaTela<PlayerScreenState>(nav().topo()));
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 2);
    }

    // A season the server answers with no episodes says so where the
    // spinner was; the other season, which has them, shows them.
    void temporadaSemEpisodios_data()
    {
        QTest::addColumn<int>("largura");
        QTest::newRow("largo") << 1280;
        QTest::newRow("estreito") << 500;
    }
    void temporadaSemEpisodios()
    {
        QFETCH(int, largura);
        m_episodiosVazios = true;
        palco(largura);
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(pronto(estado));
        QTRY_VERIFY(estado->episodiosVazios());
        QQuickItem* aviso = nullptr;
        // The lookup is inside the checked expression because QTRY evaluates it again on each
        // attempt. The pointer is thus filled on the attempt that finds the notice, and can be
        // used afterwards.
        QTRY_VERIFY((aviso = achar(QStringLiteral("semEpisodios"))) && aviso->isVisible());
        QCOMPARE(aviso->property("text").toString(), QStringLiteral("Nenhum episódio nesta temporada."));
        // Empty, loading and failed are three separate states of the same area, and only the empty
        // notice may be seen when the server answered with no episodes.
        QVERIFY(!visivel(QStringLiteral("esperaEpisodios")));
        QVERIFY(!visivel(QStringLiteral("falhaEpisodios")));
        if (largura == 1280)
            capturar(QStringLiteral("details_season_empty_desktop.png"));
        // The server has episodes again from this point, but the page does not know until it asks.
        // The retry must replace the notice with the list without leaving the spinner behind.
        m_episodiosVazios = false;
        estado->tentarEpisodiosDeNovo();
        QTRY_VERIFY(!estado->episodes().isEmpty());
        QTRY_VERIFY(!aviso->isVisible());
        QVERIFY(!visivel(QStringLiteral("esperaEpisodios")));
    }

    void tocarSoUmaVez()
    {
        // A position of zero means there is no resume point, so the player should receive no
        // starting position. The page is opened with automatic play, and no click follows.
        m_mudancas = {{"UserData", QJsonObject{{"PlaybackPositionTicks", 0}, {"Played", false}, {"IsFavorite", false}}}};
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"), true);
        QTRY_COMPARE(nav().profundidade(), 3);
        auto* player = estadoDaTela<PlayerScreenState>(nav().topo());
        QVERIFY(player);
        QCOMPARE(player->argumentos().posicaoInicial, std::nullopt);
        const int revisao = estado->revisao();
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 2);
        QTRY_VERIFY(estado->revisao() > revisao);
        // Runs what the reload may have queued. A second automatic play would push another player
        // and bring the depth back to 3, so the check has to come after it.
        QCoreApplication::processEvents();
        QCOMPARE(nav().profundidade(), 2);
        QVERIFY(estado->tocouAuto());
    }

    void tocarUmaVezComTrocaDeCopiaAtrasada()
    {
        // The page opens on the HD copy; the 4K one is found only after the play started.
        AppSettings::setPreferredVersion(QStringLiteral("4k"));
        // The delay in milliseconds must be longer than the page takes to load and open the
        // player; otherwise the copies arrive first and the case under test never happens.
        m_atrasoCopias = 1500;
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("Céu de Vidro"), true);
        const QString idHd = estado->serieId();
        QTRY_COMPARE(nav().profundidade(), 3);
        QVERIFY(estadoDaTela<PlayerScreenState>(nav().topo()));
        // Checks the premise of the test: the player is already open and the page is still on the
        // first copy. If this fails, the delay was too short on that run, which says nothing about
        // double playback.
        QVERIFY2(estado->serieId() == idHd, "the copies answered before the play");
        QTRY_VERIFY(estado->serieId() != idHd);
        // The new copy's layout has all it needs to play: it must not.
        auto* detalhes = qobject_cast<QQuickItem*>(estado->parent());
        QVERIFY(detalhes);
        // The layout asks for its target episode's Atmos copies only once it
        // has taken the target in and checked whether to play it.
        const auto alvoTomado = [&] {
            // All three are needed: the page has loaded from the server, it has an item, and that
            // item is the copy now shown. During the switch the old copy's item can still be there
            // under the new id.
            if (!estado->loadedFromServer() || !estado->item() || estado->item()->id != estado->serieId())
                return false;
            const QList<fakes::PedidoRecebido> pedidos = m_jf.servidor().pedidos();
            // Looks for a GET whose last two path parts are Items and an id, where the id is an
            // episode of the current series. The log also holds the first copy's requests, but
            // their SeriesId is the old one, so they do not count.
            return std::any_of(pedidos.cbegin(), pedidos.cend(), [&](const fakes::PedidoRecebido& p) {
                if (p.metodo != "GET" || p.caminho.section(u'/', -2, -2) != u"Items")
                    return false;
                const QJsonObject pedido = m_jf.item(p.caminho.section(u'/', -1));
                return pedido.value("Type").toString() == u"Episode"
                    && pedido.value("SeriesId").toString() == estado->serieId();
            });
        };
        QTRY_VERIFY(alvoTomado());
        const auto ativo = [&] {
            // Searched from the details page and not from the top page, because the player is on
            // top of it at this point.
            QQuickItem* layout = testes::itemPorNome(detalhes, QStringLiteral("DetalhesNovo"));
            QObject* logica = layout ? layout->property("logica").value<QObject*>() : nullptr;
            return logica && logica->property("principalAtivo").toBool();
        };
        QTRY_VERIFY(ativo());
        // Queued work gets its turn before the count. A second play would make the depth 4; it
        // stays at 3, and closing that single player returns to the page.
        QCoreApplication::processEvents();
        QCOMPARE(nav().profundidade(), 3);
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 2);
    }

    void pessoaAbreSeusTitulos()
    {
        // The HD copy stays: its first season holds four episodes once copies are folded.
        AppSettings::setPreferredVersion(QStringLiteral("hd"));
        // The person page's body is the window less its margins: 1174 wide.
        palco(1174 + 40, 1060);
        DetailsScreenState* estado = abrir(QStringLiteral("Céu de Vidro"));
        QTRY_VERIFY(pronto(estado));
        QTRY_VERIFY(!todos(nav().topo(), QStringLiteral("elenco")).isEmpty());
        QTRY_VERIFY(daLogica("principalAtivo").toBool());
        estado->selecionarTemporadaId(estado->seasons().at(1).id);
        QTRY_COMPARE(todos(nav().topo(), QStringLiteral("EpisodioCartao")).size(), 4);
        capturar(QStringLiteral("details_series_desktop.png"));
        QQuickItem* elenco = todos(nav().topo(), QStringLiteral("elenco")).first();
        QTRY_VERIFY(elenco->property("count").toInt() >= 1);
        // The cast row lies below the fold: scrolled into view as the wheel would.
        QQuickItem* rolagem = achar(QStringLiteral("rolagem"));
        // The row's position is taken in the coordinates of the scrolled content, the same ones
        // contentY uses. Scrolling to 100 less puts the row 100 pixels below the top of the view:
        // a row at 900 gives a contentY of 800.
        const QPointF noConteudo =
            elenco->mapToItem(rolagem->property("contentItem").value<QQuickItem*>(), QPointF(0, 0));
        rolagem->setProperty("contentY", noConteudo.y() - 100);
        const QList<QQuickItem*> tiles = elenco->property("contentItem").value<QQuickItem*>()->childItems();
        QVERIFY(!tiles.isEmpty());
        clicar(tiles.first());
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("TitulosDaPessoaTv"));
        auto* pessoa = estadoDaTela<TitulosDaPessoaState>(nav().topo());
        QVERIFY(pessoa);
        QCOMPARE(pessoa->nome(), QStringLiteral("Ícaro Nunes"));
        QTRY_VERIFY(pessoa->carregado());
        // Five titles: the series' two copies come as one entry.
        QCOMPARE(pessoa->itens()->count(), 4);
        QQuickItem* grade = achar(QStringLiteral("grade"));
        QTRY_VERIFY(grade && grade->isVisible());
        // Nine cells of 118 take 1062 of the 1174 available, and the 112 left over make eight gaps
        // of 14.
        QCOMPARE(grade->property("colunas").toInt(), 9);
        QCOMPARE(grade->property("celula").toReal(), 118.0);
        capturar(QStringLiteral("details_person_desktop.png"));
        clicar(achar(QStringLiteral("voltar")));
        QTRY_COMPARE(nav().profundidade(), 2);
    }

    // A season chosen from its chip, with the page scrolled down to the
    // chips: the page stays where it was, the new episodes under the chips.
    void temporadaMantemARolagem()
    {
        // The low window makes the page taller than the view, so there is something to scroll.
        palco(1280, 720);
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(pronto(estado));
        QTRY_COMPARE(todos(nav().topo(), QStringLiteral("chip")).size(), 2);
        QTRY_COMPARE(todos(nav().topo(), QStringLiteral("EpisodioCartao")).size(), 3);
        // The cast lies below the episodes and adds to the content height, so it must be there
        // before the scroll range is measured.
        QTRY_VERIFY(!todos(nav().topo(), QStringLiteral("PessoaNova")).isEmpty());
        QQuickItem* rolagem = achar(QStringLiteral("rolagem"));
        QQuickItem* chip = todos(nav().topo(), QStringLiteral("chip")).at(1);
        // The furthest the page can scroll. The target is capped by it, because a contentY past
        // the end would be pulled back and then look like the very jump this test watches for.
        const qreal fim = rolagem->property("contentHeight").toReal() - rolagem->height();
        const qreal y = std::min(fim, chip->mapToItem(rolagem->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y() - 100);
        // Makes sure the page has really left the top. Near 0, a page that jumped back to the
        // start could pass for one that stayed.
        QVERIFY(y > 100);
        rolagem->setProperty("contentY", y);
        QTRY_COMPARE(rolagem->property("contentY").toReal(), y);
        clicar(chip);
        // The second season has 2 episodes and the first has 3, so the count itself shows that the
        // list was replaced.
        QTRY_COMPARE(todos(nav().topo(), QStringLiteral("EpisodioCartao")).size(), 2);
        QTRY_VERIFY(estado->loadedFromServer());
        // The sections below come back too; the page has not moved.
        QTRY_VERIFY(!todos(nav().topo(), QStringLiteral("PessoaNova")).isEmpty());
        QVERIFY2(std::abs(rolagem->property("contentY").toReal() - y) < 1,
                 qPrintable(QString::number(rolagem->property("contentY").toReal())));
        QVERIFY(testes::aVista(todos(nav().topo(), QStringLiteral("chip")).at(1)));
    }

    void colunasDaPessoa_data()
    {
        QTest::addColumn<double>("largura");
        QTest::addColumn<int>("colunas");
        // The count never goes below 3, however narrow the page, nor above 12, however wide. The
        // two rows in between are ordinary widths that fall inside those limits.
        QTest::newRow("estreito demais") << 200.0 << 3;
        QTest::newRow("461") << 461.0 << 3;
        QTest::newRow("1174") << 1174.0 << 9;
        QTest::newRow("nunca mais de 12") << 4000.0 << 12;
    }
    void colunasDaPessoa()
    {
        QFETCH(double, largura);
        QFETCH(int, colunas);
        QCOMPARE(TitulosDaPessoaState::colunas(largura), colunas);
    }

    void capturas()
    {
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        capturar(QStringLiteral("details_movie_wide_desktop.png"));
        // The first stage is destroyed before the second is made, and the state pointer taken from
        // it must not be used until the next line that opens the page assigns it again.
        m_palco.reset();
        palco(420);
        estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        capturar(QStringLiteral("details_movie_narrow_desktop.png"));
    }

    // "Informações da mídia" of the film's menu shows the film's own copy.
    void informacoesDaMidia()
    {
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        QTRY_VERIFY(visivel(QStringLiteral("acao_mais")));
        clicar(achar(QStringLiteral("acao_mais")));
        // The menu is a page of its own, and its progress reaches 1.0 when the opening movement
        // ends. A click before that could be aimed at a place the row has already left.
        QTRY_VERIFY(nav().profundidade() == 3 && nav().topo()->property("progresso").toReal() == 1.0);
        QTRY_VERIFY(visivel(QStringLiteral("linha_info")));
        clicar(achar(QStringLiteral("linha_info")));
        QTRY_VERIFY(visivel(QStringLiteral("blocoInfo")));
        QTRY_COMPARE(nav().topo()->property("progresso").toReal(), 1.0);
        QStringList rotulos;
        for (const QVariant& l : nav().topo()->property("linhas").toList())
            rotulos << l.toMap().value(QStringLiteral("rotulo")).toString();
        // The labels are compared as a whole list, so their order counts too. The numbers in
        // brackets are how many audio and subtitle tracks the film's copy has.
        QCOMPARE(rotulos, (QStringList{"Vídeo", "Contêiner", "Tamanho", "Áudios (3)", "Legendas (4)"}));
        // Rows are numbered from zero, so this is the fifth and last, the subtitles; once it is
        // visible, the whole block is drawn.
        QTRY_VERIFY(visivel(QStringLiteral("info_4")));
        capturar(QStringLiteral("details_media_info_desktop.png"));
        clicar(achar(QStringLiteral("fechar")));
        // One close goes straight back to the details page: the information took the menu's place
        // at depth 3 and did not add a level.
        QTRY_COMPARE(nav().profundidade(), 2);
    }

    // "Baixar" on the page tells a download that fails, as the item menu does.
    void baixarQueFalhaAvisa()
    {
        m_statusDownload = 500;
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        const QString id = m_jf.idDe("A Travessia");
        // Shows that the title starts without a local copy, so the same check at the end speaks of
        // this download and not of an earlier one.
        QVERIFY(!DownloadManager::instance().isDownloaded(id));
        QTRY_VERIFY(visivel(QStringLiteral("acao_baixar")));
        clicar(achar(QStringLiteral("acao_baixar")));
        QTRY_COMPARE(HostAvisos::instancia().texto(), QStringLiteral("Download iniciado — acompanhe na área Downloads"));
        // The version the page marks, at its own id: the item's id would give the primary file.
        const std::optional<JfVersion> versao = estado->versaoAuto(estado->item()->mediaSources);
        QVERIFY(versao);
        QTRY_VERIFY(!m_jf.servidor().pedidosPara(QStringLiteral("/Items/") + versao->id + QStringLiteral("/Download")).isEmpty());
        QTRY_VERIFY(!DownloadManager::instance().isDownloading(id));
        // The failure follows the start notice.
        QTRY_COMPARE(HostAvisos::instancia().pendentes(), 1);
        // Notices are shown one at a time. The failure waits behind the start notice, and hiding
        // the current one brings it up without waiting for its time to run out.
        HostAvisos::instancia().esconderAtual();
        QCOMPARE(HostAvisos::instancia().texto(), QStringLiteral("Não foi possível concluir o download."));
        QVERIFY(!DownloadManager::instance().isDownloaded(id));
    }

    void erroSemTitulo()
    {
        palco(1280);
        m_falharItem = true;
        const QString id = m_jf.idDe("Terra Alta");
        // This test does not go through abrir, so the id has to be given by hand, or the
        // interceptor would not match the request and the load would succeed. No starting item is
        // passed either, which leaves the page with nothing to show but the error.
        m_idMudado = id;
        const DetailsScreen tela{m_client, id, std::nullopt, {}, false};
        QVERIFY(m_palco->abrir<DetailsScreenState>(tela));
        // Given 10 seconds in place of the usual 5 of QTRY, as the error view appears only after
        // the load has been given up.
        QTRY_VERIFY_WITH_TIMEOUT(visivel(QStringLiteral("vistaErro")), 10000);
        capturar(QStringLiteral("details_error_desktop.png"));
        m_falharItem = false;
        clicar(achar(QStringLiteral("tentarDeNovo")));
        QTRY_VERIFY(achar(QStringLiteral("DetalhesNovo")));
    }

    // What the page shows when the choice is the engine's is what libmpv takes.
    void motorEscolheComoAPagina_data()
    {
        QTest::addColumn<QStringList>("audios");
        QTest::addColumn<QStringList>("legendas");
        // Each list holds one disposition per track, in file order, and "0" means no mark. The
        // rows cover the default mark on the first, the second or no track, and a forced subtitle
        // both alone and next to a plain one.
        QTest::newRow("audio padrao, so uma legenda, forcada") << QStringList{"0", "default"} << QStringList{"forced"};
        QTest::newRow("nenhum audio padrao, legenda padrao") << QStringList{"0", "0"} << QStringList{"default"};
        QTest::newRow("forcada ao lado de uma comum") << QStringList{"0", "0"} << QStringList{"forced", "0"};
        QTest::newRow("segunda legenda padrao") << QStringList{"default", "0"} << QStringList{"0", "default"};
        QTest::newRow("nenhuma marcada") << QStringList{"0", "0"} << QStringList{"0", "0"};
    }
    void motorEscolheComoAPagina()
    {
        QFETCH(QStringList, audios);
        QFETCH(QStringList, legendas);
        fakes::VideoDeTeste v;
        v.segundos = 2;
        v.audios = {{QStringLiteral("por"), {}, 1, false, audios.at(0)},
                    {QStringLiteral("eng"), {}, 1, false, audios.at(1)}};
        v.legendas = {{QStringLiteral("por"), {}, 1, false, legendas.at(0)}};
        if (legendas.size() > 1)
            v.legendas.append({QStringLiteral("eng"), {}, 1, false, legendas.at(1)});
        const QString arquivo = fakes::gerarVideo(m_dir.path(), QStringLiteral("faixas%1").arg(m_caso), v);
        QVERIFY(!arquivo.isEmpty());
        MotorMpv motor;
        QVERIFY(motor.disponivel());
        // Null video and audio outputs let mpv load the file and choose its tracks with no window
        // or sound device.
        motor.definirPropriedade(QStringLiteral("vo"), QStringLiteral("null"));
        motor.definirPropriedade(QStringLiteral("ao"), QStringLiteral("null"));
        bool carregou = false;
        // Connected before the file is opened, so the signal cannot arrive with nobody listening.
        connect(&motor, &MotorMpv::arquivoCarregado, this, [&] { carregou = true; });
        semEsperar(motor.abrir(arquivo));
        QTRY_VERIFY(carregou);
        std::optional<int> audioMpv;
        std::optional<int> legendaMpv;
        // mpv gives all kinds of track in one list, so audio and subtitles are counted apart, from
        // zero, to match the positions in the page's lists. With two audio tracks, then two
        // subtitles and the last one selected, the subtitle result is 1. If none is selected the
        // result stays nullopt.
        int a = 0;
        int s = 0;
        for (const QJsonValue& f : motor.lerListaFaixas()) {
            const QJsonObject faixa = f.toObject();
            const QString tipo = faixa.value(QStringLiteral("type")).toString();
            if (tipo == u"audio") {
                if (faixa.value(QStringLiteral("selected")).toBool())
                    audioMpv = a;
                ++a;
            } else if (tipo == u"sub") {
                if (faixa.value(QStringLiteral("selected")).toBool())
                    legendaMpv = s;
                ++s;
            }
        }
        // Only the two marks are filled in, as these cases differ in nothing else that is passed
        // to the page's rules.
        const auto faixa = [](const QString& disposicao) {
            JfTrack t;
            t.isDefault = disposicao == u"default";
            t.forced = disposicao == u"forced";
            return t;
        };
        // Both sides are optionals, so this also holds the page to mpv when mpv selects no track:
        // nullopt has to meet nullopt, and a position of 0 would not do.
        QCOMPARE(audioMpv, audioDoMotor({faixa(audios.at(0)), faixa(audios.at(1))}));
        QList<JfTrack> faixasLegenda;
        for (const QString& d : legendas)
            faixasLegenda << faixa(d);
        QCOMPARE(legendaMpv, legendaDoMotor(faixasLegenda));
        motor.descartar();
    }
};

// The moc file has to be included in this source, after the class, because Q_OBJECT is used in a
// class that no header declares.
TELVIO_TESTE(QGuiApplication, TstDetalhesTela)
#include "tst_detalhestela.moc"
