#include "support/ProgramaDeTestes.h"
#include "support/AmbienteBackend.h"
#include "support/AnelDeFoco.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/Concluir.h"
#include "support/Palco.h"
#include "app/avisos/HostAvisos.h"
#include "app/foco/GrupoFocoTv.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Perfis.h"
#include "core/jellyfin/ApiCache.h"
#include "fakes/JellyfinFalso.h"
#include "features/home/HomeScreen.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using testes::CenaQml;

// The home's side menu under the remote: every entry the arrows reach,
// the libraries' too, is drawn with the focus ring.
class TstMenuTv : public QObject {
    Q_OBJECT
    testes::AmbienteBackend m_ambiente;
    fakes::JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    CacheImagens m_memoria;
    std::unique_ptr<testes::Palco> m_palco;

    // The home on the TV, with the arrows' traversal around the page stack
    // as the root view has it.
    HomeScreenState* abrirHomeTv()
    {
        globais().ehTv = true;
        m_palco = std::make_unique<testes::Palco>(QSize(1280, 800));
        auto* grupo = new GrupoFocoTv(m_palco->janela->contentItem());
        grupo->setSize(QSizeF(1280, 800));
        grupo->setFocus(true);
        m_palco->navegador->setParentItem(grupo);
        m_palco->navegador->setFocus(true);
        m_palco->engine.addImageProvider(QString::fromLatin1(ProvedorImagensRede::nome),
                                         new ProvedorImagensRede(m_dir.filePath(QStringLiteral("imagens")), m_memoria));
        semEsperar(HomeScreen{}.abrirEm(m_palco->navegacao()));
        if (!QTest::qWaitFor([&] { return topo() && topo()->objectName() == QLatin1String("HomeScreen"); }))
            return nullptr;
        m_palco->janela->requestActivate();
        if (!QTest::qWaitForWindowActive(m_palco->janela.get()))
            return nullptr;
        return estadoDaTela<HomeScreenState>(topo());
    }
    QQuickItem* topo() const { return m_palco ? m_palco->navegador->topo() : nullptr; }
    QQuickItem* focado() const { return m_palco->janela->activeFocusItem(); }
    QString nomeFocado() const { return focado() ? focado()->objectName() : QString(); }
    void tecla(Qt::Key k) { QTest::keyClick(m_palco->janela.get(), k); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_ambiente.iniciar());
        QVERIFY(m_jf.iniciar());
    }
    void init()
    {
        m_ambiente.redefinir();
        m_ambiente.entrar();
        ApiCache::usarPasta(m_dir.filePath(QStringLiteral("apicache")));
        m_ambiente.backend().definirServidorMidia(m_jf.url().toString());
        m_ambiente.backend().definirPerfis({fakes::PerfilFalso{"p1", "Ana", 3, true, fakes::JellyfinFalso::usuarioPadrao(),
                                                               fakes::JellyfinFalso::tokenPadrao()}});
        testes::concluir(Perfis::escolher(QStringLiteral("p1")));
        HostAvisos::instancia().limpar();
    }
    void cleanup()
    {
        m_palco.reset();
        redefinirGlobais();
    }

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
        QVERIFY(testes::salvarCaptura(m_palco->janela->grabWindow(), QStringLiteral("menu_biblioteca_tv.png")));
    }
};

TELVIO_TESTE(QGuiApplication, TstMenuTv)
#include "tst_menutv.moc"
