/*
 * Drives a Navegador page stack inside a live QML scene and checks depth, top page, visibility,
 * focus and the task returned to whoever opened a page. init() loads a fresh scene and waits for
 * its initial page, so tests start at depth 1 and a push adds one. Pages are built from components
 * held as properties of the scene's root, pushed, and then closed by a call, a key, a click or
 * destruction; the opener's task then completes with a value or an invalid QVariant. Tests reach
 * the stack directly or through a page's Navegacao.
 */
#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "support/Concluir.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>
#include <utility>

using namespace telvio;
using testes::CenaQml;

namespace {

// The counters and resultadoJs let C++ read what happened inside QML. resultadoJs starts as "nada"
// and an undefined result becomes "nenhum", which separates a callback that never ran from one
// that ran without a value. The first page fills the stack in red and counts clicks and timer
// ticks, so a test can tell apart a page that is drawn, running or reachable by the mouse.
const QByteArray cenaNavegador = R"(
import QtQuick
import Telvio

Item {
    property Component opaca: Component {
        Pagina {
            property alias campo: campo
            Rectangle { anchors.fill: parent; color: "blue" }
            Rectangle { id: campo; objectName: "campo"; width: 50; height: 50; activeFocusOnTab: true; focus: true }
        }
    }
    property Component vazada: Component {
        Pagina {
            opaca: false
            Rectangle { width: 100; height: 100; color: "lime" }
        }
    }
    property Component comCampo: Component {
        Pagina {
            TextInput { objectName: "texto"; width: 100; height: 30; text: "ab"; focus: true }
        }
    }
    property Component medida: Component {
        Pagina {
            property real larguraAoCompletar: -1
            Component.onCompleted: larguraAoCompletar = width
        }
    }
    property Component teimosa: Component {
        Pagina { podeVoltar: false }
    }
    property Component dialogo: Component {
        Modal {
            Rectangle { width: 200; height: 100; color: "white" }
        }
    }
    property Component solto: Component {
        Item {
            property QtObject lida: Pagina.navegacao
            QtObject { objectName: "dentro"; property QtObject lida: Pagina.navegacao }
        }
    }
    property int cliquesEmbaixo: 0
    property int tiquesEmbaixo: 0
    property var resultadoJs: "nada"

    function empurrarEmJs(componente) {
        nav.empurrar(componente).then(function (r) { resultadoJs = (r === undefined ? "nenhum" : r) })
    }

    Navegador {
        id: nav
        objectName: "nav"
        anchors.fill: parent
        focus: true
        paginaInicial: Component {
            Pagina {
                objectName: "primeira"
                Rectangle { anchors.fill: parent; color: "red" }
                MouseArea { anchors.fill: parent; onClicked: cliquesEmbaixo++ }
                Timer { interval: 10; repeat: true; running: true; onTriggered: tiquesEmbaixo++ }
                Rectangle { objectName: "botaoPrimeira"; x: 300; y: 300; width: 40; height: 40; activeFocusOnTab: true; focus: true }
            }
        }
    }
}
)";

} // namespace

class TstNavegador : public QObject {
    Q_OBJECT
    std::unique_ptr<CenaQml> m_cena;
    // Borrowed from the scene: it dangles once m_cena is reset, so no test may use it after that.
    Navegador* m_nav = nullptr;

    QQmlComponent* componente(const char* nome) { return m_cena->raiz()->property(nome).value<QQmlComponent*>(); }
    // The new page is not on the stack yet. A test that does not push it has to delete it itself,
    // as the width and unknown-screen tests do.
    QQuickItem* nova(const char* nome) { return m_nav->criar(QVariant::fromValue<QObject*>(componente(nome))); }
    static Navegacao& navegacaoDe(QQuickItem* pagina) { return *qobject_cast<Pagina*>(pagina)->navegacao(); }

private slots:
    void init()
    {
        m_cena = std::make_unique<CenaQml>();
        QVERIFY(m_cena->carregar(cenaNavegador));
        m_nav = m_cena->achar<Navegador>(QStringLiteral("nav"));
        QVERIFY(m_nav);
        // The initial page may arrive in a later turn of the event loop, so the depth is polled
        // rather than read once.
        QTRY_COMPARE(m_nav->profundidade(), 1);
    }
    void cleanup() { m_cena.reset(); }

    void pushCompletaComOResultadoAoVoltar()
    {
        QQuickItem* p = nova("opaca");
        // A closed page may be destroyed only in a later turn of the event loop, so its end is
        // watched through a QPointer, which turns null instead of dangling.
        QPointer<QQuickItem> vigia(p);
        auto tarefa = m_nav->empurrar(p);
        QCOMPARE(m_nav->topo(), p);
        QVERIFY(m_nav->voltar(QStringLiteral("escolhido")));
        QCOMPARE(testes::concluir(std::move(tarefa)), QVariant(QStringLiteral("escolhido")));
        QCOMPARE(m_nav->profundidade(), 1);
        QTRY_VERIFY(vigia.isNull());
        // The first page never leaves by pop.
        QVERIFY(!m_nav->voltar());
        QCOMPARE(m_nav->profundidade(), 1);
    }

    // A layout chosen by width is built once, at the stack's width, not first at zero.
    void paginaCompletaJaNoTamanhoDaPilha()
    {
        // Guards the comparison below: at width 0 a page built at zero would match too. The -1
        // default likewise exposes a completion handler that never ran.
        QVERIFY(m_nav->width() > 0);
        std::unique_ptr<QQuickItem> p(nova("medida"));
        QVERIFY(p);
        QCOMPARE(p->property("larguraAoCompletar").toReal(), m_nav->width());
    }

    void pushEmQmlRecebeOResultado()
    {
        QMetaObject::invokeMethod(m_cena->raiz(), "empurrarEmJs", Q_ARG(QVariant, QVariant::fromValue<QObject*>(componente("opaca"))));
        QCOMPARE(m_nav->profundidade(), 2);
        m_nav->voltar(42);
        QTRY_COMPARE(m_cena->raiz()->property("resultadoJs"), QVariant(42));

        // resultadoJs still holds 42 here, so reaching "nenhum" proves the second callback ran and
        // received undefined.
        QMetaObject::invokeMethod(m_cena->raiz(), "empurrarEmJs", Q_ARG(QVariant, QVariant::fromValue<QObject*>(componente("opaca"))));
        m_nav->voltar();
        QTRY_COMPARE(m_cena->raiz()->property("resultadoJs").toString(), QStringLiteral("nenhum"));
    }

    void substituirCompletaAAnteriorENaoMudaAProfundidade()
    {
        QQuickItem* a = nova("opaca");
        // Watched from before the replacement: it may be gone once events run.
        QPointer<QQuickItem> vigia(a);
        auto tarefaA = m_nav->empurrar(a);
        QQuickItem* b = nova("opaca");
        // The second argument is the result for whoever opened the replaced page. The replacement
        // gets a task of its own, which stays pending until b is closed.
        auto tarefaB = m_nav->substituir(b, QStringLiteral("trocada"));
        QCOMPARE(testes::concluir(std::move(tarefaA)), QVariant(QStringLiteral("trocada")));
        QCOMPARE(m_nav->profundidade(), 2);
        QCOMPARE(m_nav->topo(), b);
        QTRY_VERIFY(vigia.isNull());
        m_nav->voltar();
        QVERIFY(!testes::concluir(std::move(tarefaB)).isValid());
    }

    void voltarAoPrimeiroFechaTudoAcima()
    {
        auto t1 = m_nav->empurrar(nova("opaca"));
        auto t2 = m_nav->empurrar(nova("vazada"));
        auto t3 = m_nav->empurrar(nova("opaca"));
        QCOMPARE(m_nav->profundidade(), 4);
        // Three pages go at once, from depth 4 to 1, and each pending task must complete without a
        // value, or its opener would wait for ever.
        m_nav->voltarAoPrimeiro();
        QCOMPARE(m_nav->profundidade(), 1);
        QVERIFY(!testes::concluir(std::move(t1)).isValid());
        QVERIFY(!testes::concluir(std::move(t2)).isValid());
        QVERIFY(!testes::concluir(std::move(t3)).isValid());
        QCOMPARE(m_nav->topo()->objectName(), QStringLiteral("primeira"));
        QVERIFY(m_nav->topo()->isVisible());
    }

    void paginaRemovidaDeBaixoDeOutra()
    {
        QQuickItem* meio = nova("opaca");
        auto tarefaMeio = m_nav->empurrar(meio);
        QQuickItem* topo = nova("opaca");
        auto tarefaTopo = m_nav->empurrar(topo);
        auto* campoTopo = topo->property("campo").value<QQuickItem*>();
        // Focus has to be on the top page before the removal; otherwise the later check that it
        // kept the focus would prove nothing.
        QTRY_VERIFY(campoTopo->hasActiveFocus());

        QPointer<QQuickItem> vigia(meio);
        QVERIFY(m_nav->remover(meio));
        QVERIFY(!testes::concluir(std::move(tarefaMeio)).isValid());
        QCOMPARE(m_nav->profundidade(), 2);
        QCOMPARE(m_nav->topo(), topo);
        QCOMPARE(m_nav->pagina(0)->objectName(), QStringLiteral("primeira"));
        // The top page is untouched: still shown, still focused, still waiting.
        QVERIFY(topo->isVisible());
        QVERIFY(campoTopo->hasActiveFocus());
        QVERIFY(!m_nav->pagina(0)->isVisible());
        QTRY_VERIFY(vigia.isNull());

        // With the top gone, the first page comes back with its own focus.
        m_nav->voltar(7);
        QCOMPARE(testes::concluir(std::move(tarefaTopo)), QVariant(7));
        QVERIFY(m_nav->topo()->isVisible());
        // botaoPrimeira is the item marked focus: true in the first page, so its active focus
        // shows that the page's own choice survived being covered.
        QTRY_VERIFY(m_cena->achar(QStringLiteral("botaoPrimeira"))->hasActiveFocus());
        QVERIFY(!m_nav->remover(meio));
    }

    void paginaVazadaDeixaAdeBaixoDesenhadaEViva()
    {
        auto* primeira = m_nav->topo();
        auto tarefa = m_nav->empurrar(nova("vazada"));
        QVERIFY(primeira->isVisible());
        // The timer fires each 10 ms, so more than two further ticks show that the covered page
        // keeps running, not merely that its last frame is still drawn.
        const int tiques = m_cena->raiz()->property("tiquesEmbaixo").toInt();
        QTRY_VERIFY(m_cena->raiz()->property("tiquesEmbaixo").toInt() > tiques + 2);

        QImage tela = m_cena->captura();
        // The lime square spans 100 by 100, so (50, 50) falls on it and (500, 400) falls outside,
        // where the red of the first page must show through.
        QVERIFY(testes::parecido(testes::pixel(tela, 50, 50), QColor("lime")));
        QVERIFY(testes::parecido(testes::pixel(tela, 500, 400), QColor("red")));

        // Drawn, but out of reach: a click on the see-through area stays with the top page.
        QTest::mouseClick(&m_cena->janela(), Qt::LeftButton, {}, QPoint(500, 400));
        QCOMPARE(m_cena->raiz()->property("cliquesEmbaixo").toInt(), 0);

        // An opaque page on top hides both.
        auto tarefa2 = m_nav->empurrar(nova("opaca"));
        QVERIFY(!primeira->isVisible());
        QVERIFY(!m_nav->pagina(1)->isVisible());
        tela = m_cena->captura();
        QVERIFY(testes::parecido(testes::pixel(tela, 500, 400), QColor("blue")));
        m_nav->voltar();
        QVERIFY(primeira->isVisible());
        QVERIFY(m_nav->pagina(1)->isVisible());
        Q_UNUSED(tarefa);
        Q_UNUSED(tarefa2);
    }

    void pedidoDeVoltaQueAPaginaRecusa()
    {
        auto* teimosa = qobject_cast<Pagina*>(nova("teimosa"));
        QVERIFY(teimosa);
        auto tarefa = m_nav->empurrar(teimosa);
        QSignalSpy recusas(teimosa, &Pagina::voltaRecusada);
        QTest::keyClick(&m_cena->janela(), Qt::Key_Back);
        QCOMPARE(recusas.size(), 1);
        // True means that the request was taken, not that a page closed: the refusal is signalled
        // a second time and the depth stays 2.
        QVERIFY(m_nav->pedirVolta());
        QCOMPARE(recusas.size(), 2);
        QCOMPARE(m_nav->profundidade(), 2);

        teimosa->definirPodeVoltar(true);
        QTest::keyClick(&m_cena->janela(), Qt::Key_Back);
        QCOMPARE(m_nav->profundidade(), 1);
        QVERIFY(!testes::concluir(std::move(tarefa)).isValid());
        // Nothing left to close: the request is not taken.
        QVERIFY(!m_nav->pedirVolta());
    }

    void paginaUnicaQueRecusaEPerguntada()
    {
        // A sole page that refuses back (a step of its own to go back to) is
        // asked, and still stays.
        auto* teimosa = qobject_cast<Pagina*>(nova("teimosa"));
        QVERIFY(teimosa);
        // Replacing works even on the first page, which voltar() would not close; the depth stays
        // 1 and teimosa becomes the sole page.
        auto tarefa = m_nav->substituir(teimosa);
        QCOMPARE(m_nav->profundidade(), 1);
        QSignalSpy recusas(teimosa, &Pagina::voltaRecusada);
        QTest::keyClick(&m_cena->janela(), Qt::Key_Back);
        QCOMPARE(recusas.size(), 1);
        QCOMPARE(m_nav->profundidade(), 1);
        QCOMPARE(m_nav->topo(), teimosa);
        // Once it lets back through, a sole page is neither asked nor closed.
        teimosa->definirPodeVoltar(true);
        QVERIFY(!m_nav->pedirVolta());
        QCOMPARE(recusas.size(), 1);
        QCOMPARE(m_nav->topo(), teimosa);
        Q_UNUSED(tarefa);
    }

    void escSoVoltaQuandoPedido_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("backspace") << int(Qt::Key_Backspace);
    }
    void escSoVoltaQuandoPedido()
    {
        QFETCH(int, tecla);
        auto tarefa = m_nav->empurrar(nova("opaca"));
        // The flag is off by default, so the first press leaves depth 2; after
        // definirVoltarComEsc(true) the same key pops to 1.
        QTest::keyClick(&m_cena->janela(), Qt::Key(tecla));
        QCOMPARE(m_nav->profundidade(), 2);
        m_nav->definirVoltarComEsc(true);
        QTest::keyClick(&m_cena->janela(), Qt::Key(tecla));
        QCOMPARE(m_nav->profundidade(), 1);
        Q_UNUSED(tarefa);
    }

    void backspaceApagaNoCampoDeTexto()
    {
        // The flag is on so that Backspace would close the page if the text field let it through.
        m_nav->definirVoltarComEsc(true);
        auto tarefa = m_nav->empurrar(nova("comCampo"));
        auto* texto = m_cena->achar(QStringLiteral("texto"));
        QVERIFY(texto && texto->hasActiveFocus());
        // "ab" becomes "a", then "", and the third press has nothing to erase. Depth 2 at the end
        // shows that none of the three closed the page.
        QTest::keyClick(&m_cena->janela(), Qt::Key_Backspace);
        QCOMPARE(texto->property("text").toString(), QStringLiteral("a"));
        QTest::keyClick(&m_cena->janela(), Qt::Key_Backspace);
        // Empty, the field still keeps the key.
        QTest::keyClick(&m_cena->janela(), Qt::Key_Backspace);
        QCOMPARE(texto->property("text").toString(), QString());
        QCOMPARE(m_nav->profundidade(), 2);
        Q_UNUSED(tarefa);
    }

    void paginaDestruidaPorForaSaiDaPilha()
    {
        QQuickItem* p = nova("opaca");
        auto tarefa = m_nav->empurrar(p);
        // Deleted behind the stack's back, without voltar() or remover(). The depth is read right
        // after, with no event loop turn between, so the page must leave the stack during its
        // destruction.
        delete p;
        QCOMPARE(m_nav->profundidade(), 1);
        QVERIFY(!testes::concluir(std::move(tarefa)).isValid());
        QVERIFY(m_nav->topo()->isVisible());
    }

    void navegadorDestruidoCompletaOsPushesPendentes()
    {
        auto tarefa = m_nav->empurrar(nova("opaca"));
        // Takes the stack down with a page still open; the task outlives it and must still
        // complete. cleanup() then resets an empty pointer, which does nothing.
        m_cena.reset();
        QVERIFY(!testes::concluir(std::move(tarefa)).isValid());
    }

    void modalCompletaComValorOuNenhum()
    {
        auto comValor = m_nav->empurrar(nova("dialogo"));
        auto* dialogo = qobject_cast<Pagina*>(m_nav->topo());
        QVERIFY(dialogo);
        // The page under the dialog stays drawn.
        QVERIFY(m_nav->pagina(0)->isVisible());
        dialogo->fechar(QStringLiteral("sim"));
        QCOMPARE(testes::concluir(std::move(comValor)), QVariant(QStringLiteral("sim")));

        // Escape dismisses it; a tap on the barrier too.
        auto porEsc = m_nav->empurrar(nova("dialogo"));
        // The key goes to the active focus item, so the dialog must have it first. voltarComEsc
        // was not set, so the dismissal by Escape is the dialog's own behaviour.
        QTRY_VERIFY(m_nav->topo()->hasActiveFocus());
        QTest::keyClick(&m_cena->janela(), Qt::Key_Escape);
        QVERIFY(!testes::concluir(std::move(porEsc)).isValid());
        auto porToque = m_nav->empurrar(nova("dialogo"));
        // The first page's MouseArea lies under this point as well; the count of 0 at the end
        // shows the barrier takes the tap.
        QTest::mouseClick(&m_cena->janela(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!testes::concluir(std::move(porToque)).isValid());
        QCOMPARE(m_nav->profundidade(), 1);
        QCOMPARE(m_cena->raiz()->property("cliquesEmbaixo").toInt(), 0);
    }

    void controleLeANavegacaoDaPaginaEmQueEsta()
    {
        // Made first and placed after, as a card is; a plain object reads
        // that of the item that holds it.
        std::unique_ptr<QQuickItem> vaga(new QQuickItem);
        // create() gives no visual parent, so at first neither object has a page above it and both
        // read null.
        std::unique_ptr<QQuickItem> controle(qobject_cast<QQuickItem*>(componente("solto")->create()));
        QVERIFY(controle);
        QObject* dentro = controle->findChild<QObject*>(QStringLiteral("dentro"));
        QVERIFY(dentro);
        const auto lidas = [&] {
            return std::pair{controle->property("lida").value<QObject*>(), dentro->property("lida").value<QObject*>()};
        };
        const auto ambas = [](QObject* o) { return std::pair{o, o}; };
        QCOMPARE(lidas(), ambas(nullptr));
        controle->setParentItem(vaga.get());
        QCOMPARE(lidas(), ambas(nullptr));
        // An item above it moves onto a page.
        QQuickItem* primeira = m_nav->pagina(0);
        // Only vaga is reparented; controle keeps its parent. The reading must therefore follow
        // changes further up the chain of ancestors, not just in the direct parent.
        vaga->setParentItem(primeira);
        QCOMPARE(lidas(), ambas(&navegacaoDe(primeira)));
        QQuickItem* outra = nova("opaca");
        auto tarefa = m_nav->empurrar(outra);
        controle->setParentItem(outra);
        QCOMPARE(lidas(), ambas(&navegacaoDe(outra)));
        controle->setParentItem(nullptr);
        QCOMPARE(lidas(), ambas(nullptr));
        m_nav->voltar();
        testes::concluir(std::move(tarefa));
    }

    void navegacaoFechaASuaPaginaOndeEstiverMasNuncaAPrimeira()
    {
        QQuickItem* primeira = m_nav->pagina(0);
        QVERIFY(!navegacaoDe(primeira).fechar(QStringLiteral("x")));
        QCOMPARE(m_nav->profundidade(), 1);

        QQuickItem* meio = nova("opaca");
        auto doMeio = navegacaoDe(primeira).abrir(meio);
        auto doTopo = navegacaoDe(meio).abrir(nova("opaca"));
        QCOMPARE(m_nav->profundidade(), 3);
        // Under another page: it leaves from under it.
        QVERIFY(navegacaoDe(meio).fechar(QStringLiteral("parado")));
        QCOMPARE(testes::concluir(std::move(doMeio)), QVariant(QStringLiteral("parado")));
        QCOMPARE(m_nav->profundidade(), 2);
        m_nav->voltar();
        QVERIFY(!testes::concluir(std::move(doTopo)).isValid());
    }

    void navegacaoSubstituiASuaPaginaMesmoSobOutra()
    {
        QQuickItem* primeira = m_nav->pagina(0);
        QQuickItem* a = nova("opaca");
        auto deA = navegacaoDe(primeira).abrir(a);
        auto deB = navegacaoDe(a).substituirPor(nova("vazada"), QStringLiteral("trocada"));
        QCOMPARE(testes::concluir(std::move(deA)), QVariant(QStringLiteral("trocada")));
        QCOMPARE(m_nav->profundidade(), 2);
        QQuickItem* b = m_nav->topo();

        // From under a dialog the new page opens on top and the old one leaves.
        auto dialogo = navegacaoDe(b).abrir(nova("vazada"));
        // The stack is first, b, dialogo. The new page goes on top and b leaves, giving first,
        // dialogo, new: still 3 pages, though b's position was not reused.
        auto deC = navegacaoDe(b).substituirPor(nova("opaca"), 7);
        QCOMPARE(testes::concluir(std::move(deB)), QVariant(7));
        QCOMPARE(m_nav->profundidade(), 3);
        QCOMPARE(m_nav->indiceDe(b), -1);
        Q_UNUSED(dialogo);
        Q_UNUSED(deC);
    }

    void navegacaoFechaOQueEstaAcimaSemReabrirEmLaco()
    {
        QQuickItem* primeira = m_nav->pagina(0);
        auto t1 = navegacaoDe(primeira).abrir(nova("opaca"));
        QQuickItem* segunda = m_nav->topo();
        // An opener that opens again as soon as its page leaves.
        int reaberturas = 0;
        // A coroutine lambda keeps its captures in the closure, not in the coroutine frame, so
        // reabre must stay in scope while the coroutine may still read this. The references passed
        // in must live as long too.
        auto reabre = [this](Navegacao& de, QQuickItem* pagina, int& contador) -> QCoro::Task<void> {
            co_await de.abrir(pagina);
            ++contador;
            co_await de.abrir(nova("opaca"));
        };
        auto t2 = reabre(navegacaoDe(segunda), nova("opaca"), reaberturas);
        auto t3 = navegacaoDe(segunda).abrir(nova("vazada"));
        QCOMPARE(m_nav->profundidade(), 4);
        // Closes the two pages above segunda, 4 to 2. The closed page's opener resumes in a later
        // turn, so its new page is not caught in the same sweep, which could otherwise go on
        // closing and reopening.
        navegacaoDe(segunda).fecharAcima();
        QCOMPARE(m_nav->profundidade(), 2);
        QCOMPARE(m_nav->topo(), segunda);
        QVERIFY(!testes::concluir(std::move(t3)).isValid());
        // The page opened again lands above the one that stayed, once.
        QTRY_COMPARE(reaberturas, 1);
        QTRY_COMPARE(m_nav->profundidade(), 3);
        QCOMPARE(m_nav->pagina(1), segunda);
        navegacaoDe(primeira).fecharAcima();
        QCOMPARE(m_nav->profundidade(), 1);
        QVERIFY(!testes::concluir(std::move(t1)).isValid());
    }

    void telaDesconhecidaNaoAbreNada()
    {
        Navegacao& de = navegacaoDe(m_nav->pagina(0));
        QVERIFY(!de.criarTela(u"naoExiste"));
        // Opening null is allowed: the task completes without a value and the stack is unchanged,
        // so the result of criarTela() can be passed on without a check.
        QVERIFY(!testes::concluir(de.abrir(nullptr)).isValid());
        QCOMPARE(m_nav->profundidade(), 1);
        // A page outside the stack opens nothing.
        QQuickItem* solta = nova("opaca");
        QVERIFY(!navegacaoDe(solta).criarTela(u"startGate"));
        delete solta;
    }
};

TELVIO_TESTE(QGuiApplication, TstNavegador)
#include "tst_navegador.moc"
