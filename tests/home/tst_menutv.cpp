#include "support/ProgramaDeTestes.h"
#include "support/BancadaHome.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/TeclaRemota.h"
#include "core/Globais.h"
#include "platform/tvhost/SemPonteiroTv.h"

#include <QColor>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using testes::CenaQml;

// The TV home's side menu under the remote: every entry the arrows reach,
// the libraries' too, is drawn focused, and an entry opens its screen over
// the home.
class TstMenuTv : public QObject, testes::BancadaHome {
    Q_OBJECT

    // The home on the TV, its window taking the remote's keys.
    HomeScreenState* abrirHomeTv()
    {
        HomeScreenState* home = abrirHome(true);
        if (!home)
            return nullptr;
        m_palco->janela->requestActivate();
        return QTest::qWaitForWindowActive(m_palco->janela.get()) ? home : nullptr;
    }
    void tecla(Qt::Key k) { testes::teclaRemota(*m_palco->janela, k); }
    // Light behind the entry, dark on it.
    static bool desenhaFoco(QQuickItem* entrada)
    {
        return entrada && entrada->property("corFundo").value<QColor>() == QColor("#F2F2F5");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(iniciar());
        // Every case is the TV's, and a TV has no pointer to hover a row.
        esconderPonteiroTv();
    }
    void init() { comecar(); }
    void cleanup() { terminar(); }

    // Left of the first row into the menu, up to its first entry, then down
    // every entry to the last: each one the focus stops at is drawn
    // focused, and the one it left is not. A library opens over the home,
    // and Back comes back to the card that had the focus.
    void entradasComFoco()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        QTRY_COMPARE(home->condicao(), HomeScreenState::Condicao::Home);
        QTRY_VERIFY(home->bibliotecas()->rowCount() >= 2);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("PosterCard"));
        QPointer<QQuickItem> cartao = focado();
        tecla(Qt::Key_Left);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        testes::esperarQuadros(*m_palco->janela);

        for (int i = 0; i < 3; ++i)
            tecla(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        QStringList caminho{nomeFocado()};
        QTRY_VERIFY(desenhaFoco(focado()));
        int bibliotecas = 0;
        for (int i = 0; i < 20 && nomeFocado() != QLatin1String("menuConfiguracoes"); ++i) {
            QPointer<QQuickItem> anterior = focado();
            tecla(Qt::Key_Down);
            QTRY_VERIFY(focado() != anterior.data());
            caminho.append(nomeFocado());
            QVERIFY2(nomeFocado().startsWith(QLatin1String("menu")), qPrintable(caminho.join(u' ')));
            QTRY_VERIFY2(desenhaFoco(focado()), qPrintable(caminho.join(u' ')));
            QTRY_VERIFY(!desenhaFoco(anterior));
            if (nomeFocado() == QLatin1String("menuBiblioteca"))
                ++bibliotecas;
        }
        QCOMPARE(bibliotecas, std::min(6, home->bibliotecas()->rowCount()));
        // Past the last entry the focus stays in the menu.
        tecla(Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("menuConfiguracoes"));

        // Up to the last library and into it: the menu closes, the library
        // opens over the home, and Back comes back to the card.
        for (int i = 0; i < 5 && nomeFocado() != QLatin1String("menuBiblioteca"); ++i)
            tecla(Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuBiblioteca"));
        tecla(Qt::Key_Return);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("LibraryScreen"));
        tecla(Qt::Key_Back);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("HomeScreen"));
        QTRY_VERIFY(cartao && focado() == cartao.data());
        QVERIFY(testes::salvarCaptura(*m_palco->janela, QStringLiteral("menu_biblioteca_tv.png")));
    }
};

TELVIO_TESTE(QGuiApplication, TstMenuTv)
#include "tst_menutv.moc"
