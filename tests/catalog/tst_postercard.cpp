/*
 * Checks the poster card in a real window against a fake media server: its text, badges, click
 * target, hold of select, focus signal, pictures and drawn pixels. Most tests come as a pair,
 * where the data function lists the rows and the test builds a bench, puts one card on the first
 * page of a navigation stack and looks up the card's parts by name. Two tests load a QML scene of
 * their own instead, to see several cards at once. The server and the client are made once for the
 * whole run, so the state that tests change, such as the TV flag and the failing of images, is put
 * back around each test.
 */
#include "support/ProgramaDeTestes.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/Palco.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"
#include "app/foco/DetectorSegurar.h"
#include "app/imagens/CacheImagens.h"
#include "app/tema/IconeFonte.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "core/Globais.h"
#include "fakes/JellyfinFalso.h"
#include "features/catalog/DetailsScreen.h"
#include "features/catalog/PosterCardState.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

namespace {

// Sets only the id, the name and the type; a test adds the year, path or progress it is about, so
// nothing else can affect what the card shows.
JfItem filme(const QString& id, const QString& nome)
{
    JfItem i;
    i.id = id;
    i.name = nome;
    i.type = QStringLiteral("Movie");
    return i;
}

// An empty optional stands for a field the server did not send. The episode number comes before
// the season: "5, 2" is episode 5 of season 2, shown as T2E5.
JfItem episodio(const QString& id, const QString& nome, std::optional<QString> serie, std::optional<QString> idSerie,
                std::optional<int> numero, std::optional<int> temporada)
{
    JfItem i;
    i.id = id;
    i.name = nome;
    i.type = QStringLiteral("Episode");
    i.seriesName = serie;
    i.seriesId = idSerie;
    i.indexNumber = numero;
    i.parentIndexNumber = temporada;
    return i;
}

// One card on the first page of a stack, with the network images of `dados`.
class Bancada {
public:
    // The provider must be registered before a card exists, since the card asks for its poster as
    // soon as it is created. The engine takes ownership of the provider, so nothing here deletes
    // it.
    explicit Bancada(const QString& pastaDisco, QSize tamanho = {800, 600}) : palco(tamanho)
    {
        palco.engine.addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(pastaDisco, memoria));
        palco.janela->requestActivate();
        // Items get active focus only in an active window. A timeout here just warns, so tests
        // that need no focus still run and the others fail at their own focus check.
        if (!QTest::qWaitForWindowActive(palco.janela.get()))
            qWarning("the test window did not become active");
    }

    // Builds the card from inline QML, with the properties set before its creation completes.
    // Returns null after printing the QML errors when the text does not load.
    QQuickItem* card(const QVariantMap& propriedades)
    {
        QQmlComponent componente(&palco.engine);
        // The address is only the base for the inline text, used in error messages and for
        // relative names; no file is read from it.
        componente.setData("import Telvio\nimport Telvio.Catalog\nPosterCard {}", QUrl(QStringLiteral("file:///cena/Card.qml")));
        auto* item = qobject_cast<QQuickItem*>(componente.createWithInitialProperties(propriedades));
        if (!item) {
            qWarning() << componente.errors();
            return nullptr;
        }
        // The page's child, so that it goes with it: what the test makes from C++ is the test's.
        item->setParent(palco.navegador->pagina(0));
        // The parent set above gives ownership only. The parent item is what puts the card in the
        // scene, where it is drawn and gets mouse and keys.
        item->setParentItem(palco.navegador->pagina(0));
        item->setPosition({40, 40});
        return item;
    }

    // A focusable neighbour that the focus can move to.
    QQuickItem* vizinho()
    {
        QQmlComponent componente(&palco.engine);
        componente.setData("import QtQuick\nItem { width: 20; height: 20; activeFocusOnTab: true }", QUrl());
        auto* item = qobject_cast<QQuickItem*>(componente.create());
        item->setParent(palco.navegador->pagina(0));
        item->setParentItem(palco.navegador->pagina(0));
        // Clear of the card, which starts at x 40 and is at most 200 wide in these tests, so it
        // ends at 240.
        item->setPosition({400, 40});
        return item;
    }

    // The details page opened above the first, or null.
    DetailsScreenState* detalhes() const
    {
        // At depth 1 there is just the page holding the card, so the top page is asked for a
        // details state only above that.
        return palco.navegador->profundidade() > 1 ? estadoDaTela<DetailsScreenState>(palco.navegador->topo()) : nullptr;
    }

    // Select is the default key because the hold tests use it; the Enter tests pass
    // Qt::Key_Return. The repeat flag marks events that a held key produces by itself.
    void tecla(QEvent::Type tipo, bool repeticao = false, int codigo = Qt::Key_Select)
    {
        testes::enviarTecla(*palco.janela, tipo, codigo, repeticao);
    }

    // Declared before the stack because members are destroyed in reverse order: the engine and the
    // image provider go first, while the cache they were given still exists.
    CacheImagens memoria;
    testes::Palco palco;
};

// Goes through the card's QML property, so it gives null for a null card and also when the
// property is absent or holds another type.
PosterCardState* estadoDe(QQuickItem* card)
{
    return card ? card->property("estadoCartao").value<PosterCardState*>() : nullptr;
}

DetectorSegurar* detectorDe(QQuickItem* card)
{
    return card ? card->property("detector").value<DetectorSegurar*>() : nullptr;
}

// The result has to be checked where a part may not have been created, as the badges in selos; the
// text parts are used directly.
QQuickItem* parte(QQuickItem* card, const char* nome)
{
    return testes::itemPorNome(card, QString::fromLatin1(nome));
}

} // namespace

// Qt Test runs init and cleanup around every row, not just around every function. The image folder
// m_disco is shared by the tests that do not make one of their own.
class TstPosterCard : public QObject {
    Q_OBJECT
    fakes::JellyfinFalso m_jf;
    // Every card gets this same pointer, which lets alvo check by identity that the details page
    // received the card's client.
    std::shared_ptr<JellyfinClient> m_cliente;
    QTemporaryDir m_disco;

    // The keys are the names of the card's QML properties. Tests vary the width and the title; the
    // client is the same for all of them.
    QVariantMap propriedades(const JfItem& item, qreal largura = 150, bool titulo = true) const
    {
        return {{QStringLiteral("client"), QVariant::fromValue(m_cliente)},
                {QStringLiteral("item"), QVariant::fromValue(item)},
                {QStringLiteral("largura"), largura},
                {QStringLiteral("showTitle"), titulo}};
    }
    // Gives items whose ids the fake server knows, for the tests that load pictures. The ids
    // passed to filme and episodio are made up.
    JfItem doServidor(const QString& nome) const { return JfItem::fromJson(m_jf.item(m_jf.idDe(nome))); }

private slots:
    // The server has to be running before a client is made for it. If this fails, Qt Test runs
    // none of the tests.
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        m_cliente = testes::clienteDo(m_jf);
    }
    void init()
    {
        testes::redefinirProcesso();
        // imagemAusente turns this on and does not turn it off itself, so without this line the
        // tests after it would get no pictures.
        m_jf.imagensFalham = false;
        m_jf.limparRegistros();
    }
    // Runs after a failed check too, so the TV flag set by segurar cannot leak into a desktop
    // test.
    void cleanup() { redefinirGlobais(); }

    // The title is the series name, or the item's own name when there is none. The second line is
    // the season and episode; without an episode number it is the year, and without a year it is
    // hidden.
    void linhas_data()
    {
        QTest::addColumn<JfItem>("item");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("segunda");

        JfItem comAno = filme("f1", "O Farol");
        comAno.productionYear = 2019;
        QTest::newRow("filme com ano") << comAno << "O Farol" << "2019";
        QTest::newRow("filme sem ano") << filme("f2", "Sem Data") << "Sem Data" << "";
        // A missing season counts as 1: number 4 with no season gives T1E4.
        QTest::newRow("episódio sem temporada") << episodio("e1", "Piloto", QStringLiteral("Terra Alta"), QStringLiteral("s"), 4, {})
                                                << "Terra Alta" << "T1E4";
        QTest::newRow("episódio T2E5") << episodio("e2", "Volta", QStringLiteral("Terra Alta"), QStringLiteral("s"), 5, 2)
                                       << "Terra Alta" << "T2E5";
        // The season alone is not enough for the second line: with season 1 but no number, the
        // card shows 2022.
        JfItem semNumero = episodio("e3", "Especial", QStringLiteral("Terra Alta"), QStringLiteral("s"), {}, 1);
        semNumero.productionYear = 2022;
        QTest::newRow("episódio sem número, com ano") << semNumero << "Terra Alta" << "2022";
        QTest::newRow("episódio sem número nem ano") << episodio("e4", "Extra", QStringLiteral("Terra Alta"), {}, {}, {})
                                                    << "Terra Alta" << "";
        QTest::newRow("episódio sem série") << episodio("e5", "Avulso", {}, {}, 1, 1) << "Avulso" << "T1E1";
    }
    void linhas()
    {
        QFETCH(JfItem, item);
        QFETCH(QString, titulo);
        QFETCH(QString, segunda);
        Bancada b(m_disco.path());
        QQuickItem* card = b.card(propriedades(item));
        QVERIFY(card);
        QCOMPARE(parte(card, "titulo")->property("text").toString(), titulo);
        // The part is read without a null check, so the card must create it even when there is
        // nothing to write in it; it is then just not visible.
        QCOMPARE(parte(card, "segundaLinha")->isVisible(), !segunda.isEmpty());
        if (!segunda.isEmpty())
            QCOMPARE(parte(card, "segundaLinha")->property("text").toString(), segunda);
    }

    void semTitulo()
    {
        Bancada b(m_disco.path());
        QQuickItem* card = b.card(propriedades(filme("f", "Oculto"), 150, false));
        QVERIFY(card);
        QVERIFY(!parte(card, "titulo")->isVisible());
        QVERIFY(!parte(card, "segundaLinha")->isVisible());
        // With the text hidden, only the poster's 2 by 3 frame is left: 150 * 1.5 = 225. A larger
        // height would mean that the hidden lines still take up room.
        QCOMPARE(card->height(), 225.0);
    }

    // A click opens the details of the target, with the card's item and versions.
    void alvo_data()
    {
        QTest::addColumn<JfItem>("item");
        QTest::addColumn<QString>("alvo");

        QTest::newRow("filme") << filme("f1", "O Farol") << "f1";
        // An episode leads to its series, so e1 opens s1. The next row has a series name but no
        // series id, and falls back to the episode's own id.
        QTest::newRow("episódio com série") << episodio("e1", "Piloto", QStringLiteral("Terra Alta"), QStringLiteral("s1"), 1, 1)
                                            << "s1";
        QTest::newRow("episódio sem id da série") << episodio("e2", "Piloto", QStringLiteral("Terra Alta"), {}, 1, 1) << "e2";
        JfItem serie = filme("s2", "Terra Alta");
        serie.type = QStringLiteral("Series");
        QTest::newRow("série") << serie << "s2";
    }
    void alvo()
    {
        QFETCH(JfItem, item);
        QFETCH(QString, alvo);
        item.versions = {filme("v1", "1080p"), filme("v2", "4K")};
        Bancada b(m_disco.path());
        QQuickItem* card = b.card(propriedades(item));
        QVERIFY(card);
        // The click needs window coordinates, hence the mapping. The point is halfway across the
        // 150 wide card and well inside its 225 high poster.
        QTest::mouseClick(b.palco.janela.get(), Qt::LeftButton, {}, card->mapToScene({75, 100}).toPoint());
        QTRY_VERIFY(b.detalhes());
        const DetailsScreen& args = b.detalhes()->argumentos();
        QCOMPARE(args.itemId, alvo);
        // The two ids can differ: in the row that opens s1, itemId is the series while the item
        // passed along is still the episode e1.
        QCOMPARE(args.item->id, item.id);
        QCOMPARE(args.versions.size(), 2);
        QVERIFY(args.client == m_cliente);
        QVERIFY(!args.tocar);
        // Escape closes it, back to the card.
        QTest::keyClick(b.palco.janela.get(), Qt::Key_Escape);
        QTRY_COMPARE(b.palco.navegador->profundidade(), 1);
    }

    void selos_data()
    {
        QTest::addColumn<JfItem>("item");
        QTest::addColumn<bool>("quatroK");
        QTest::addColumn<bool>("visto");
        QTest::addColumn<double>("barra");   // below 0: no bar

        JfItem simples = filme("a", "A");
        QTest::newRow("nada") << simples << false << false << -1.0;
        JfItem k = filme("b", "B");
        // Two things can bring up the 4K badge: the text 4K in the path, as here, or two media
        // sources with no path at all, as in the last row.
        k.path = QStringLiteral("/midia/B (2020) - 4K.mkv");
        QTest::newRow("4K") << k << true << false << -1.0;
        JfItem visto = filme("c", "C");
        // Played wins over progress: at 40 percent the card shows the watched badge and no bar.
        visto.played = true;
        visto.playedPercentage = 40;
        QTest::newRow("assistido com percentagem") << visto << false << true << -1.0;
        JfItem meio = filme("d", "D");
        meio.playedPercentage = 25;
        QTest::newRow("em andamento") << meio << false << false << 0.25;
        JfItem zero = filme("e", "E");
        // Progress of 0 counts as not started, so there is no empty bar.
        zero.playedPercentage = 0;
        QTest::newRow("percentagem zero") << zero << false << false << -1.0;
        JfItem tudo = filme("g", "G");
        tudo.mediaSourceCount = 2;
        tudo.playedPercentage = 60;
        QTest::newRow("4K em andamento") << tudo << true << false << 0.6;
    }
    void selos()
    {
        QFETCH(JfItem, item);
        QFETCH(bool, quatroK);
        QFETCH(bool, visto);
        QFETCH(double, barra);
        Bancada b(m_disco.path());
        QQuickItem* card = b.card(propriedades(item, 200));
        QVERIFY(card);
        // A part the card does not show may not be made at all.
        const auto mostra = [card](const char* nome) {
            // Being visible is not enough: a part with no width or height draws nothing and must
            // not count as shown.
            const QQuickItem* p = parte(card, nome);
            return p && p->isVisible() && p->width() > 0 && p->height() > 0;
        };
        QCOMPARE(mostra("selo4k"), quatroK);
        QCOMPARE(mostra("seloAssistido"), visto);
        QCOMPARE(mostra("barraProgresso"), barra >= 0);
        // The filled part is a fraction of the track: 25 percent fills a quarter of it. QCOMPARE
        // is fuzzy for doubles, so the 0.6 row does not depend on exact rounding.
        if (barra >= 0)
            QCOMPARE(parte(card, "progresso")->width(), parte(card, "barraProgresso")->width() * barra);
    }

    // The hold of select on TV, on the manual clock. Steps: "p" a press, "r"
    // an auto-repeat pair, "s" the release, "f" the focus moves away, "x" the
    // card is destroyed, a number advances the clock by that many ms.
    void segurar_data()
    {
        QTest::addColumn<QString>("passos");
        QTest::addColumn<bool>("longoAntesDeSoltar");
        QTest::addColumn<QString>("abre");   // "detalhes", "menu" or ""

        // One millisecond short of the limit, the release still counts as a plain select.
        QTest::newRow("abaixo de 550") << "p 549 s" << false << "detalhes";
        // Reaching 550 ms only makes the hold long; the menu is asked for at the release. That is
        // why the row that loses focus after 600 ms expects no menu.
        QTest::newRow("550") << "p 550 s" << true << "menu";
        // 200 + 200 + 150 = 550. If a repeat restarted the count, only the last 150 ms would be
        // held and the details would open.
        QTest::newRow("repetições não reiniciam") << "p 200 r 200 r 150 s" << true << "menu";
        QTest::newRow("repetições curtas") << "p 100 r 100 r s" << false << "detalhes";
        // A release whose press went elsewhere, for example to the page that was open before, must
        // do nothing.
        QTest::newRow("soltura sem pressão") << "s" << false << "";
        // A repeated press does not start a hold, so 600 ms later there is still nothing to
        // release.
        QTest::newRow("repetição sem pressão") << "r 600 s" << false << "";
        // Losing the focus at 300 ms drops the hold. The time goes on to 600 to show that the
        // timer no longer runs, and the release reaches the neighbour.
        QTest::newRow("foco sai no meio") << "p 300 f 300 s" << false << "";
        QTest::newRow("foco sai após 550") << "p 600 f s" << false << "";
        // The card dies at 300 ms and the clock then passes 550, where a timer left armed would
        // fire for a deleted card.
        QTest::newRow("card destruído") << "p 300 x 300" << false << "";
    }
    void segurar()
    {
        QFETCH(QString, passos);
        QFETCH(bool, longoAntesDeSoltar);
        QFETCH(QString, abre);
        globais().ehTv = true;
        // Made before the bench and destroyed after it, so the hold timer is armed and dropped
        // while the manual clock is in place.
        testes::RelogioManual relogio;
        Bancada b(m_disco.path());
        // Turns null when step "x" deletes the card, which is what the later checks on card rely
        // on.
        QPointer<QQuickItem> card = b.card(propriedades(filme("f1", "O Farol")));
        QVERIFY(card);
        QQuickItem* outro = b.vizinho();
        card->forceActiveFocus();
        QTRY_VERIFY(card->hasActiveFocus());
        QSignalSpy menu(estadoDe(card), &PosterCardState::menuPedido);
        // A plain pointer, valid only as long as the card: no row has a step that reads it after
        // "x", and the last check asks for the card first.
        DetectorSegurar* detector = detectorDe(card);

        for (const QString& passo : passos.split(QLatin1Char(' '))) {
            if (passo == QLatin1String("p")) {
                b.tecla(QEvent::KeyPress);
            } else if (passo == QLatin1String("r")) {
                // Both halves carry the repeat flag. That flag is what tells this release from the
                // real one, which ends the hold.
                b.tecla(QEvent::KeyRelease, true);
                b.tecla(QEvent::KeyPress, true);
            } else if (passo == QLatin1String("s")) {
                // Has to be read before the release is sent, because the release ends the hold and
                // clears it.
                if (card)
                    QCOMPARE(detector->longo(), longoAntesDeSoltar);
                b.tecla(QEvent::KeyRelease);
            } else if (passo == QLatin1String("f")) {
                outro->forceActiveFocus();
                QVERIFY(!card->hasActiveFocus());
                // The card does not stay shrunk.
                QVERIFY(!detector->longo());
            } else if (passo == QLatin1String("x")) {
                delete card.data();
            } else {
                relogio.avancar(std::chrono::milliseconds(passo.toInt()));
            }
        }
        // Lets queued work run before the checks, so that a page or a menu that should not open is
        // not missed for being late.
        QCoreApplication::processEvents();
        QCOMPARE(b.detalhes() != nullptr, abre == QLatin1String("detalhes"));
        QCOMPARE(menu.size(), abre == QLatin1String("menu") ? 1 : 0);
        // The details page's own reads arm their time limits; the hold timer is gone.
        if (abre != QLatin1String("detalhes"))
            QCOMPARE(relogio.alarmesAtivos(), 0);
        // A full hold time more, now with no key down: a timer left over from the steps would show
        // up as a second menu or as a hold still marked long.
        relogio.avancar(std::chrono::milliseconds(550));
        QCOMPARE(menu.size(), abre == QLatin1String("menu") ? 1 : 0);
        if (card)
            QVERIFY(!detector->longo());
    }

    // The held card is drawn shrunk while the key is down.
    void encolheAoSegurar()
    {
        globais().ehTv = true;
        testes::RelogioManual relogio;
        Bancada b(m_disco.path());
        QQuickItem* card = b.card(propriedades(filme("f1", "O Farol")));
        card->forceActiveFocus();
        QTRY_VERIFY(card->hasActiveFocus());
        // On TV, Return is held in the same way as the select key used in segurar.
        b.tecla(QEvent::KeyPress, false, Qt::Key_Return);
        relogio.avancar(550ms);
        // Polled, because the clock above is the manual one and the scale may need real time to
        // reach its final value.
        QTRY_COMPARE(card->scale(), 0.92);
        b.tecla(QEvent::KeyRelease, false, Qt::Key_Return);
        QTRY_COMPARE(card->scale(), 1.0);
    }

    // On the desktop select and Enter are the button's: Enter opens the
    // details at once, and nothing waits on the clock.
    void desktopEnter()
    {
        testes::RelogioManual relogio;
        Bancada b(m_disco.path());
        QQuickItem* card = b.card(propriedades(filme("f1", "O Farol")));
        card->forceActiveFocus();
        QTRY_VERIFY(card->hasActiveFocus());
        QSignalSpy menu(estadoDe(card), &PosterCardState::menuPedido);
        b.tecla(QEvent::KeyPress, false, Qt::Key_Return);
        // No release has been sent at this point: on the desktop the press alone opens the page.
        QTRY_VERIFY(b.detalhes());
        // Holding on does not turn into the menu: only the page's reads wait on the clock.
        relogio.avancar(550ms);
        QCOMPARE(menu.size(), 0);
    }

    void focoAvisa()
    {
        Bancada b(m_disco.path());
        QQuickItem* card = b.card(propriedades(filme("f1", "O Farol")));
        QQuickItem* outro = b.vizinho();
        // Connected by name because the card is held as a plain QQuickItem, which has no such
        // signal to point to.
        QSignalSpy foco(card, SIGNAL(focoMudou(bool)));
        card->forceActiveFocus();
        outro->forceActiveFocus();
        // Focus moves synchronously, so no wait is needed. Exactly two signals, one for gaining
        // and one for losing, also rules out repeats.
        QCOMPARE(foco.size(), 2);
        QCOMPARE(foco.at(0).at(0).toBool(), true);
        QCOMPARE(foco.at(1).at(0).toBool(), false);
    }

    // The poster comes from the series for an episode, at most 400 high,
    // and is decoded at the size its frame is drawn at, not the server's.
    void imagem()
    {
        Bancada b(m_disco.path());
        QQuickItem* card = b.card(propriedades(doServidor(QStringLiteral("Episódio 2")), 200));
        QVERIFY(card);
        QQuickItem* img = parte(card, "imagem");
        // 1 is Image.Ready and 3, which imagemAusente waits for, is Image.Error.
        QTRY_COMPARE(img->property("status").toInt(), 1);
        // The card shows an episode, but the request must carry the id of its series.
        const QString serie = m_jf.idDe(QStringLiteral("Terra Alta"));
        const auto pedidos = m_jf.leiturasDiretas();
        QVERIFY(std::any_of(pedidos.begin(), pedidos.end(), [&](const fakes::PedidoRecebido& p) {
            return p.caminho == QStringLiteral("/Items/%1/Images/Primary").arg(serie)
                && p.parametro(QStringLiteral("maxHeight")) == QLatin1String("400");
        }));
        // The implicit size is that of the decoded picture. Fractions are rounded up, so a frame
        // 133.3 wide needs a picture of 134.
        QCOMPARE(QSizeF(img->implicitWidth(), img->implicitHeight()),
                 QSizeF(std::ceil(img->width()), std::ceil(img->height())));
        QTRY_VERIFY(!parte(card, "reserva")->isVisible());
        // The picture's corners are cut round: its corner shows what lies
        // behind the card, the edge below the corner shows the picture.
        const QImage tela = b.palco.janela->grabWindow();
        // In the card's own coordinates this is (3, 3), inside the cut corner. The reference pixel
        // is at (-3, -3), outside the card, and the last one at (4, 23), below the curve.
        const QPoint canto = card->mapToScene(QPointF(3, 3)).toPoint();
        const QColor atras = tela.pixelColor(canto - QPoint(6, 6));
        QCOMPARE(tela.pixelColor(canto), atras);
        QVERIFY(tela.pixelColor(canto + QPoint(1, 20)) != atras);
    }

    // Cards declared inside a page's grid, many asking at once: each one's
    // bindings read the page's `estado` (not a state of the card's own) and
    // every poster is fetched from the media server and drawn, not only the
    // first one.
    void cartoesNaGradeDaPagina()
    {
        // A folder and a memory cache of its own, both empty, so the posters have to come from the
        // server.
        QTemporaryDir disco;
        testes::CenaQml cena({1100, 720});
        CacheImagens memoria;
        cena.engine().addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(disco.path(), memoria));
        // Context properties must be set before the scene is loaded, since its bindings look them
        // up by name while it is being created.
        cena.engine().rootContext()->setContextProperty(QStringLiteral("clienteDoTeste"), QVariant::fromValue(m_cliente));
        const QStringList nomes{QStringLiteral("O Farol"), QStringLiteral("A Travessia"), QStringLiteral("Terra Alta"),
                                QStringLiteral("Episódio 2"), QStringLiteral("Episódio 3")};
        // Holds six cards: the five titles and then "O Farol" again. Cards 0 and 5 therefore share
        // a poster, and the delegate below makes card 5 120 wide instead of 150.
        QVariantList lista;
        // The same title twice and at two widths: the same address at two sizes.
        for (const QString& nome : nomes + QStringList{QStringLiteral("O Farol")})
            lista.append(QVariant::fromValue(doServidor(nome)));
        cena.engine().rootContext()->setContextProperty(QStringLiteral("itens"), lista);
        // A GridView creates delegates only around its visible area. 1100 / 170 gives six columns,
        // so all six cards are in the first row and exist from the start.
        QQuickItem* raiz = cena.carregar(R"(
import QtQuick
import Telvio
import Telvio.Catalog
Item {
    // A screen's state, as every page names it.
    QtObject { id: estado; property var cliente: clienteDoTeste }
    GridView {
        id: grade
        anchors.fill: parent
        cellWidth: 170
        cellHeight: 300
        model: itens
        delegate: PosterCard {
            objectName: "cartao" + index
            client: estado.cliente
            item: modelData
            largura: index === 5 ? 120 : 150
        }
    }
}
)");
        QVERIFY(raiz);
        m_jf.limparRegistros();
        for (int i = 0; i < 6; ++i) {
            QQuickItem* card = cena.achar(QStringLiteral("cartao%1").arg(i));
            QVERIFY(card);
            QTRY_COMPARE_WITH_TIMEOUT(parte(card, "imagem")->property("status").toInt(), 1, 10000);
        }
        const auto pedidos = m_jf.leiturasDiretas();
        // Only three ids are expected for five titles, because both episodes show the poster of
        // "Terra Alta".
        for (const QString& nome : {QStringLiteral("O Farol"), QStringLiteral("A Travessia"), QStringLiteral("Terra Alta")}) {
            const QString caminho = QStringLiteral("/Items/%1/Images/Primary").arg(m_jf.idDe(nome));
            QVERIFY2(std::any_of(pedidos.begin(), pedidos.end(), [&](const fakes::PedidoRecebido& p) { return p.caminho == caminho; }),
                     qPrintable(nome));
        }
        QVERIFY(testes::salvarCaptura(cena.janela(), QStringLiteral("widgets_postercard_grade.png")));
        // Loaded is not drawn: every card's picture must reach the screen,
        // not only the first of a batch the scene graph draws together.
        const QImage tela = cena.janela().grabWindow();
        // The six columns end at x 1020 and the only row at y 300, so this point shows nothing but
        // the window's background.
        const QColor fundo = testes::pixel(tela, 1090, 700);
        for (int i = 0; i < 6; ++i) {
            QQuickItem* imagem = parte(cena.achar(QStringLiteral("cartao%1").arg(i)), "imagem");
            // The centre of the picture, far from the rounded corners, where the background would
            // show through even on a well drawn card.
            const QPointF meio = imagem->mapToScene(QPointF(imagem->width() / 2, imagem->height() / 2));
            QVERIFY2(!testes::parecido(testes::pixel(tela, int(meio.x()), int(meio.y())), fundo, 12),
                     qPrintable(QStringLiteral("card %1 draws no picture").arg(i)));
        }
    }

    void imagemAusente_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("falham");
        // People without a photo have no tag: the server answers 404.
        QTest::newRow("sem tag") << "Carla Dias" << false;
        // This title has a poster in the other tests, so here the error can come only from the
        // switch that makes the server fail images.
        QTest::newRow("servidor falha") << "O Farol" << true;
    }
    void imagemAusente()
    {
        QFETCH(QString, nome);
        QFETCH(bool, falham);
        m_jf.imagensFalham = falham;
        // An empty folder, so that no picture kept from another test can stand in for the reply
        // that has to fail.
        QTemporaryDir disco;
        Bancada b(disco.path());
        QQuickItem* card = b.card(propriedades(doServidor(nome)));
        QQuickItem* img = parte(card, "imagem");
        QTRY_COMPARE(img->property("status").toInt(), 3);
        QVERIFY(parte(card, "reserva")->isVisible());
    }

    // The card's icons come from the system font, by the package's names.
    void icones()
    {
        FonteIcones fonte;
        // Without a font family every icon lookup below would be meaningless, so its absence is
        // caught first.
        QVERIFY(!fonte.familia().isEmpty());
        QCOMPARE(fonte.caractere(QStringLiteral("check")), QString(QChar(0xE5CA)));
        QCOMPARE(fonte.caractere(QStringLiteral("movie")), QString(QChar(0xE02C)));
        // An unknown name gives an empty string, not some other icon.
        QVERIFY(fonte.caractere(QStringLiteral("sem_icone")).isEmpty());
    }

    // Supplies the tv column that galeria fetches.
    void galeria_data() { testes::porApresentacao(); }
    void galeria()
    {
        QFETCH(bool, tv);
        globais().ehTv = tv;
        testes::CenaQml cena({1180, 330});
        CacheImagens memoria;
        cena.engine().addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(m_disco.path(), memoria));
        cena.engine().rootContext()->setContextProperty(QStringLiteral("cliente"), QVariant::fromValue(m_cliente));

        JfItem farol = doServidor(QStringLiteral("O Farol"));
        JfItem travessia = doServidor(QStringLiteral("A Travessia"));
        travessia.path = QStringLiteral("/midia/A Travessia - 4K.mkv");
        JfItem visto = farol;
        visto.played = true;
        // Read again from the server instead of copied from the item above, whose path now says
        // 4K; this card is to show the progress bar without that badge.
        JfItem andamento = doServidor(QStringLiteral("A Travessia"));
        andamento.playedPercentage = 38;
        JfItem ep = doServidor(QStringLiteral("Episódio 3"));
        JfItem semFoto = doServidor(QStringLiteral("Carla Dias"));
        // The order matters to the scene and the checks: index 5 takes the focus, and index 6, a
        // person without a photo, is the one whose picture must fail.
        const QList<JfItem> itens{farol, travessia, visto, andamento, ep, farol, semFoto};
        QVariantList lista;
        for (const JfItem& i : itens)
            lista.append(QVariant::fromValue(i));
        cena.engine().rootContext()->setContextProperty(QStringLiteral("itens"), lista);

        // The row fits the window: 36 + 7 * 140 + 6 * 22 = 1148 of the 1180 available.
        QQuickItem* raiz = cena.carregar(R"(
import QtQuick
import Telvio
import Telvio.Catalog
Rectangle {
    color: Tema.fundoPagina
    Row {
        x: 36; y: 48
        spacing: 22
        Repeater {
            model: itens
            PosterCard {
                client: cliente
                item: modelData
                largura: 140
                autofocus: index === 5
            }
        }
    }
}
)");
        QVERIFY(raiz);
        QList<QQuickItem*> cards;
        // The first child is the Row. The Repeater is itself an item inside the Row, so cards are
        // picked by object name instead of taking every child.
        for (QQuickItem* c : raiz->childItems().first()->childItems()) {
            if (c->objectName() == QLatin1String("PosterCard"))
                cards.append(c);
        }
        QCOMPARE(cards.size(), 7);
        for (int i = 0; i < 6; ++i)
            QTRY_COMPARE(parte(cards[i], "imagem")->property("status").toInt(), 1);
        QTRY_COMPARE(parte(cards[6], "imagem")->property("status").toInt(), 3);
        // The capture must not be taken before the focus has arrived, or card 5 would be saved
        // without its focused look.
        QTRY_VERIFY(cards[5]->hasActiveFocus());
        QVERIFY(testes::salvarCaptura(cena.janela(), tv ? QStringLiteral("widgets_postercard_tv.png")
                                                         : QStringLiteral("widgets_postercard_desktop.png")));
    }
};

// Windows and fonts need a QGuiApplication. The moc file is included below because the class with
// Q_OBJECT is declared in a .cpp.
TELVIO_TESTE(QGuiApplication, TstPosterCard)
#include "tst_postercard.moc"
