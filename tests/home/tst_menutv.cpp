#include "support/ProgramaDeTestes.h"
#include "support/BancadaHome.h"
#include "support/AnelDeFoco.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "core/Globais.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using testes::CenaQml;

// The home's side menu under the remote: every entry the arrows reach,
// the libraries' too, is drawn with the focus ring.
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
    void tecla(Qt::Key k) { QTest::keyClick(m_palco->janela.get(), k); }

private slots:
    void initTestCase() { QVERIFY(iniciar()); }
    void init() { comecar(); }
    void cleanup() { terminar(); }

    // Left of the first row into the menu, then down its entries to the
    // last library and back up: each entry the focus stops at wears the
    // ring, and the one it left does not.
    void entradasComAnel()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        QTRY_COMPARE(home->condicao(), HomeScreenState::Condicao::Home);
        QTRY_VERIFY(home->bibliotecas()->rowCount() >= 2);
        QTRY_VERIFY(focado() && focado()->objectName() != QLatin1String("HomeScreen"));
        tecla(Qt::Key_Left);
        QTRY_VERIFY(nomeFocado().startsWith(QLatin1String("menu")));

        const auto anel = [&](QQuickItem* entrada) {
            return testes::anelBranco(m_palco->janela->grabWindow(), testes::retanguloNaJanela(entrada));
        };
        // Up to the first entry.
        for (int i = 0; i < 20 && nomeFocado() != QLatin1String("menuInicio"); ++i) {
            QPointer<QQuickItem> atual = focado();
            tecla(Qt::Key_Up);
            QTRY_VERIFY(focado() != atual.data());
        }
        QCOMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        // Then down every entry to the profile's at the bottom.
        QStringList caminho{nomeFocado()};
        QTRY_VERIFY(anel(focado()) > 0.9);
        int bibliotecas = 0;
        for (int i = 0; i < 20 && nomeFocado() != QLatin1String("menuPerfil"); ++i) {
            QPointer<QQuickItem> anterior = focado();
            tecla(Qt::Key_Down);
            QTRY_VERIFY(focado() != anterior.data());
            caminho.append(nomeFocado());
            QVERIFY2(nomeFocado().startsWith(QLatin1String("menu")), qPrintable(caminho.join(u' ')));
            QTRY_VERIFY2(anel(focado()) > 0.9, qPrintable(caminho.join(u' ')));
            QCOMPARE(anel(anterior), 0.0);
            if (nomeFocado() == QLatin1String("menuBiblioteca"))
                ++bibliotecas;
        }
        QCOMPARE(bibliotecas, home->bibliotecas()->rowCount());

        // Up to the last library, into it and back: the entry has the focus
        // again, and still shows it.
        tecla(Qt::Key_Up);
        tecla(Qt::Key_Up);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuBiblioteca"));
        QPointer<QQuickItem> biblioteca = focado();
        tecla(Qt::Key_Return);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("LibraryScreen"));
        tecla(Qt::Key_Back);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("HomeScreen"));
        QTRY_VERIFY(biblioteca && focado() == biblioteca.data());
        QTRY_VERIFY(anel(biblioteca) > 0.9);
        QVERIFY(testes::salvarCaptura(*m_palco->janela, QStringLiteral("menu_biblioteca_tv.png")));
    }
};

TELVIO_TESTE(QGuiApplication, TstMenuTv)
#include "tst_menutv.moc"
