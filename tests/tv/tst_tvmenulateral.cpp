/*
 * Loads a QML scene whose Loader builds the side menu when the root's `aberto` turns true, then
 * drives it with remote keys and checks the focus, the requests and the drawn properties. Before
 * each case the scene is loaded first and then given a record of actions whose callbacks write
 * their names to `m_rodadas`. A choice goes from the menu's `executar` signal to the scene's
 * `pedidos` list and on to `acoes.rodar`, so what was asked and what ran can be compared
 * separately. The scene only counts requests to close and keeps the menu loaded, so the focus can
 * still be examined afterwards.
 */
#include "support/ProgramaDeTestes.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/RedefinirProcesso.h"
#include "support/TeclaRemota.h"
#include "support/ItemPorNome.h"
#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "core/Globais.h"
#include "features/tv/AcoesMenuTv.h"
#include "features/tv/TvMenuGlobal.h"
#include "platform/tvhost/SemPonteiroTv.h"

#include <QColor>
#include <QTest>

using namespace telvio;
using testes::CenaQml;

namespace {

// The menu on a page of the TV root, opened anew by `aberto`; what it asks
// its host goes to the record, as the hosts do.
const QByteArray cenaMenu = R"(
import QtQuick
import Telvio
import Telvio.Tv

ResgateFoco {
    id: raiz
    focus: true
    property bool aberto: false
    property var perfil: null
    property var bibliotecas: []
    property AcoesMenuTv acoes
    property int fechados: 0
    property var pedidos: []
    GrupoFocoTv {
        anchors.fill: parent
        focus: true
        Navegador {
            objectName: "nav"
            anchors.fill: parent
            focus: true
            voltarComEsc: true
            paginaInicial: Component {
                Pagina {
                    Rectangle { anchors.fill: parent; color: Tema.fundoPagina }
                    Rectangle {
                        objectName: "cartaoAbaixo"
                        x: 400; y: 300; width: 200; height: 300
                        activeFocusOnTab: true
                    }
                    Loader {
                        anchors.fill: parent
                        active: raiz.aberto
                        focus: true
                        sourceComponent: TvMenuLateral {
                            perfil: raiz.perfil
                            bibliotecas: raiz.bibliotecas
                            acoes: raiz.acoes
                            onExecutar: (campo, argumento) => {
                                raiz.pedidos = raiz.pedidos.concat([campo])
                                raiz.acoes.rodar(campo, argumento)
                            }
                            onFechar: raiz.fechados += 1
                        }
                    }
                }
            }
        }
    }
}
)";

// The ids run from `lib0` to `lib(n-1)`, and the cases rely on them: the chooser's rows are found
// as `linha_lib*`, and the library opened is recognised by its id. Zero gives an empty list.
QList<JfItem> bibliotecasDeTeste(int n)
{
    QList<JfItem> lista;
    const QStringList tipos{QStringLiteral("movies"), QStringLiteral("tvshows"), QStringLiteral("homevideos")};
    for (int i = 0; i < n; ++i) {
        JfItem b;
        b.id = QStringLiteral("lib%1").arg(i);
        b.name = QStringLiteral("Biblioteca %1").arg(i);
        b.type = QStringLiteral("CollectionFolder");
        // The three types repeat in turn, so any count works: `lib3` is "movies" again (3 % 3 =
        // 0), and so is `lib6`.
        b.collectionType = tipos[i % tipos.size()];
        lista << b;
    }
    return lista;
}

} // namespace

// The TV side menu: its entries by the libraries there are, the order the
// arrows visit them in, the field each one runs, the submenu and the avatar.
class TstTvMenuLateral : public QObject {
    Q_OBJECT
    std::unique_ptr<CenaQml> m_cena;
    // Owned here; the scene gets only a raw pointer to it.
    std::unique_ptr<AcoesMenuTv> m_acoes;
    // Names of the callbacks that ran, in order. Unlike `pedidos`, it does not show a request that
    // reaches none of the callbacks set in `init`, such as "escolherBiblioteca".
    QStringList m_rodadas;
    // Id of the last library handed to `abrirBiblioteca`, which shows that the right argument
    // arrived and not just the right field.
    QString m_biblioteca;

    QQuickItem* item(const QString& nome) { return m_cena->achar(nome); }
    // Visible items only. A trailing `*` makes the name a prefix: "linha_lib*" matches
    // `linha_lib0` to `linha_lib6`, while "menuBiblioteca" must match exactly.
    QList<QQuickItem*> todos(const QString& nome)
    {
        const bool prefixo = nome.endsWith(QLatin1Char('*'));
        return testes::itensQue(m_cena->janela().contentItem(), [&](QQuickItem* i) {
            return (prefixo ? i->objectName().startsWith(nome.chopped(1)) : i->objectName() == nome) && i->isVisible();
        });
    }
    QQuickItem* focado() { return m_cena->janela().activeFocusItem(); }
    // Empty both when nothing has the focus and when the focused item has no name, so a wait on it
    // can poll without a null check.
    QString nomeFocado() { return focado() ? focado()->objectName() : QString(); }
    void enviar(int tecla, bool repeticao = false) { testes::teclaRemota(m_cena->janela(), tecla, repeticao); }
    Navegador* nav() { return m_cena->achar<Navegador>(QStringLiteral("nav")); }
    QStringList pedidos() { return m_cena->raiz()->property("pedidos").toStringList(); }
    // Counts the requests to close; the menu is still there after one, because nothing in the
    // scene sets `aberto` back to false.
    int fechados() { return m_cena->raiz()->property("fechados").toInt(); }
    // Opens the menu with `n` libraries; true once "Início" has the focus
    // and the entries are laid out.
    bool abrir(int n, const QVariant& perfil = {})
    {
        // The data goes in before `aberto`, so the menu is created with its profile and libraries
        // already in place.
        m_cena->raiz()->setProperty("perfil", perfil);
        m_cena->raiz()->setProperty("bibliotecas", TvMenuGlobal::bibliotecasParaQml(bibliotecasDeTeste(n)));
        m_cena->raiz()->setProperty("aberto", true);
        // On a timeout the result is false, and the caller's QVERIFY fails the case; a check macro
        // could not be used here, since it returns without a value.
        if (!QTest::qWaitFor([&] { return nomeFocado() == QLatin1String("menuInicio"); }))
            return false;
        testes::esperarQuadros(m_cena->janela());
        return true;
    }
    // The entry draws its focus: light behind, dark on it.
    static bool desenhaFoco(QQuickItem* entrada)
    {
        // Both colours must match exactly, so an entry halfway through a colour change does not
        // count as focused.
        return entrada->property("corFundo").value<QColor>() == QColor("#F2F2F5")
            && entrada->property("corConteudo").value<QColor>() == QColor("#07070C");
    }
    // Down from "Início" to the end, then up back to the first entry; the
    // names visited, each one checked for its focus.
    QStringList percorrer(int maximo = 30)
    {
        // Starts from whichever entry has the focus and presses only Down; the caller places the
        // focus first and does any walk back up.
        QStringList caminho{nomeFocado()};
        // The limit ends the walk if the focus ever goes round in a circle. The longest list
        // expected here has 14 entries, well under 30 steps.
        for (int i = 0; i < maximo; ++i) {
            // The item itself is compared, not its name: the library entries are all called
            // "menuBiblioteca", so a comparison of names would end the walk at the second one.
            QPointer<QQuickItem> antes = focado();
            enviar(Qt::Key_Down);
            if (focado() == antes.data())
                break;
            caminho << nomeFocado();
            // The new entry must come to draw the focus and the previous one must have stopped. A
            // failure puts a marker in the path, so the caller's comparison fails and shows after
            // which entry it happened.
            if (!QTest::qWaitFor([&] { return desenhaFoco(focado()); }) || desenhaFoco(antes))
                caminho << QStringLiteral("(sem foco desenhado)");
        }
        return caminho;
    }

private slots:
    void initTestCase()
    {
        // Every case is the TV's, and a TV has no pointer to hover a row.
        esconderPonteiroTv();
    }
    void init()
    {
        // The reset comes first, then the TV flag, then the scene, so the QML is created with the
        // flag already set.
        testes::redefinirProcesso();
        globais().ehTv = true;
        m_rodadas.clear();
        m_biblioteca.clear();
        m_cena = std::make_unique<CenaQml>(QSize(1280, 720));
        QVERIFY(m_cena->carregar(cenaMenu));
        AcoesMenuTv::Campos c;
        // Makes a callback that notes its own field. Keeping the bare pointer is fine because the
        // names passed are string literals, which live as long as the program.
        const auto nota = [this](const char* campo) { return [this, campo] { m_rodadas << QString::fromLatin1(campo); }; };
        c.abrirBusca = nota("abrirBusca");
        c.abrirMinhaLista = nota("abrirMinhaLista");
        c.abrirBiblioteca = [this](const JfItem& b) {
            m_rodadas << QStringLiteral("abrirBiblioteca");
            m_biblioteca = b.id;
        };
        c.abrirDownloads = nota("abrirDownloads");
        c.abrirConta = nota("abrirConta");
        c.abrirConfiguracoes = nota("abrirConfiguracoes");
        c.trocarPerfil = nota("trocarPerfil");
        c.gerenciarPerfis = nota("gerenciarPerfis");
        c.sair = nota("sair");
        // Looks up the first page at each call instead of keeping a pointer to it.
        c.navegacao = [this] { return qobject_cast<Pagina*>(nav()->pagina(0))->navegacao(); };
        // The fields are moved into the record, so every callback must be set before this line.
        m_acoes = std::make_unique<AcoesMenuTv>(std::move(c));
        m_cena->raiz()->setProperty("acoes", QVariant::fromValue(m_acoes.get()));
    }
    void cleanup()
    {
        // The scene goes first: it holds a raw pointer to the record, which must stay valid while
        // the menu exists.
        m_cena.reset();
        m_acoes.reset();
    }

    void bibliotecas_data()
    {
        QTest::addColumn<int>("quantas");
        QTest::addColumn<int>("mostradas");
        QTest::newRow("nenhuma") << 0 << 0;
        QTest::newRow("seis") << 6 << 6;
        // One more than the section shows: six entries remain and "Mais…" appears.
        QTest::newRow("sete") << 7 << 6;
    }
    // The section and "Mais…" by the number of libraries; the arrows visit
    // every entry from top to bottom and back, each drawing its focus, and
    // never leave the panel for the page under it.
    void bibliotecas()
    {
        QFETCH(int, quantas);
        QFETCH(int, mostradas);
        QVERIFY(abrir(quantas));
        QCOMPARE(todos(QStringLiteral("menuBiblioteca")).size(), mostradas);
        // The entry may not exist at all when there is nothing more to show, so its presence is
        // tested before its visibility.
        QCOMPARE(!!item(QStringLiteral("menuMais")) && item(QStringLiteral("menuMais"))->isVisible(), quantas > 6);

        // From "Início", the first Up reaches "menuBuscar" and the second "menuPerfil", the top of
        // the panel.
        for (int i = 0; i < 2; ++i)
            enviar(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        QStringList esperado{"menuPerfil", "menuBuscar", "menuInicio", "menuMinhaLista"};
        for (int i = 0; i < mostradas; ++i)
            esperado << QStringLiteral("menuBiblioteca");
        if (quantas > 6)
            esperado << QStringLiteral("menuMais");
        // Four entries above the section and three below it: 7 in all with no library, 13 with
        // six, and 14 with seven, "Mais…" included.
        esperado << QStringList{"menuDownloads", "menuConta", "menuConfiguracoes"};
        QCOMPARE(percorrer(), esperado);
        // Down past the last entry and Up past the first stay in the panel.
        enviar(Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("menuConfiguracoes"));
        // Starts at 1 because n entries are n - 1 steps apart: with 14 entries, 13 presses lead
        // from the last to the first.
        for (qsizetype i = 1; i < esperado.size(); ++i)
            enviar(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        enviar(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        // Moving about the menu, even against its ends, asks nothing of the host.
        QVERIFY(pedidos().isEmpty());
        if (quantas == 7)
            QVERIFY(testes::salvarCaptura(m_cena->janela(), QStringLiteral("menu_lateral_tv.png")));
    }

    // The submenu: Right on the profile entry, its entries visited in order
    // without leaving it, Left and `voltar` back to the profile entry.
    void submenu()
    {
        QVERIFY(abrir(2, TvMenuGlobal::perfilParaQml(Perfil{"p1", "Ana", 3, true})));
        enviar(Qt::Key_Up);
        enviar(Qt::Key_Up);
        enviar(Qt::Key_Right);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("submenuTrocarPerfil"));
        testes::esperarQuadros(m_cena->janela());
        QCOMPARE(percorrer(), (QStringList{"submenuTrocarPerfil", "submenuGerenciarPerfis", "submenuConta",
                                           "submenuDownloads", "submenuConfiguracoes", "submenuSair"}));
        // Right has nowhere to go inside the submenu, whether pressed anew or held, so the last
        // entry visited keeps the focus.
        enviar(Qt::Key_Right);
        enviar(Qt::Key_Right, true);
        QCOMPARE(nomeFocado(), QStringLiteral("submenuSair"));
        QVERIFY(testes::salvarCaptura(m_cena->janela(), QStringLiteral("menu_submenu_tv.png")));
        enviar(Qt::Key_Left);
        QCOMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        QVERIFY(!item(QStringLiteral("submenuPerfil"))->isVisible());

        QObject* menu = item(QStringLiteral("TvMenuLateral"));
        // `voltar` answers whether it had a submenu to close: false here, since Left has just
        // closed it, and true below once it is open again. It is called by name because it belongs
        // to the QML type, and its result comes back as a QVariant.
        QVariant fechou;
        QMetaObject::invokeMethod(menu, "voltar", Q_RETURN_ARG(QVariant, fechou));
        QVERIFY(!fechou.toBool());
        // The `voltar` that closed nothing left the focus on the profile entry, where Return opens
        // the submenu just as Right does.
        enviar(Qt::Key_Return);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("submenuTrocarPerfil"));
        QMetaObject::invokeMethod(menu, "voltar", Q_RETURN_ARG(QVariant, fechou));
        QVERIFY(fechou.toBool());
        QCOMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        QVERIFY(pedidos().isEmpty());
        // Closing the submenu, by Left or by `voltar`, is not a request to close the menu.
        QCOMPARE(fechados(), 0);
    }

    // Right on any entry but the profile's closes the menu and runs nothing.
    void direitaFechaSemRodar()
    {
        QVERIFY(abrir(1));
        enviar(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuBuscar"));
        enviar(Qt::Key_Right);
        QCOMPARE(fechados(), 1);
        QVERIFY(pedidos().isEmpty());
        QVERIFY(m_rodadas.isEmpty());
        // A held Right goes nowhere.
        enviar(Qt::Key_Right, true);
        // The menu is still loaded after its request to close, so the focus can be seen to stay
        // where it was.
        QCOMPARE(nomeFocado(), QStringLiteral("menuBuscar"));
    }

    void entradas_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("noSubmenu");
        QTest::addColumn<QString>("campo");
        QTest::newRow("buscar") << "menuBuscar" << false << "abrirBusca";
        QTest::newRow("minha lista") << "menuMinhaLista" << false << "abrirMinhaLista";
        // Three entries share this name when the case runs; the lookup is expected to give the
        // first, hence `lib0` in the check.
        QTest::newRow("biblioteca") << "menuBiblioteca" << false << "abrirBiblioteca";
        QTest::newRow("downloads") << "menuDownloads" << false << "abrirDownloads";
        QTest::newRow("conta") << "menuConta" << false << "abrirConta";
        QTest::newRow("configurações") << "menuConfiguracoes" << false << "abrirConfiguracoes";
        QTest::newRow("trocar perfil") << "submenuTrocarPerfil" << true << "trocarPerfil";
        QTest::newRow("gerenciar perfis") << "submenuGerenciarPerfis" << true << "gerenciarPerfis";
        // The account, the downloads and the settings are offered in both places and must lead to
        // the same field from each.
        QTest::newRow("conta, no submenu") << "submenuConta" << true << "abrirConta";
        QTest::newRow("downloads, no submenu") << "submenuDownloads" << true << "abrirDownloads";
        QTest::newRow("configurações, no submenu") << "submenuConfiguracoes" << true << "abrirConfiguracoes";
        QTest::newRow("sair da conta") << "submenuSair" << true << "sair";
    }
    // Each entry hands its own field of the record to the host, once.
    void entradas()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, noSubmenu);
        QFETCH(QString, campo);
        QVERIFY(abrir(3));
        // The submenu is hidden until the profile entry opens it, so its entries can take the
        // focus only after this step.
        if (noSubmenu) {
            item(QStringLiteral("menuPerfil"))->forceActiveFocus();
            enviar(Qt::Key_Return);
            QTRY_COMPARE(nomeFocado(), QStringLiteral("submenuTrocarPerfil"));
        }
        // The focus is placed directly, so a failure here concerns what the entry runs and not the
        // way to it.
        item(entrada)->forceActiveFocus();
        enviar(Qt::Key_Return);
        // Comparing whole lists also catches an entry that runs twice or runs a second field.
        QCOMPARE(pedidos(), QStringList{campo});
        QCOMPARE(m_rodadas, QStringList{campo});
        if (campo == QLatin1String("abrirBiblioteca"))
            QCOMPARE(m_biblioteca, QStringLiteral("lib0"));
        // A choice does not ask to close the menu as well; that is left to the host that receives
        // `executar`.
        QCOMPARE(fechados(), 0);
    }

    // "Início" only closes the menu.
    void inicioFecha()
    {
        QVERIFY(abrir(0));
        // "Início" already has the focus, since `abrir` waits for it.
        enviar(Qt::Key_Return);
        QCOMPARE(fechados(), 1);
        QVERIFY(pedidos().isEmpty());
    }

    // "Mais…" asks for the chooser of all seven; dismissed, nothing opens;
    // a choice opens that library.
    void mais()
    {
        QVERIFY(abrir(7));
        item(QStringLiteral("menuMais"))->forceActiveFocus();
        enviar(Qt::Key_Return);
        // This request matches no callback set in `init`; passed to the record, it shows up as a
        // second page on the navigator.
        QCOMPARE(pedidos(), QStringList{QStringLiteral("escolherBiblioteca")});
        QTRY_COMPARE(nav()->profundidade(), 2);
        // The chooser lists all the libraries, including those that already have an entry in the
        // menu.
        QTRY_COMPARE(todos(QStringLiteral("linha_lib*")).size(), 7);
        QVERIFY(testes::salvarCaptura(m_cena->janela(), QStringLiteral("menu_mais_tv.png")));
        enviar(Qt::Key_Escape);
        QTRY_COMPARE(nav()->profundidade(), 1);
        // Lets pending events run first, so that a callback arriving late from the dismissed
        // chooser would be caught by the next check.
        QTest::qWait(0);
        QVERIFY(m_rodadas.isEmpty());

        item(QStringLiteral("menuMais"))->forceActiveFocus();
        enviar(Qt::Key_Return);
        QTRY_COMPARE(todos(QStringLiteral("linha_lib*")).size(), 7);
        // The presses below are counted from the first row, so it must have the focus before they
        // start: six times Down from `linha_lib0` ends on `linha_lib6`.
        QTRY_VERIFY(focado() && focado()->objectName() == QLatin1String("linha_lib0"));
        testes::esperarQuadros(m_cena->janela());
        for (int i = 0; i < 6; ++i)
            enviar(Qt::Key_Down);
        enviar(Qt::Key_Return);
        QTRY_COMPARE(m_rodadas, QStringList{QStringLiteral("abrirBiblioteca")});
        QCOMPARE(m_biblioteca, QStringLiteral("lib6"));
    }

    void avatar_data()
    {
        QTest::addColumn<QVariant>("perfil");
        QTest::addColumn<QString>("inicial");
        QTest::addColumn<QColor>("cor");
        QTest::addColumn<QString>("rotulo");
        // Builds the map by hand instead of through `perfilParaQml`, so the avatar numbers out of
        // range go to the menu exactly as written.
        const auto perfil = [](const QString& nome, int avatar) {
            return QVariantMap{{"id", "p"}, {"nome", nome}, {"avatar", avatar}};
        };
        // With no profile the label falls back to "Perfil" and the colour is that of avatar 0; a
        // profile with an empty name keeps its empty label and its own colour.
        QTest::newRow("nenhum") << QVariant() << "" << QColor("#E5A00D") << "Perfil";
        QTest::newRow("nome vazio") << QVariant(perfil("", 2)) << "" << QColor("#3E63DD") << "";
        QTest::newRow("13 como 1") << QVariant(perfil("bia", 13)) << "B" << QColor("#E5484D") << "bia";
        // The avatar number wraps round 12 colours in both directions: 13 - 12 = 1, and -1 + 12 =
        // 11. A plain remainder would leave -1 negative.
        QTest::newRow("-1 como 11") << QVariant(perfil("Caio", -1)) << "C" << QColor("#46A758") << "Caio";
        // "E" and a combining acute accent: one character to the reader.
        QTest::newRow("acento combinado") << QVariant(perfil(QString::fromUtf8("e\xCC\x81lia"), 0))
                                          << QString::fromUtf8("E\xCC\x81") << QColor("#E5A00D")
                                          << QString::fromUtf8("e\xCC\x81lia");
    }
    // The profile entry's avatar and label.
    void avatar()
    {
        QFETCH(QVariant, perfil);
        QFETCH(QString, inicial);
        QFETCH(QColor, cor);
        QFETCH(QString, rotulo);
        QVERIFY(abrir(0, perfil));
        QQuickItem* entrada = item(QStringLiteral("menuPerfil"));
        // Searched inside the profile entry, so an avatar drawn elsewhere in the scene cannot be
        // taken for this one.
        QQuickItem* avatar = testes::itemPorNome(entrada, QStringLiteral("TvAvatar"));
        QVERIFY(avatar);
        QCOMPARE(avatar->property("color").value<QColor>(), cor);
        // The initial and the icon exclude each other: a name shows its first letter in upper
        // case, while no name, or an empty one, shows the icon.
        QCOMPARE(testes::itemPorNome(avatar, QStringLiteral("inicialAvatar"))->isVisible(), !inicial.isEmpty());
        QCOMPARE(testes::itemPorNome(avatar, QStringLiteral("iconeAvatar"))->isVisible(), inicial.isEmpty());
        QCOMPARE(testes::itemPorNome(avatar, QStringLiteral("inicialAvatar"))->property("text").toString(), inicial);
        QCOMPARE(testes::itemPorNome(entrada, QStringLiteral("rotuloEntrada"))->property("text").toString(), rotulo);
    }
};

// The include that follows brings in the generated meta-object code; it is needed because the
// Q_OBJECT class is defined in a .cpp, and it must come after that class.
TELVIO_TESTE(QGuiApplication, TstTvMenuLateral)
#include "tst_tvmenulateral.moc"
