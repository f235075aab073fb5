#include "support/ProgramaDeTestes.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/RedefinirProcesso.h"
#include "support/TeclaRemota.h"
#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "features/tv/AcoesMenuTv.h"
#include "features/tv/TvComMenu.h"
#include "features/tv/TvMenuGlobal.h"
#include "platform/tvhost/SemPonteiroTv.h"

#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

using namespace telvio;
using testes::CenaQml;

namespace {

// The program's root on the TV around a stack whose first page stands for
// the home; above it the screens below are pushed: a fixture wrapped in the
// menu (a row of three controls and one below them) and a plain page.
const QByteArray cenaComMenu = R"(
import QtQuick
import Telvio
import Telvio.Tv

ResgateFoco {
    id: raiz
    focus: true
    property Component fixture: Component {
        Pagina {
            id: tela
            objectName: "fixture"
            TvComMenu {
                objectName: "comMenu"
                anchors.fill: parent
                pagina: tela
                focus: true
                Repeater {
                    model: 3
                    delegate: Rectangle {
                        required property int index
                        objectName: "c" + index
                        x: 200 + index * 140; y: 200; width: 120; height: 120
                        activeFocusOnTab: true
                        focus: index === 1
                        color: activeFocus ? "white" : "gray"
                    }
                }
                Rectangle {
                    objectName: "abaixo"
                    x: 200; y: 400; width: 400; height: 60
                    activeFocusOnTab: true
                }
            }
        }
    }
    property Component simples: Component {
        Pagina {
            property string nome
            objectName: nome
            Rectangle { anchors.fill: parent; color: Tema.fundoPagina }
        }
    }
    GrupoFocoTv {
        anchors.fill: parent
        focus: true
        Navegador {
            objectName: "nav"
            anchors.fill: parent
            focus: true
            voltarComEsc: true
            paginaInicial: Component { Pagina { objectName: "home" } }
        }
    }
}
)";

} // namespace

// The menu wrapper of the TV screens above the home, on a fixture page.
class TstTvComMenu : public QObject {
    Q_OBJECT
    std::unique_ptr<CenaQml> m_cena;
    std::unique_ptr<AcoesMenuTv> m_acoes;
    QStringList m_rodadas;

    Navegador* nav() { return m_cena->achar<Navegador>(QStringLiteral("nav")); }
    Navegacao& daHome() { return *qobject_cast<Pagina*>(nav()->pagina(0))->navegacao(); }
    TvComMenu* comMenu() { return m_cena->achar<TvComMenu>(QStringLiteral("comMenu")); }
    QQuickItem* item(const QString& nome) { return m_cena->achar(nome); }
    QString nomeFocado()
    {
        auto* f = m_cena->janela().activeFocusItem();
        return f ? f->objectName() : QString();
    }
    QStringList pilha()
    {
        QStringList nomes;
        for (int i = 0; i < nav()->profundidade(); ++i)
            nomes << nav()->pagina(i)->objectName();
        return nomes;
    }
    void enviar(int tecla, bool repeticao = false) { testes::teclaRemota(m_cena->janela(), tecla, repeticao); }
    QQuickItem* criar(const char* componente, const QString& nome = {})
    {
        auto* c = m_cena->raiz()->property(componente).value<QQmlComponent*>();
        auto* pagina = qobject_cast<QQuickItem*>(c->create(qmlContext(m_cena->raiz())));
        if (pagina && !nome.isEmpty())
            pagina->setProperty("nome", nome);
        return pagina;
    }
    void abrirPagina(QQuickItem* pagina) { semEsperar(daHome().abrir(pagina)); }
    // A record that notes the fields it runs; its search opens a page over the home.
    void definirAcoes()
    {
        AcoesMenuTv::Campos c;
        const auto nota = [this](const char* campo) { return [this, campo] { m_rodadas << QString::fromLatin1(campo); }; };
        c.abrirBusca = [this] {
            m_rodadas << QStringLiteral("abrirBusca");
            abrirPagina(criar("simples", QStringLiteral("busca")));
        };
        c.abrirMinhaLista = nota("abrirMinhaLista");
        c.abrirDownloads = nota("abrirDownloads");
        c.navegacao = [this] { return &daHome(); };
        m_acoes = std::make_unique<AcoesMenuTv>(std::move(c));
        TvMenuGlobal::definir(Perfil{QStringLiteral("p1"), QStringLiteral("Ana"), 3, true}, {}, m_acoes.get());
    }
    // The menu has the focus on "Início" and its entries are laid out.
    bool menuPronto()
    {
        if (!QTest::qWaitFor([&] { return nomeFocado() == QLatin1String("menuInicio"); }))
            return false;
        testes::esperarQuadros(m_cena->janela());
        return true;
    }
    // The fixture above the home, with its middle control focused.
    bool abrirFixture()
    {
        abrirPagina(criar("fixture"));
        return QTest::qWaitFor([&] { return nomeFocado() == QLatin1String("c1"); });
    }

private slots:
    void initTestCase()
    {
        // Every case is the TV's, and a TV has no pointer to hover a row.
        esconderPonteiroTv();
    }
    void init()
    {
        testes::redefinirProcesso();
        globais().ehTv = true;
        m_rodadas.clear();
        m_cena = std::make_unique<CenaQml>(QSize(1280, 720));
        QVERIFY(m_cena->carregar(cenaComMenu));
    }
    void cleanup()
    {
        m_cena.reset();
        m_acoes.reset();
        TvMenuGlobal::definir(std::nullopt, {}, nullptr);
    }

    // No TV home in this run: the screen is as without the wrapper.
    void semHome()
    {
        QVERIFY(abrirFixture());
        QVERIFY(!comMenu()->temMenu());
        QVERIFY(!item(QStringLiteral("trilhoComMenu"))->isVisible());
        QVERIFY(!TvComMenu::abrir(item(QStringLiteral("c1"))));
        enviar(Qt::Key_Left);
        enviar(Qt::Key_Left);
        QCOMPARE(nomeFocado(), QStringLiteral("c0"));
        QVERIFY(!comMenu()->aberto());
        QVERIFY(!item(QStringLiteral("TvMenuLateral")));
        // Back leaves the screen as usual.
        enviar(Qt::Key_Escape);
        QTRY_COMPARE(pilha(), QStringList{QStringLiteral("home")});
    }

    void abrirDuasVezes()
    {
        definirAcoes();
        QVERIFY(abrirFixture());
        QVERIFY(item(QStringLiteral("trilhoComMenu"))->isVisible());
        QVERIFY(TvComMenu::abrir(item(QStringLiteral("c1"))));
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        QVERIFY(TvComMenu::abrir(item(QStringLiteral("c1"))));
        QVERIFY(comMenu()->aberto());
        QCOMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        QVERIFY(!item(QStringLiteral("trilhoComMenu"))->isVisible());
    }

    void esquerda_data()
    {
        QTest::addColumn<QString>("de");
        QTest::addColumn<bool>("repeticao");
        QTest::addColumn<bool>("abre");
        QTest::addColumn<QString>("focado");
        QTest::newRow("com vizinho: só move") << "c1" << false << false << "c0";
        QTest::newRow("na borda: abre") << "c0" << false << true << "menuInicio";
        QTest::newRow("na borda, repetida: nada") << "c0" << true << false << "c0";
        QTest::newRow("abaixo, na borda: abre") << "abaixo" << false << true << "menuInicio";
    }
    void esquerda()
    {
        QFETCH(QString, de);
        QFETCH(bool, repeticao);
        QFETCH(bool, abre);
        QFETCH(QString, focado);
        definirAcoes();
        QVERIFY(abrirFixture());
        item(de)->forceActiveFocus();
        enviar(Qt::Key_Left, repeticao);
        QCOMPARE(comMenu()->aberto(), abre);
        QTRY_COMPARE(nomeFocado(), focado);
    }

    // The submenu, then the menu, then the screen.
    void voltarTresVezes()
    {
        definirAcoes();
        QVERIFY(abrirFixture());
        enviar(Qt::Key_Left);
        enviar(Qt::Key_Left);
        QVERIFY(menuPronto());
        enviar(Qt::Key_Up);
        enviar(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        enviar(Qt::Key_Right);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("submenuTrocarPerfil"));

        enviar(Qt::Key_Escape);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        QVERIFY(comMenu()->aberto());
        QCOMPARE(pilha().size(), 2);
        enviar(Qt::Key_Back);
        QVERIFY(!comMenu()->aberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("c0"));
        QCOMPARE(pilha().size(), 2);
        enviar(Qt::Key_Escape);
        QTRY_COMPARE(pilha(), QStringList{QStringLiteral("home")});
        QVERIFY(m_rodadas.isEmpty());
    }

    // A choice closes every page above the home, then runs there.
    void buscarVoltaAoInicio()
    {
        definirAcoes();
        QVERIFY(abrirFixture());
        QTRY_VERIFY(comMenu()->abrirMenu());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        // A page above the wrapped screen.
        abrirPagina(criar("simples", QStringLiteral("X")));
        QTRY_COMPARE(pilha(), (QStringList{"home", "fixture", "X"}));
        comMenu()->executar(QStringLiteral("abrirBusca"));
        QCOMPARE(m_rodadas, QStringList{QStringLiteral("abrirBusca")});
        QTRY_COMPARE(pilha(), (QStringList{"home", "busca"}));
    }

    // Chosen in the menu itself: the same, by the remote.
    void entradaDoMenuRodaNoInicio()
    {
        definirAcoes();
        QVERIFY(abrirFixture());
        enviar(Qt::Key_Left);
        enviar(Qt::Key_Left);
        QVERIFY(menuPronto());
        enviar(Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("menuMinhaLista"));
        enviar(Qt::Key_Return);
        QCOMPARE(m_rodadas, QStringList{QStringLiteral("abrirMinhaLista")});
        QTRY_COMPARE(pilha(), QStringList{QStringLiteral("home")});
    }

    // Closed without a choice: the control that had the focus has it again;
    // when it has gone, the screen's first control takes it.
    void devolveOFoco()
    {
        definirAcoes();
        QVERIFY(abrirFixture());
        item(QStringLiteral("c2"))->forceActiveFocus();
        QVERIFY(comMenu()->abrirMenu());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        enviar(Qt::Key_Return);
        QVERIFY(!comMenu()->aberto());
        QCOMPARE(nomeFocado(), QStringLiteral("c2"));

        // Not one of the Repeater's: its delegates are the Repeater's to delete.
        item(QStringLiteral("abaixo"))->forceActiveFocus();
        QVERIFY(comMenu()->abrirMenu());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        delete item(QStringLiteral("abaixo"));
        comMenu()->fechar();
        QCOMPARE(nomeFocado(), QStringLiteral("c0"));
    }

    // The control that had the focus is still there but can no longer take
    // it when the menu closes: the screen's first control does, and Left
    // from there opens the menu again (no dead end).
    void devolveSoAQuemAindaPode_data()
    {
        QTest::addColumn<QString>("propriedade");
        QTest::newRow("escondido") << QStringLiteral("visible");
        QTest::newRow("desativado") << QStringLiteral("enabled");
    }
    void devolveSoAQuemAindaPode()
    {
        QFETCH(QString, propriedade);
        definirAcoes();
        QVERIFY(abrirFixture());
        item(QStringLiteral("c2"))->forceActiveFocus();
        QVERIFY(comMenu()->abrirMenu());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        item(QStringLiteral("c2"))->setProperty(qPrintable(propriedade), false);
        enviar(Qt::Key_Back);
        QVERIFY(!comMenu()->aberto());
        QCOMPARE(nomeFocado(), QStringLiteral("c0"));
        enviar(Qt::Key_Left);
        QVERIFY(comMenu()->aberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
    }

    // As the home's own: Back opens the menu, Back with it open is the
    // screen's to answer (the home asks whether to leave) and the menu stays;
    // once it is the home's no more, the page takes Back again.
    void comoODaHome()
    {
        definirAcoes();
        QVERIFY(abrirFixture());
        comMenu()->setProperty("daHome", true);
        QSignalSpy volta(comMenu(), &TvComMenu::voltaComMenuAberto);
        enviar(Qt::Key_Escape);
        QVERIFY(comMenu()->aberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        QCOMPARE(volta.count(), 0);
        enviar(Qt::Key_Back);
        QCOMPARE(volta.count(), 1);
        QVERIFY(comMenu()->aberto());
        QCOMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        QCOMPARE(pilha().size(), 2);

        comMenu()->fechar();
        QCOMPARE(nomeFocado(), QStringLiteral("c1"));
        comMenu()->setProperty("daHome", false);
        enviar(Qt::Key_Escape);
        QTRY_COMPARE(pilha(), QStringList{QStringLiteral("home")});
        QCOMPARE(volta.count(), 1);
    }

    // The home goes (a sign-out, another profile): so do its actions, and
    // the open menu with them.
    void semAcoesQuandoAHomeSeVai()
    {
        definirAcoes();
        QVERIFY(abrirFixture());
        QVERIFY(comMenu()->abrirMenu());
        QTRY_VERIFY(item(QStringLiteral("TvMenuLateral")));
        m_acoes.reset();
        QCOMPARE(TvMenuGlobal::acoes(), nullptr);
        QVERIFY(!comMenu()->temMenu());
        QVERIFY(!comMenu()->aberto());
        QTRY_VERIFY(!item(QStringLiteral("TvMenuLateral")));
        QVERIFY(!item(QStringLiteral("trilhoComMenu"))->isVisible());
        QVERIFY(!TvComMenu::abrir(item(QStringLiteral("c1"))));
        // The page takes Back again.
        enviar(Qt::Key_Escape);
        QTRY_COMPARE(pilha(), QStringList{QStringLiteral("home")});
    }
};

TELVIO_TESTE(QGuiApplication, TstTvComMenu)
#include "tst_tvcommenu.moc"
