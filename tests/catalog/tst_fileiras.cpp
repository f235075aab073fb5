/*
 * Tests how focus and scrolling behave in horizontal card rows, in a column of pills and in the TV
 * option dialog, by loading small QML scenes and sending them real key presses and mouse clicks.
 * The fixture builds a fresh rows scene before each test, and its helpers find items in that scene
 * by object name and read the name of the focused one. The gallery and dialog tests load a second
 * scene of their own and work on that instead. Tests that check scrolling in motion install a
 * manually advanced animation clock before the move that starts the scroll. Waiting checks are
 * used where the scene settles after the key, plain ones where the result must hold at once.
 */
#include "support/ProgramaDeTestes.h"
#include "support/AnimacaoManual.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/Concluir.h"
#include "support/AVista.h"
#include "support/RedefinirProcesso.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"
#include "support/Continua.h"
#include "app/foco/RolarSuave.h"
#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "core/Globais.h"
#include "features/tv/OpcoesTv.h"
#include "features/tv/TvComMenu.h"
#include "features/tv/TvMenuGlobal.h"

#include <QPainter>
#include <QTest>
#include <algorithm>

using namespace telvio;
using testes::CenaQml;

namespace {

// A side control at the left, two rows of twelve cards under a control at
// the top, a control past the rows' right end, and a column of pills that
// scrolls. The cards take the focus on a tap, as posters do.
const QByteArray cenaFileiras = R"(
import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Tv

Item {
    id: raiz
    property real alinhar: -1
    property Component fileira: Component {
        EntraPeloInicio {
            id: fileira
            property string prefixo
            width: 900; height: 90
            ListView {
                objectName: "lista" + fileira.prefixo
                anchors.fill: parent
                orientation: ListView.Horizontal
                keyNavigationEnabled: false
                cacheBuffer: 400
                leftMargin: 56
                spacing: 20
                model: 12
                delegate: TravaPontas {
                    required property int index
                    width: 140; height: 90
                    travaEsquerda: index === 0
                    travaDireita: index === 11
                    alinharEm: raiz.alinhar
                    Rectangle {
                        id: cartao
                        objectName: fileira.prefixo + index
                        anchors.fill: parent
                        activeFocusOnTab: true
                        focus: true
                        color: activeFocus ? "white" : "gray"
                        TapHandler { onTapped: cartao.forceActiveFocus(Qt.MouseFocusReason) }
                    }
                }
            }
        }
    }

    TvComMenu {
        objectName: "menu"
        anchors.fill: parent
        focus: true
        GrupoFocoTv {
            anchors.fill: parent
            focus: true
            Rectangle { objectName: "topo"; x: 400; y: 20; width: 100; height: 40; activeFocusOnTab: true; focus: true }
            Rectangle { objectName: "trilho"; x: 10; y: 100; width: 40; height: 300; activeFocusOnTab: true }
            Rectangle { objectName: "alem"; x: 1040; y: 100; width: 40; height: 300; activeFocusOnTab: true }
            Loader { x: 120; y: 100; sourceComponent: raiz.fileira; onLoaded: item.prefixo = "a" }
            Loader { x: 120; y: 240; sourceComponent: raiz.fileira; onLoaded: item.prefixo = "b" }
            Flickable {
                objectName: "coluna"
                x: 400; y: 380; width: 200; height: 300
                contentHeight: pilulas.height
                clip: true
                Column {
                    id: pilulas
                    spacing: 8
                    Repeater {
                        model: 30
                        delegate: TvPilula { objectName: "p" + index; text: "Pílula " + index }
                    }
                }
            }
        }
    }
}
)";


// The option dialog opens over this page.
const QByteArray cenaDialogo = R"(
import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Tv

Item {
    Navegador {
        objectName: "nav"
        anchors.fill: parent
        focus: true
        voltarComEsc: true
        paginaInicial: Component {
            Pagina { Rectangle { anchors.fill: parent; color: Tema.fundoPagina } }
        }
    }
}
)";

// Pills and round buttons in each state, over a TV page, each with its state
// written under it.
const QByteArray cenaGaleriaFileiras = R"(
import QtQuick
import Telvio
import Telvio.Catalog
import Telvio.Tv

Rectangle {
    id: galeria
    color: Tema.fundoPagina
    property int cliques: 0
    component Legenda: TextoSimples { font.pixelSize: 10; color: Tema.dica }
    Column {
        x: 48; y: 32
        spacing: 14
        TextoSimples { text: "Filtros"; font.pixelSize: 20; font.weight: Font.Bold }
        Row {
            spacing: 14
            Column { spacing: 8
                TvPilula { objectName: "neutra"; text: "Todos"; onClicked: galeria.cliques++ }
                Legenda { text: "normal" } }
            Column { spacing: 8
                TvPilula { objectName: "escolhida"; text: "Filmes"; selected: true }
                Legenda { text: "escolhida" } }
            Column { spacing: 8
                TvPilula { objectName: "focada"; text: "Séries" }
                Legenda { text: "em foco" } }
            Column { spacing: 8
                TvPilula { objectName: "focadaEscolhida"; text: "4K"; selected: true }
                Legenda { text: "escolhida, sem foco" } }
            Column { spacing: 8
                TvPilula { objectName: "comIcone"; text: "Ordenar"; icone: "sort" }
                Legenda { text: "com ícone" } }
            Column { spacing: 8
                TvPilula { text: "Gênero"; icone: "arrow_drop_down"; selected: true }
                Legenda { text: "ícone, escolhida" } }
        }
        Item { width: 1; height: 26 }
        TextoSimples { text: "Ações"; font.pixelSize: 20; font.weight: Font.Bold }
        Row {
            spacing: 22
            Column { spacing: 8
                TvRedondo { objectName: "redondo"; icone: "play_arrow" }
                Legenda { text: "normal" } }
            Column { spacing: 8
                TvRedondo { objectName: "redondoFocado"; icone: "✕" }
                Legenda { text: "em foco" } }
            Column { spacing: 8
                TvRedondo { icone: "⤓" }
                Legenda { text: "normal" } }
        }
    }
}
)";

// What the first page of `nav` opens its dialogs through, as a screen would.
Navegacao& navegacaoDe(const Navegador& nav)
{
    // The first page has to be a Pagina already loaded, since the cast result is dereferenced
    // directly. The dialog scene meets this through its paginaInicial.
    return *qobject_cast<Pagina*>(nav.pagina(0))->navegacao();
}

} // namespace

// Every test runs between init and cleanup, so m_cena holds the rows scene even in tests that
// never look at it. Those tests name their own scene galeria or dialogo and must call achar on it,
// because item(), focar() and enviar() reach only m_cena.
class TstFileiras : public QObject {
    Q_OBJECT
    std::unique_ptr<CenaQml> m_cena;
    // The home's actions, as a TV home would have set them: the menu has something to open.
    std::unique_ptr<AcoesMenuTv> m_acoes;

    // Looks the item up again at each call instead of keeping a pointer: a list releases cards
    // that scroll far away, so a stored pointer could outlive its card. Callers that may ask for a
    // released card check for null.
    QQuickItem* item(const QString& nome) { return m_cena->achar(nome); }
    // Gives an empty string when nothing has the focus, so a comparison with an expected name
    // fails with a readable message instead of crashing.
    QString nomeFocado()
    {
        auto* f = m_cena->janela().activeFocusItem();
        return f ? f->objectName() : QString();
    }
    // Puts the focus on the item directly, without an arrow key, so the row does not treat it as
    // an entry and keeps its scroll position. A failed QCOMPARE returns from this helper only; the
    // calling test goes on, already marked as failed.
    void focar(const QString& nome)
    {
        item(nome)->forceActiveFocus();
        QCOMPARE(nomeFocado(), nome);
    }
    void enviar(int tecla, bool repeticao = false) { testes::teclaRemota(m_cena->janela(), tecla, repeticao); }
    qreal x(const QString& lista) { return item(lista)->property("contentX").toReal(); }
    // Sets the position with no animation. The range is -56 at the start, because of the left
    // margin, to 1000 at the end: twelve cards of 140 with gaps of 20 make 1900, less the 900 that
    // are visible.
    void rolar(const QString& lista, qreal para)
    {
        item(lista)->setProperty("contentX", para);
        // Lets pending events run, so that work the list has queued for the new position is done
        // before the next key arrives.
        QTest::qWait(0);
    }
    TvComMenu* menu() { return m_cena->achar<TvComMenu>(QStringLiteral("menu")); }

private slots:
    // The order matters: process state is reset first, then the menu is given its actions, and
    // only then is the scene loaded. Tests may therefore start from "topo" focused and the second
    // row's first card present.
    void init()
    {
        testes::redefinirProcesso();
        m_acoes = std::make_unique<AcoesMenuTv>(AcoesMenuTv::Campos{});
        // Only a raw pointer is handed over, so m_acoes stays the owner. One test destroys the
        // actions on purpose to get a menu with nothing to open.
        TvMenuGlobal::definir(std::nullopt, {}, m_acoes.get());
        m_cena = std::make_unique<CenaQml>(QSize(1100, 700));
        QVERIFY(m_cena->carregar(cenaFileiras));
        // The focus flags lead from the menu through the focus group to "topo". Waiting for active
        // focus also makes sure that the window takes keys before a test sends one.
        QTRY_VERIFY(item(QStringLiteral("topo")) && item(QStringLiteral("topo"))->hasActiveFocus());
        QTRY_VERIFY(item(QStringLiteral("b0")));
    }
    // The reverse of init: the scene holding the menu goes before the actions. A test that has
    // already dropped the actions is fine, as resetting an empty pointer does nothing.
    void cleanup()
    {
        m_cena.reset();
        m_acoes.reset();
    }

    void setaParaUmaFileiraRoladaVoltaAoInicio_data()
    {
        // The two distances differ in whether the first card still exists. With a buffer of 400, a
        // list at 300 keeps cards from -100 on, so b0 at 0 to 140 is there; at 700 it keeps them
        // from 300 on, so b0 has to be made again.
        QTest::addColumn<qreal>("rolada");
        // The card the traversal picked is still laid out after the jump, or already released.
        QTest::newRow("pouco rolada") << 300.0;
        QTest::newRow("muito rolada") << 700.0;
    }
    // Enters a scrolled row with Down and expects it back at its start, which is contentX -56
    // because of the left margin. The position is checked twice, right after the key and after 400
    // ms of animation time, since a scroll begun by the focus change would only show later.
    void setaParaUmaFileiraRoladaVoltaAoInicio()
    {
        QFETCH(qreal, rolada);
        testes::AnimacaoManual driver;
        // Installed before the key, so that a scroll started by the key runs on this clock and
        // moves only when the test advances it.
        driver.install();
        focar(QStringLiteral("a3"));
        rolar(QStringLiteral("listab"), rolada);
        enviar(Qt::Key_Down);
        // At once at the start; the first card after the list has laid it out.
        QCOMPARE(x(QStringLiteral("listab")), -56.0);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("b0"));
        // The traversal's own scroll towards the card it picked does not undo the jump.
        driver.avancar(400);
        QCOMPARE(x(QStringLiteral("listab")), -56.0);
        driver.uninstall();
    }

    // The starting points sit over or under a card other than the first, so a purely geometric
    // move would give another result. The centre of "topo" is at 450 in the window, which is 450 -
    // 120 - 56 = 274 along the first row and so over a1 (160 to 300), yet a0 is expected.
    void entradaPorSeta_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("para");
        QTest::newRow("de cima") << "a4" << int(Qt::Key_Down) << "b0";
        QTest::newRow("de baixo") << "b3" << int(Qt::Key_Up) << "a0";
        QTest::newRow("do topo") << "topo" << int(Qt::Key_Down) << "a0";
    }
    void entradaPorSeta()
    {
        QFETCH(QString, de);
        QFETCH(int, tecla);
        QFETCH(QString, para);
        focar(de);
        enviar(tecla);
        // The row is at its start: at once, and only that card holds the focus.
        QCOMPARE(nomeFocado(), para);
        for (int i = 0; i < 12; ++i) {
            // The first letter of the target is the prefix of its row, so "b0" leads to checks of
            // b0 to b11. Cards the list has not laid out give null and are skipped.
            const QString nome = para.left(1) + QString::number(i);
            if (auto* cartao = item(nome))
                QCOMPARE(cartao->hasActiveFocus(), nome == para);
        }
        // The flag was seen during the move and is gone after it.
        QTRY_VERIFY(!globais().rolagemPorFoco);
    }

    // Moves within a row must step from card to card. If the row took each focus change for an
    // entry, the focus would fall back to b0 after every arrow.
    void setasDentroDaFileiraNaoReiniciam()
    {
        focar(QStringLiteral("b0"));
        enviar(Qt::Key_Right);
        enviar(Qt::Key_Right);
        enviar(Qt::Key_Right);
        // Runs queued events before the check, so a jump to the start that was merely postponed
        // would be seen here.
        QTest::qWait(0);
        QCOMPARE(nomeFocado(), QStringLiteral("b3"));
        enviar(Qt::Key_Left);
        QTest::qWait(0);
        QCOMPARE(nomeFocado(), QStringLiteral("b2"));
    }

    // Focus gained by a tap must leave the row where it is, unlike an arrow from outside. The
    // point is 300 into a list scrolled by 700, so it hits content position 1000, inside b6 (960
    // to 1100).
    void cliqueNumaFileiraRoladaNaoReiniciaNada()
    {
        rolar(QStringLiteral("listab"), 700);
        focar(QStringLiteral("a1"));
        // The card under the point (120 + 300 in the window, 700 into the list).
        QTest::mouseClick(&m_cena->janela(), Qt::LeftButton, {}, QPoint(120 + 300, 240 + 45));
        QTRY_VERIFY(nomeFocado().startsWith(QLatin1Char('b')));
        const QString clicado = nomeFocado();
        // Keeps watching the focus for a while, because a late jump to the first card would pass a
        // single check made right after the click.
        TELVIO_CONTINUA_IGUAL(nomeFocado(), clicado);
        QVERIFY(clicado != QLatin1String("b0"));
        QCOMPARE(x(QStringLiteral("listab")), 700.0);
    }

    // Left on the first card opens the menu through the card's travaEsquerda lock. Closing the
    // menu has to return the focus to that same card, which the later steps rely on.
    void esquerdaNaPrimeiraAbreOMenuUmaVezPorPressao()
    {
        focar(QStringLiteral("b0"));
        enviar(Qt::Key_Left);
        QVERIFY(menu()->aberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        menu()->fechar();
        QCOMPARE(nomeFocado(), QStringLiteral("b0"));
        // Held: the repeats neither reopen it nor leave the row.
        enviar(Qt::Key_Left, true);
        enviar(Qt::Key_Left, true);
        QVERIFY(!menu()->aberto());
        QCOMPARE(nomeFocado(), QStringLiteral("b0"));
        // A fresh press after the repeats opens the menu again, so ignoring repeats must not leave
        // the lock stuck.
        enviar(Qt::Key_Left);
        QVERIFY(menu()->aberto());

        // No menu to open: the key is still used, the focus stays in the row.
        menu()->fechar();
        // The menu is closed first, then its actions are destroyed while the scene stays alive.
        // From here on a Left on b0 has nothing to open.
        m_acoes.reset();
        enviar(Qt::Key_Left);
        QVERIFY(!menu()->aberto());
        QCOMPARE(nomeFocado(), QStringLiteral("b0"));
        // Without the lock the traversal would have left the row.
        focar(QStringLiteral("b1"));
        enviar(Qt::Key_Left);
        enviar(Qt::Key_Left);
        QCOMPARE(nomeFocado(), QStringLiteral("b0"));
    }

    // The static call looks for a menu around the given item. Null has none, and the window's
    // content item lies outside the TvComMenu, so both give false; b0 is inside it.
    void abrirSemMenuEmVolta()
    {
        QVERIFY(!TvComMenu::abrir(nullptr));
        QVERIFY(!TvComMenu::abrir(m_cena->janela().contentItem()));
        QVERIFY(TvComMenu::abrir(item(QStringLiteral("b0"))));
        // Open already: still true, nothing changes.
        QVERIFY(TvComMenu::abrir(item(QStringLiteral("b0"))));
        QVERIFY(menu()->aberto());
    }

    // Right on the last card must not reach "alem", the control at x 1040, just past the rows'
    // right end at 1020. Both a fresh press and a repeat are tried.
    void direitaNaUltimaFicaOnde()
    {
        // Called by name because the test holds the list as a plain QQuickItem. The list must be
        // scrolled first: at its start it lays out cards up to about -56 + 900 + 400 = 1244, and
        // b11 begins at 1760.
        QMetaObject::invokeMethod(item(QStringLiteral("listab")), "positionViewAtEnd");
        QTRY_VERIFY(item(QStringLiteral("b11")));
        focar(QStringLiteral("b11"));
        enviar(Qt::Key_Right);
        enviar(Qt::Key_Right, true);
        QCOMPARE(nomeFocado(), QStringLiteral("b11"));
        // The item before the end is not locked: Right moves on.
        focar(QStringLiteral("b10"));
        enviar(Qt::Key_Right);
        QCOMPARE(nomeFocado(), QStringLiteral("b11"));
    }

    // Checks that the focused card is scrolled to a fixed distance from the list's left edge,
    // first in motion and then at rest. With cards 160 apart, b2 begins at 320, so the list has to
    // stop at 320 - 56 = 264.
    void alinhaOFocadoNaMargem()
    {
        // The delegates bind alinharEm to this property, so setting it on the root changes the
        // cards already made. The other tests run with its initial -1.
        m_cena->raiz()->setProperty("alinhar", 56);
        testes::AnimacaoManual driver;
        driver.install();
        focar(QStringLiteral("b0"));
        enviar(Qt::Key_Right);
        enviar(Qt::Key_Right);
        QCOMPARE(nomeFocado(), QStringLiteral("b2"));
        // After the next frame, b2's left edge goes to 56 from the list's: 2 × 160 along.
        QTRY_VERIFY(item(QStringLiteral("listab"))->findChild<QAbstractAnimation*>());
        // Stops partway to prove that the list glides instead of jumping: it must have left -56
        // and not yet reached 264. The next 100 ms, 190 in all, must complete the move.
        driver.avancar(90);
        const qreal meio = x(QStringLiteral("listab"));
        QVERIFY(meio > -56 && meio < 264);
        driver.avancar(100);
        QCOMPARE(x(QStringLiteral("listab")), -56.0 + 320);

        // Already there (under 1 px away): no animation.
        auto* lista = item(QStringLiteral("listab"));
        // Places the list 0.6 from the target of 264. The focus then leaves b2 and returns, which
        // asks for the alignment again; the value must stay at 264.6 and not be corrected.
        lista->setProperty("contentX", 264.6);
        focar(QStringLiteral("topo"));
        focar(QStringLiteral("b2"));
        // An animation object may remain under the list from the earlier scroll, so its state is
        // checked and not its existence.
        QVERIFY(testes::continua([&] {
            const auto animacoes = lista->findChildren<QAbstractAnimation*>();
            return std::none_of(animacoes.begin(), animacoes.end(),
                                [](QAbstractAnimation* a) { return a->state() == QAbstractAnimation::Running; });
        }));
        QCOMPARE(x(QStringLiteral("listab")), 264.6);
        driver.uninstall();
    }

    // In a vertical Flickable the focused pill has to end up centred. Ten Downs start from p0,
    // which is near the top, and the clock is advanced only after the last one, so the target must
    // follow the latest focus and not the first.
    void focadoCentraNaListaPorUltimo()
    {
        testes::AnimacaoManual driver;
        driver.install();
        auto* coluna = item(QStringLiteral("coluna"));
        focar(QStringLiteral("p0"));
        // Down through the column: each pill stands in the middle, not at the end
        // where the traversal alone would put it.
        for (int i = 0; i < 10; ++i)
            enviar(Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("p10"));
        driver.avancar(400);
        auto* p = item(QStringLiteral("p10"));
        // The column starts at 0 in the content, so the pill's y is also its content position. Its
        // centre less half the view's 300 is the contentY that centres it; p10 of 30 is far enough
        // from both ends for the scroll limits not to change that.
        const qreal meio = p->y() + p->height() / 2 - coluna->height() / 2;
        QCOMPARE(coluna->property("contentY").toReal(), meio);

        // One already in the middle: nothing visible moves.
        focar(QStringLiteral("p9"));
        // Passing through p9 makes p10 gain the focus anew. No time is advanced in between, so the
        // list has to settle on p10's position again.
        focar(QStringLiteral("p10"));
        driver.avancar(400);
        QCOMPARE(coluna->property("contentY").toReal(), meio);
        driver.uninstall();
    }

    // One row per look, given as the expected fill colour. The row with a pill both chosen and
    // focused fixes the precedence: the focus colour wins over the chosen one.
    void pilulasERedondos_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("focar");
        QTest::addColumn<QColor>("fundo");
        const QColor fundoPagina(0x07, 0x07, 0x0C);
        // Ten per cent white laid over the page colour, worked out per channel: 7 + 0.1 × 248
        // rounds to 32 and 12 + 0.1 × 243 rounds to 36, giving (32, 32, 36).
        const QColor faixa = QColor(qRound(0x07 + 0.1 * (255 - 0x07)), qRound(0x07 + 0.1 * (255 - 0x07)),
                                    qRound(0x0C + 0.1 * (255 - 0x0C)));
        QTest::newRow("nenhum") << "neutra" << false << faixa;
        QTest::newRow("escolhida") << "escolhida" << false << QColor(0xE5, 0xA0, 0x0D);
        QTest::newRow("focada") << "focada" << true << QColor(0xF2, 0xF2, 0xF5);
        QTest::newRow("focada e escolhida: focada") << "focadaEscolhida" << true << QColor(0xF2, 0xF2, 0xF5);
        QTest::newRow("redondo") << "redondo" << false << faixa;
        QTest::newRow("redondo focado") << "redondoFocado" << true << QColor(0xF2, 0xF2, 0xF5);
        Q_UNUSED(fundoPagina);
    }
    // Compares one pixel of a rendered capture with the expected fill. The fetched flag focar
    // hides the method of that name here, so the item is focused directly.
    void pilulasERedondos()
    {
        QFETCH(QString, nome);
        QFETCH(bool, focar);
        QFETCH(QColor, fundo);
        CenaQml galeria(QSize(900, 300));
        QVERIFY(galeria.carregar(cenaGaleriaFileiras));
        auto* alvo = galeria.achar(nome);
        QVERIFY(alvo);
        if (focar)
            alvo->forceActiveFocus();
        // Inside the shape, clear of the label (which starts 17 in for pills) and of the round icon.
        const bool redondo = nome.startsWith(QLatin1String("redondo"));
        // Pills are sampled 9 in from the left at half height, round buttons 5 below the top at
        // half width. The point is mapped to the scene because the capture covers the whole
        // window.
        const QPointF ponto = alvo->mapToScene(redondo ? QPointF(alvo->width() / 2, 5) : QPointF(9, alvo->height() / 2));
        // Takes a new capture at each try, so a colour that is still changing has time to arrive.
        // The message shows the colour actually found.
        QTRY_VERIFY2(testes::parecido(testes::pixel(galeria.captura(), int(ponto.x()), int(ponto.y())), fundo),
                     qPrintable(testes::pixel(galeria.captura(), int(ponto.x()), int(ponto.y())).name()));
        if (nome == QLatin1String("focadaEscolhida")) {
            // Focus gone: it turns gold.
            galeria.achar(QStringLiteral("neutra"))->forceActiveFocus();
            QTRY_VERIFY(testes::parecido(testes::pixel(galeria.captura(), int(ponto.x()), int(ponto.y())),
                                         QColor(0xE5, 0xA0, 0x0D)));
        }
    }

    // Only the "neutra" pill raises the cliques counter, so the count tells exactly how often it
    // was activated. Three different OK keys give 3, a repeat adds nothing and a click makes 4.
    void pilulaAtivaComOkOuClique()
    {
        CenaQml galeria(QSize(900, 300));
        QVERIFY(galeria.carregar(cenaGaleriaFileiras));
        auto* pilula = galeria.achar(QStringLiteral("neutra"));
        pilula->forceActiveFocus();
        const auto cliques = [&] { return galeria.raiz()->property("cliques").toInt(); };
        for (int tecla : {int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Select)})
            QTest::keyClick(&galeria.janela(), Qt::Key(tecla));
        QCOMPARE(cliques(), 3);
        // A held OK presses once.
        testes::enviarTecla(galeria.janela(), QEvent::KeyPress, Qt::Key_Return, true);
        QCOMPARE(cliques(), 3);
        QTest::mouseClick(&galeria.janela(), Qt::LeftButton, {},
                          pilula->mapToScene(QPointF(pilula->width() / 2, pilula->height() / 2)).toPoint());
        QTRY_COMPARE(cliques(), 4);
    }

    void galeria_data() { testes::porApresentacao(); }
    // Draws the gallery in both presentations and saves one picture each. Two captures are needed
    // because the window can show only one focused control at a time.
    void galeria()
    {
        QFETCH(bool, tv);
        // Set before the scene is loaded, so that its items are created for the presentation under
        // test.
        globais().ehTv = tv;
        CenaQml galeria(QSize(900, 300));
        QVERIFY(galeria.carregar(cenaGaleriaFileiras));
        // One control has the focus at a time: the pills' half with a pill
        // focused, the buttons' half with a button focused.
        galeria.achar(QStringLiteral("focada"))->forceActiveFocus();
        testes::esperarQuadros(galeria.janela());
        QVERIFY(testes::conferirDesenho(galeria.janela(), QStringLiteral("pílulas")));
        const QImage comPilula = galeria.captura();
        galeria.achar(QStringLiteral("redondoFocado"))->forceActiveFocus();
        testes::esperarQuadros(galeria.janela());
        QVERIFY(testes::conferirDesenho(galeria.janela(), QStringLiteral("botões")));
        QImage imagem = galeria.captura();
        {
            // Copies the upper 150 logical pixels of the pill capture over the button capture. The
            // source rectangle counts device pixels while the painter works in logical ones: at a
            // ratio of 2, an area of 1800 by 300 is drawn into 900 by 150. The inner block ends
            // the painter before the image is saved.
            QPainter pintor(&imagem);
            const qreal dpr = imagem.devicePixelRatio();
            const QRect metade(0, 0, imagem.width(), int(150 * dpr));
            pintor.drawImage(QRectF(0, 0, imagem.width() / dpr, 150), comPilula, metade);
        }
        QVERIFY(testes::salvarCaptura(imagem, tv ? QStringLiteral("widgets_pilulas_tv.png")
                                                 : QStringLiteral("widgets_pilulas_desktop.png")));
    }

    // Choices are numbered row by row. With two columns, Down from 1 adds 2 and gives 3, and Left
    // from 1 gives 0. A current choice of -1, or of 9 among five labels, starts the focus at 0.
    void opcoes_data()
    {
        QTest::addColumn<int>("selecionado");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<int>("focoInicial");
        QTest::addColumn<int>("esperado");   // -1: none
        const QList<int> ok{Qt::Key_Return};
        QTest::newRow("a atual") << 2 << 1 << ok << 2 << 2;
        QTest::newRow("abaixo da atual") << 2 << 1 << QList<int>{Qt::Key_Down, Qt::Key_Select} << 2 << 3;
        QTest::newRow("nenhuma atual: a primeira") << -1 << 1 << ok << 0 << 0;
        QTest::newRow("fora da lista: a primeira") << 9 << 1 << ok << 0 << 0;
        QTest::newRow("duas colunas, abaixo") << 1 << 2 << QList<int>{Qt::Key_Down, Qt::Key_Return} << 1 << 3;
        QTest::newRow("duas colunas, à esquerda") << 1 << 2 << QList<int>{Qt::Key_Left, Qt::Key_Return} << 1 << 0;
        QTest::newRow("escape") << 2 << 1 << QList<int>{Qt::Key_Down, Qt::Key_Escape} << 2 << -1;
        QTest::newRow("voltar") << 2 << 1 << QList<int>{Qt::Key_Back} << 2 << -1;
    }
    // Opens the dialog, checks its first state, plays the keys and compares the result of the
    // task. A dismissed dialog gives an empty result, which value_or turns into the -1 of the
    // table.
    void opcoes()
    {
        QFETCH(int, selecionado);
        QFETCH(int, colunas);
        QFETCH(QList<int>, teclas);
        QFETCH(int, focoInicial);
        QFETCH(int, esperado);
        CenaQml dialogo(QSize(900, 600));
        QVERIFY(dialogo.carregar(cenaDialogo));
        auto* nav = dialogo.achar<Navegador>(QStringLiteral("nav"));
        const QStringList rotulos{"Relevância", "Título", "Ano", "Avaliação", "Adicionado"};
        auto tarefa = mostrarOpcoesTv(navegacaoDe(*nav), selecionado, rotulos, QStringLiteral("Ordenar"), colunas,
                                      QStringLiteral("Como a lista é ordenada"));
        QTRY_VERIFY(dialogo.achar(QStringLiteral("opcao0")));
        const auto focado = [&] {
            auto* f = dialogo.janela().activeFocusItem();
            return f ? f->objectName() : QString();
        };
        QTRY_COMPARE(focado(), QStringLiteral("opcao%1").arg(focoInicial));
        // The check mark only on the current choice.
        for (int i = 0; i < rotulos.size(); ++i) {
            auto* marca = testes::itemPorNome(dialogo.achar(QStringLiteral("opcao%1").arg(i)),
                                                   QStringLiteral("marcaOpcao"));
            // With a current choice of -1 or 9 no index matches, so every mark has to be hidden
            // even though the first choice has the focus.
            QCOMPARE(marca->isVisible(), i == selecionado);
        }
        // Every choice is on screen with its label, and the one OK would pick is drawn focused.
        QTRY_COMPARE(nav->topo()->property("progresso").toReal(), 1.0);
        for (int i = 0; i < rotulos.size(); ++i)
            QVERIFY(testes::aVista(dialogo.achar(QStringLiteral("opcao%1").arg(i)), dialogo.achar(QStringLiteral("rolagemOpcoes"))));
        int mostrada = -1;
        for (int tecla : teclas) {
            QTRY_COMPARE(testes::conferirOpcoes(dialogo.janela(), rotulos), QString());
            // Read before each key is sent, so after the loop it holds the choice shown as focused
            // when the last key was pressed. When that key is OK, this must be the value returned;
            // for Escape and Back it is not compared.
            mostrada = int(rotulos.indexOf(testes::rotuloDaOpcao(testes::opcaoFocada(dialogo.janela()))));
            QTest::keyClick(&dialogo.janela(), Qt::Key(tecla));
        }
        if (esperado >= 0)
            QCOMPARE(mostrada, esperado);
        const std::optional<int> valor = testes::concluir(std::move(tarefa));
        QCOMPARE(valor.value_or(-1), esperado);
        // Only the initial page is left, so the dialog has been taken off the navigator whether a
        // choice was made or not.
        QCOMPARE(nav->profundidade(), 1);
    }

    // Checks the grid by the corners of the choices: 0 and 1 share a row, 2 starts the next and 4
    // stands alone under 0.
    void opcoesEmDuasColunasEToqueFora()
    {
        CenaQml dialogo(QSize(900, 600));
        QVERIFY(dialogo.carregar(cenaDialogo));
        auto* nav = dialogo.achar<Navegador>(QStringLiteral("nav"));
        auto tarefa = mostrarOpcoesTv(navegacaoDe(*nav), 0, {"2024", "2023", "2022", "2021", "2020"}, QStringLiteral("Ano"), 2);
        QTRY_VERIFY(dialogo.achar(QStringLiteral("opcao4")));
        const auto canto = [&](int i) {
            auto* c = dialogo.achar(QStringLiteral("opcao%1").arg(i));
            return c->mapToScene(QPointF(0, 0));
        };
        // Five in two columns: three rows, the last with one choice at the left.
        QCOMPARE(canto(1).y(), canto(0).y());
        QVERIFY(canto(1).x() > canto(0).x());
        QVERIFY(canto(2).y() > canto(0).y());
        QVERIFY(canto(4).y() > canto(2).y());
        QCOMPARE(canto(4).x(), canto(0).x());
        QCOMPARE(dialogo.achar(QStringLiteral("superficieOpcoes"))->width(), 450.0);
        QTRY_COMPARE(nav->topo()->property("progresso").toReal(), 1.0);
        QTRY_COMPARE(testes::conferirOpcoes(dialogo.janela(), {"2024", "2023", "2022", "2021", "2020"}), QString());
        QVERIFY(testes::salvarCaptura(dialogo.janela(), QStringLiteral("widgets_opcoes.png")));
        // A tap outside is no choice.
        QTest::mouseClick(&dialogo.janela(), Qt::LeftButton, {}, QPoint(10, 10));
        // The task has to finish with an empty result, not with the current choice 0, which would
        // look like a selection.
        QVERIFY(!testes::concluir(std::move(tarefa)));
    }

    // More choices than the dialog's height holds: the list scrolls inside it,
    // the current choice far down is brought into view, and the arrows keep
    // the focused one in view up to the first.
    void opcoesDemaisRolamAteAFocada()
    {
        CenaQml dialogo(QSize(1280, 720));
        QVERIFY(dialogo.carregar(cenaDialogo));
        auto* nav = dialogo.achar<Navegador>(QStringLiteral("nav"));
        QStringList anos{QStringLiteral("Todos")};
        for (int ano = 2025; ano > 1990; --ano)
            anos.append(QString::number(ano));
        auto tarefa = mostrarOpcoesTv(navegacaoDe(*nav), 33, anos, QStringLiteral("Ano"), 2);
        QTRY_COMPARE(nav->profundidade(), 2);
        QTRY_COMPARE(nav->topo()->property("progresso").toReal(), 1.0);
        QCOMPARE(dialogo.achar(QStringLiteral("superficieOpcoes"))->height(), 440.0);
        auto* lista = dialogo.achar(QStringLiteral("rolagemOpcoes"));
        QTRY_COMPARE(testes::conferirOpcoes(dialogo.janela(), anos), QString());
        QCOMPARE(testes::opcaoFocada(dialogo.janela())->objectName(), QStringLiteral("opcao33"));
        // A positive position shows that the list scrolled by itself to the current choice, before
        // any key. The first choice must then be out of view.
        QVERIFY(lista->property("contentY").toReal() > 0);
        QVERIFY(!testes::aVista(dialogo.achar(QStringLiteral("opcao0")), lista));
        // Each Up goes back by two, so sixteen of them lead from 33 to 33 - 32 = 1, which is 2025
        // in the first row. The drawing is checked after every step, so a focus that runs ahead of
        // the scroll is caught where it happens.
        for (int linha = 0; linha < 16; ++linha) {
            QTest::keyClick(&dialogo.janela(), Qt::Key_Up);
            QTRY_COMPARE(testes::conferirOpcoes(dialogo.janela(), anos), QString());
        }
        QCOMPARE(testes::rotuloDaOpcao(testes::opcaoFocada(dialogo.janela())), QStringLiteral("2025"));
        QTest::keyClick(&dialogo.janela(), Qt::Key_Select);
        QCOMPARE(testes::concluir(std::move(tarefa)), std::optional<int>(1));
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in this .cpp and
// not in a header.
TELVIO_TESTE(QGuiApplication, TstFileiras, Laco::basico)
#include "tst_fileiras.moc"
