/*
 * Sends remote keys to a small TV page and checks where the focus lands and how far the page
 * scrolls. Arrows walk between controls by their position; when the focused control is hidden,
 * removed, disabled or just loses its focus, the next arrow or OK press brings the focus back and
 * does nothing more. init builds a fresh scene with g0 focused, and tests that need another start
 * place the focus by hand before the first key. The scroll tests install a manual animation driver
 * before anything moves, so they can stop at a chosen millisecond, and uninstall it when done.
 */
#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "support/AnimacaoManual.h"
#include "app/foco/ResgateFoco.h"
#include "app/foco/RolarSuave.h"
#include "app/foco/TeclaTv.h"
#include "app/foco/Travessia.h"
#include "app/navegacao/Navegador.h"
#include "core/Globais.h"
#include "support/RedefinirProcesso.h"
#include "support/TeclaRemota.h"

#include <QAbstractAnimation>
#include <QTest>

using namespace telvio;
using testes::CenaQml;

namespace {

using DriverManual = testes::AnimacaoManual;

// A grid of 4 × 2 controls, a long row of 6 and a short row of 2 under it,
// a button that counts its presses and a scrolling column far below.
const QByteArray cenaFocoTv = R"(
import QtQuick
import Telvio

Item {
    id: raiz
    property var focosComRolagem: []
    property int cliques: 0
    property Component vazada: Component {
        Pagina {
            opaca: false
            Rectangle { objectName: "m0"; x: 600; y: 40; width: 80; height: 40; activeFocusOnTab: true }
        }
    }

    ResgateFoco {
        objectName: "resgate"
        anchors.fill: parent
        focus: true
        GrupoFocoTv {
            anchors.fill: parent
            focus: true
            Navegador {
                objectName: "nav"
                anchors.fill: parent
                focus: true
                paginaInicial: Component {
                    Pagina {
                        objectName: "pagina"
                        // Rows keep their place when one is removed, as a model's rows do.
                        function removerDaGrade(n) {
                            for (let i = 0; i < grade.count; ++i) {
                                if (grade.get(i).n === n)
                                    grade.remove(i)
                            }
                        }
                        Repeater {
                            model: ListModel {
                                id: grade
                                ListElement { n: 0 }
                                ListElement { n: 1 }
                                ListElement { n: 2 }
                                ListElement { n: 3 }
                                ListElement { n: 4 }
                                ListElement { n: 5 }
                                ListElement { n: 6 }
                                ListElement { n: 7 }
                            }
                            delegate: Rectangle {
                                required property int n
                                objectName: "g" + n
                                x: 40 + (n % 4) * 120; y: 40 + Math.floor(n / 4) * 80
                                width: 100; height: 60
                                activeFocusOnTab: true
                                focus: n === 0
                                color: activeFocus ? "white" : "gray"
                                onActiveFocusChanged: if (activeFocus) raiz.focosComRolagem.push(Globais.rolagemPorFoco())
                            }
                        }
                        Repeater {
                            model: 6
                            delegate: Rectangle {
                                objectName: "l" + index
                                x: 40 + index * 120; y: 260; width: 100; height: 60
                                activeFocusOnTab: true
                            }
                        }
                        Repeater {
                            model: 2
                            delegate: Rectangle {
                                objectName: "c" + index
                                x: 40 + index * 120; y: 360; width: 100; height: 60
                                activeFocusOnTab: true
                            }
                        }
                        BotaoPreenchido {
                            objectName: "botao"
                            x: 820; y: 40
                            text: "OK"
                            onClicked: raiz.cliques++
                        }
                        Flickable {
                            objectName: "rolagem"
                            x: 820; y: 440; width: 120; height: 300
                            contentHeight: 2000
                            clip: true
                            Repeater {
                                model: 20
                                delegate: Rectangle {
                                    objectName: "r" + index
                                    y: index * 100; width: 100; height: 80
                                    activeFocusOnTab: true
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
)";

// A row of buttons whose main one narrows as another leaves it, as the TV
// details page's row does when a reload takes "Assistir do início" away, and
// a lone control in a box of its own beside a column.
const QByteArray cenaFileiraQueFecha = R"(
import QtQuick

Item {
    Flow {
        objectName: "fileira"
        x: 40; y: 40; width: 900; spacing: 9
        Rectangle { objectName: "principal"; width: 240; height: 36; activeFocusOnTab: true }
        Rectangle { objectName: "inicio"; width: 36; height: 36; activeFocusOnTab: true }
        Rectangle { objectName: "lista"; width: 36; height: 36; activeFocusOnTab: true }
        Rectangle { objectName: "visto"; width: 36; height: 36; activeFocusOnTab: true }
        Rectangle { objectName: "mais"; width: 36; height: 36; activeFocusOnTab: true }
    }
    Item {
        x: 40; y: 300; width: 200; height: 60
        Rectangle { objectName: "sozinho"; width: 200; height: 60; activeFocusOnTab: true }
    }
    Rectangle { objectName: "abaixo"; x: 60; y: 400; width: 100; height: 60; activeFocusOnTab: true }
}
)";

} // namespace

// The helpers look items up by name in m_cena at each call. The scene is rebuilt for every data
// row as well as every test, so a pointer taken from it must not be kept from one run to the next.
class TstFocoTv : public QObject {
    Q_OBJECT
    std::unique_ptr<CenaQml> m_cena;

    QQuickItem* item(const QString& nome) { return m_cena->achar(nome); }
    QQuickItem* focado() { return m_cena->janela().activeFocusItem(); }
    // Gives an empty name when nothing has the focus, so a comparison fails with a readable
    // message instead of going through a null pointer.
    QString nomeFocado() { return focado() ? focado()->objectName() : QString(); }
    QQuickItem* pagina() { return item(QStringLiteral("pagina")); }
    // Checks that the focus really arrived, so a start control that cannot take it is reported
    // here and not later as a wrong move.
    void focar(const QString& nome)
    {
        item(nome)->forceActiveFocus();
        QCOMPARE(nomeFocado(), nome);
    }
    // One call is a press and its release, both marked as auto-repeat when repeticao is true, so
    // it counts as one step of the focus.
    void enviar(int tecla, bool repeticao = false, Qt::KeyboardModifiers modificadores = Qt::NoModifier)
    {
        testes::teclaRemota(m_cena->janela(), tecla, repeticao, modificadores);
    }

private slots:
    void init()
    {
        testes::redefinirProcesso();
        m_cena = std::make_unique<CenaQml>(QSize(1000, 760));
        QVERIFY(m_cena->carregar(cenaFocoTv));
        // The focus flags from the rescue item downwards lead the active focus to g0, but only
        // once the window is active. Keys sent before that would not start from g0.
        QTRY_VERIFY(item(QStringLiteral("g0")) && item(QStringLiteral("g0"))->hasActiveFocus());
    }
    void cleanup() { m_cena.reset(); }

    // The control that hides under the focus hands it to the one taking its
    // place in its row, whether or not the row has closed the gap yet; one
    // with no shown sibling goes to the nearest control on screen.
    void quemSomeEntregaAoVizinhoDaFileira_data()
    {
        QTest::addColumn<bool>("depoisDoRearranjo");
        QTest::newRow("antes de a fileira fechar") << false;
        QTest::newRow("depois de a fileira fechar") << true;
    }
    // In numbers: inicio stands at x 249 (240 + 9) and lista at 294. Once inicio is hidden and
    // principal is 100 wide, the closed row puts lista at 109, visto at 154 and mais at 199. By
    // distance from 249 mais would now win, so the order in the row has to decide, not the
    // position. The hidden inicio keeps its old x, since a Flow does not place hidden items.
    void quemSomeEntregaAoVizinhoDaFileira()
    {
        QFETCH(bool, depoisDoRearranjo);
        CenaQml cena(QSize(1000, 600));
        QVERIFY(cena.carregar(cenaFileiraQueFecha));
        QQuickItem* inicio = cena.achar(QStringLiteral("inicio"));
        QQuickItem* lista = cena.achar(QStringLiteral("lista"));
        QTRY_VERIFY(inicio->x() > 0);
        const qreal lugar = inicio->x();
        inicio->setVisible(false);
        cena.achar(QStringLiteral("principal"))->setWidth(100);
        // Without this wait the Flow has not laid its items out again, which is just the state the
        // first data row wants to check.
        if (depoisDoRearranjo)
            QTRY_VERIFY(lista->x() < lugar);
        QCOMPARE(foco::maisProximo(inicio, cena.raiz()), lista);

        QQuickItem* mais = cena.achar(QStringLiteral("mais"));
        mais->setVisible(false);
        // As the last of its row, mais has no one to move into its place, so the sibling before it
        // is chosen.
        QCOMPARE(foco::maisProximo(mais, cena.raiz())->objectName(), QStringLiteral("visto"));

        QQuickItem* sozinho = cena.achar(QStringLiteral("sozinho"));
        sozinho->setVisible(false);
        // Its box holds no other control, so distance decides: abaixo starts at y 400, 40 below
        // the end of sozinho at 360, while the row of buttons ends at y 76, 224 above its top.
        QCOMPARE(foco::maisProximo(sozinho, cena.raiz())->objectName(), QStringLiteral("abaixo"));
    }

    void setas_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("para");
        QTest::newRow("direita na grade") << "g0" << int(Qt::Key_Right) << "g1";
        QTest::newRow("abaixo na grade") << "g1" << int(Qt::Key_Down) << "g5";
        QTest::newRow("esquerda na grade") << "g5" << int(Qt::Key_Left) << "g4";
        QTest::newRow("acima na grade") << "g4" << int(Qt::Key_Up) << "g0";
        // g6 and l2 both start at x 280, so the move goes straight down although it leaves one
        // Repeater's items for another's.
        QTest::newRow("da grade para a fileira") << "g6" << int(Qt::Key_Down) << "l2";
        // Nothing lies straight below l5, which starts at x 640. r0, at x 820, is closer sideways,
        // but its row starts at y 440 and that of c1 at 360: the next row down comes first, and in
        // it c1 (x 160) is closer than c0 (x 40).
        QTest::newRow("para a fileira curta, o mais perto") << "l5" << int(Qt::Key_Down) << "c1";
        QTest::newRow("da fileira curta para cima") << "c0" << int(Qt::Key_Up) << "l0";
        // The focus does not wrap round at an edge: with no control in that direction the key
        // changes nothing.
        QTest::newRow("nada acima fica onde está") << "g0" << int(Qt::Key_Up) << "g0";
        QTest::newRow("nada à esquerda fica onde está") << "c0" << int(Qt::Key_Left) << "c0";
    }
    void setas()
    {
        QFETCH(QString, de);
        QFETCH(int, tecla);
        QFETCH(QString, para);
        focar(de);
        enviar(tecla);
        QCOMPARE(nomeFocado(), para);
    }

    // One press and two repeats make three steps, g0 to g3: a repeat moves the focus just as a
    // first press does, unlike in a rescue, where repeats are ignored.
    void setaSeguradaContinuaMovendo()
    {
        focar(QStringLiteral("g0"));
        enviar(Qt::Key_Right);
        enviar(Qt::Key_Right, true);
        enviar(Qt::Key_Right, true);
        QCOMPARE(nomeFocado(), QStringLiteral("g3"));
    }

    // Rows go from top to bottom and each from left to right, whatever the order of declaration:
    // botao, declared after all the Repeaters above it, comes between g3 and g4 because it shares
    // y 40 with the first grid row. r0 has y 0 inside the Flickable but stands at y 440 on the
    // page, and its place after c1 follows the latter.
    void ordemDeLeitura()
    {
        QStringList nomes;
        for (auto* i : foco::ordemDeLeitura(pagina()))
            nomes << i->objectName();
        // The first 18 names reach r0, the top of the scrolling column; the order of the rest of
        // that column is not checked here.
        QCOMPARE(nomes.mid(0, 18),
                 (QStringList{"g0", "g1", "g2", "g3", "botao", "g4", "g5", "g6", "g7", "l0", "l1", "l2", "l3", "l4",
                              "l5", "c0", "c1", "r0"}));
    }

    // Each grid control writes down the flag at the moment it receives the focus, so the list
    // tells what a control would see while deciding whether to scroll, not what the flag is
    // afterwards.
    void cadaMovimentoSinalizaARolagemSoDuranteAMudanca()
    {
        focar(QStringLiteral("g0"));
        // g0 wrote an entry when the scene first focused it; clearing the list leaves only the two
        // moves, to g1 and then to g5.
        m_cena->raiz()->setProperty("focosComRolagem", QVariantList{});
        enviar(Qt::Key_Right);
        enviar(Qt::Key_Down);
        QCOMPARE(m_cena->raiz()->property("focosComRolagem").toList(), (QVariantList{true, true}));
        // The flag may fall only after the key has been handled. Without this wait the focus
        // forced on g2 below could still read true.
        QTRY_VERIFY(!globais().rolagemPorFoco);
        // A focus given by other means is not a scroll by focus.
        item(QStringLiteral("g2"))->forceActiveFocus();
        QCOMPARE(m_cena->raiz()->property("focosComRolagem").toList().last(), QVariant(false));
    }

    void resgate_data()
    {
        QTest::addColumn<QString>("perda");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("esperado");
        // The focused control is removed or hidden: the page's first control.
        QTest::newRow("removido, seta") << "remover" << int(Qt::Key_Down) << "g0";
        QTest::newRow("escondido, seta") << "esconder" << int(Qt::Key_Right) << "g0";
        QTest::newRow("desativado, seta") << "desativar" << int(Qt::Key_Left) << "g0";
        QTest::newRow("removido, select") << "remover" << int(Qt::Key_Select) << "g0";
        // The page took the focus while the control still exists: that control.
        QTest::newRow("só o escopo, seta") << "escopo" << int(Qt::Key_Right) << "g5";
        QTest::newRow("só o escopo, enter") << "escopo" << int(Qt::Key_Return) << "g5";
    }
    // After the first three kinds of loss g5 cannot take the focus, so the page's first control in
    // reading order gets it. With only its focus flag cleared, g5 is still usable and gets it
    // back. The rescuing key does not move as well: Right in that case ends on g5, not on g6.
    void resgate()
    {
        QFETCH(QString, perda);
        QFETCH(int, tecla);
        QFETCH(QString, esperado);
        focar(QStringLiteral("g5"));
        if (perda == QLatin1String("remover")) {
            // Through its model: a control deleted behind its Repeater's back stays in the Repeater's books.
            QMetaObject::invokeMethod(pagina(), "removerDaGrade", Q_ARG(QVariant, 5));
            // A removed delegate is deleted later, from the event loop, so the name can still be
            // found right after the call.
            QTRY_VERIFY(!item(QStringLiteral("g5")));
        }
        else if (perda == QLatin1String("esconder"))
            item(QStringLiteral("g5"))->setVisible(false);
        else if (perda == QLatin1String("desativar"))
            item(QStringLiteral("g5"))->setEnabled(false);
        else
            item(QStringLiteral("g5"))->setFocus(false);
        // Qt may leave the focus on a hidden control: that is lost focus too.
        QVERIFY(focado() == pagina() || !foco::podeFocar(focado()));
        // The lost focus may rest on the page or on the hidden control, so the keys below are
        // checked against whichever it was.
        QQuickItem* perdido = focado();

        // Held, releases, keys outside the set: nothing.
        enviar(tecla, true);
        enviar(Qt::Key_MediaPlay);
        enviar(Qt::Key_Escape);
        QCOMPARE(focado(), perdido);

        enviar(tecla);
        QCOMPARE(nomeFocado(), esperado);
    }

    // The same key does two jobs in turn: the first Return finds the page focused and only
    // restores the button, so the count stays 0; the second reaches the button and makes it 1.
    void resgateSoResgata()
    {
        focar(QStringLiteral("botao"));
        item(QStringLiteral("botao"))->setFocus(false);
        // With its own flag cleared, the button leaves the active focus to the page, the focus
        // scope around it.
        QCOMPARE(focado(), pagina());
        enviar(Qt::Key_Return);
        QCOMPARE(nomeFocado(), QStringLiteral("botao"));
        QCOMPARE(m_cena->raiz()->property("cliques").toInt(), 0);
        enviar(Qt::Key_Return);
        QCOMPARE(m_cena->raiz()->property("cliques").toInt(), 1);
    }

    // Each row is a key that presses the button when it is shown. The numeric keypad's Enter
    // carries a modifier, so a rescue that asked for no modifiers at all would let that row
    // through to the hidden button.
    void okNoBotaoEscondidoSoResgata_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificadores");
        QTest::newRow("return") << int(Qt::Key_Return) << int(Qt::NoModifier);
        QTest::newRow("enter") << int(Qt::Key_Enter) << int(Qt::NoModifier);
        QTest::newRow("enter do teclado numérico") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
        QTest::newRow("select") << int(Qt::Key_Select) << int(Qt::NoModifier);
        QTest::newRow("espaço") << int(Qt::Key_Space) << int(Qt::NoModifier);
    }
    void okNoBotaoEscondidoSoResgata()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificadores);
        focar(QStringLiteral("botao"));
        // Shown, the key presses it: the row's keys are really the button's.
        enviar(tecla, false, Qt::KeyboardModifiers(modificadores));
        QCOMPARE(m_cena->raiz()->property("cliques").toInt(), 1);

        // Hiding the button may leave it as the active focus item, so the next key could still be
        // delivered to it; the count staying at 1 shows that it was taken first.
        item(QStringLiteral("botao"))->setVisible(false);
        QVERIFY(!foco::podeFocar(focado()) || focado() == pagina());
        enviar(tecla, false, Qt::KeyboardModifiers(modificadores));
        QCOMPARE(m_cena->raiz()->property("cliques").toInt(), 1);
        // The hidden button cannot take the focus back, so it goes to g0, first in reading order.
        QCOMPARE(nomeFocado(), QStringLiteral("g0"));
    }

    // The remembered control counts only while it belongs to the page that has the focus; its
    // being visible and focusable is not enough. m0 asks for no focus of its own, so after the
    // push the page itself holds it and the first key has something to rescue. The later Left
    // would find g3, at x 400 and the same y 40, if the search went beyond the top page.
    void ultimoFocoDeOutraPaginaNaoVolta()
    {
        focar(QStringLiteral("g5"));
        auto* nav = m_cena->achar<Navegador>(QStringLiteral("nav"));
        auto* vazada = nav->criar(m_cena->raiz()->property("vazada"));
        auto tarefa = nav->empurrar(vazada);
        Q_UNUSED(tarefa);
        QCOMPARE(focado(), vazada);
        // g5 still exists and is drawn under the see-through page, but it is not on the focused page.
        QVERIFY(foco::podeFocar(item(QStringLiteral("g5"))));
        enviar(Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("m0"));
        // Traversal stays on the top page.
        enviar(Qt::Key_Left);
        QCOMPARE(nomeFocado(), QStringLiteral("m0"));
    }

    // Here the focus is outside the rescue item, on the window's root, so the key does not bubble
    // up through the rescue item as it does from a page. The rescue must still notice it, and
    // still remember g2 from before the focus was lost.
    void nadaFocadoNaJanela()
    {
        focar(QStringLiteral("g2"));
        item(QStringLiteral("resgate"))->setFocus(false);
        QCOMPARE(focado(), m_cena->janela().contentItem());
        QVERIFY(!foco::contem(item(QStringLiteral("resgate")), focado()));
        enviar(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("g2"));
    }

    // The kind follows from the event's type together with its auto-repeat flag, the last argument
    // here. A key held down can produce releases too, marked as repeats; taking one for a real
    // release would end a hold while the key is still down.
    void tiposDeTecla()
    {
        using foco::TipoTecla;
        QCOMPARE(foco::classificar(QKeyEvent(QEvent::KeyPress, Qt::Key_Down, {}, {}, false)), TipoTecla::Pressao);
        QCOMPARE(foco::classificar(QKeyEvent(QEvent::KeyPress, Qt::Key_Down, {}, {}, true)), TipoTecla::Repeticao);
        QCOMPARE(foco::classificar(QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, {}, {}, true)),
                 TipoTecla::SolturaDeRepeticao);
        QCOMPARE(foco::classificar(QKeyEvent(QEvent::KeyRelease, Qt::Key_Down, {}, {}, false)), TipoTecla::Soltura);
    }

    void rolagemSempreEm220ms_data()
    {
        QTest::addColumn<int>("duracaoPedida");
        QTest::newRow("sem animação pedida") << 0;
        QTest::newRow("mais longa pedida") << 1000;
    }
    // The duration and the Linear curve asked for are both set aside: rolarSuave runs 220 ms on an
    // out-cubic curve whether given 0 ms or 1000.
    void rolagemSempreEm220ms()
    {
        QFETCH(int, duracaoPedida);
        DriverManual driver;
        // Installed before the scroll is asked for, so that its animation counts the driver's time
        // from the start.
        driver.install();
        auto* rolagem = item(QStringLiteral("rolagem"));
        auto* alvo = item(QStringLiteral("r10"));   // y 1000..1080 in a 300-high view
        foco::rolarSuave(alvo, foco::Alinhamento::VisivelNoFim, std::nullopt, std::chrono::milliseconds(duracaoPedida),
                         QEasingCurve::Linear);
        QVERIFY(alvo->hasActiveFocus());
        // To show the end of r10 at the bottom edge of the view, the content moves by 1080 - 300 =
        // 780.
        const qreal destino = 1080 - 300;

        QCOMPARE(rolagem->property("contentY").toReal(), 0.0);
        // 110 ms is half of 220: 1 - 0.5³ = 0.875, so about 682.5 of the 780, give or take 39. A
        // linear scroll would stand at 390 and one that jumps at 780, both outside that margin.
        driver.avancar(110);
        const qreal meio = rolagem->property("contentY").toReal();
        // Out-cubic at half time is 87.5 % of the way.
        QVERIFY2(std::abs(meio - 0.875 * destino) < 0.05 * destino, qPrintable(QString::number(meio)));
        // The total of 230 ms goes just past the end, so the exact target can be compared.
        driver.avancar(120);
        QCOMPARE(rolagem->property("contentY").toReal(), destino);

        // Already visible at the end: the policy leaves it.
        foco::rolarSuave(item(QStringLiteral("r9")), foco::Alinhamento::VisivelNoFim);
        // r9 covers 900 to 980, inside the 780 to 1080 now in view, so even a full 300 ms must not
        // move it.
        driver.avancar(300);
        QCOMPARE(rolagem->property("contentY").toReal(), destino);
        // No policy given: explicit, aligned at the end.
        foco::rolarSuave(item(QStringLiteral("r15")));
        // r15 ends at 1580, which with the 300 of the view gives 1280.
        driver.avancar(300);
        QCOMPARE(rolagem->property("contentY").toReal(), 1580.0 - 300);
        driver.uninstall();
    }

    void pedidoNovoDeRolagemSubstituiOQueEstaEmCurso()
    {
        DriverManual driver;
        driver.install();
        auto* rolagem = item(QStringLiteral("rolagem"));
        const auto contentY = [&] { return rolagem->property("contentY").toReal(); };
        // Counts the running animations among the Flickable's descendants; it sees a scroll only
        // because its animation is parented there, so one kept elsewhere would make the count
        // below 0.
        const auto rodando = [&] {
            int n = 0;
            for (auto* a : rolagem->findChildren<QAbstractAnimation*>())
                n += a->state() == QAbstractAnimation::Running;
            return n;
        };
        // Explicit alignment at 0.0 puts the control's top at the top of the view, so r10 leads to
        // 1000, r4 to 400 and r2 to 200.
        foco::mostrarNaRolagem(item(QStringLiteral("r10")), foco::Alinhamento::Explicito, 0.0);
        driver.avancar(100);
        const qreal meio = contentY();
        // Well under way but not there yet: a 220 ms out-cubic scroll would stand near 838 after
        // 100 ms. The range is wide because only being between the ends matters.
        QVERIFY2(meio > 500 && meio < 1000, qPrintable(QString::number(meio)));

        // The second request, with its own time, starts from where the first stood and is the only one left.
        foco::mostrarNaRolagem(item(QStringLiteral("r4")), foco::Alinhamento::Explicito, 0.0,
                               std::chrono::milliseconds(400));
        // With both animations alive, each would write contentY in turn, one pulling towards 1000
        // and the other towards 400.
        QCOMPARE(rodando(), 1);
        driver.avancar(200);
        // Halfway through its 400 ms the new scroll has come back from where the first stood but
        // has not arrived, so it neither jumped nor took the shorter default time.
        QVERIFY(contentY() < meio && contentY() > 400);
        // 200 + 250 = 450 ms, past the 400 asked for.
        driver.avancar(250);
        QCOMPARE(contentY(), 400.0);

        // Finished animations leave nothing behind to stop: a later request still runs.
        foco::mostrarNaRolagem(item(QStringLiteral("r2")), foco::Alinhamento::Explicito, 0.0);
        driver.avancar(300);
        QCOMPARE(contentY(), 200.0);
        driver.uninstall();
    }

    // The view moves only as far as the focused control needs. r3 ends at 380, 80 below the
    // 300-high view, so contentY becomes 80. On the way back r2 and r1 already fit between 80 and
    // 380, and it is r0, at the top, that brings the content back to 0.
    void setaParaBaixoRolaAColuna()
    {
        DriverManual driver;
        driver.install();
        focar(QStringLiteral("r1"));
        enviar(Qt::Key_Down);
        enviar(Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("r3"));
        // The focus moves with the keys at once, while the scroll needs the driver's time; 300 ms
        // are enough for it to end.
        driver.avancar(300);
        QCOMPARE(item(QStringLiteral("rolagem"))->property("contentY").toReal(), 380.0 - 300);
        enviar(Qt::Key_Up);
        enviar(Qt::Key_Up);
        enviar(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("r0"));
        driver.avancar(300);
        QCOMPARE(item(QStringLiteral("rolagem"))->property("contentY").toReal(), 0.0);
        driver.uninstall();
    }
};

TELVIO_TESTE(QGuiApplication, TstFocoTv, Laco::basico)
#include "tst_focotv.moc"
