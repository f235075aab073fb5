#include "support/ProgramaDeTestes.h"
#include "support/AmbienteBackend.h"
#include "support/AnelDeFoco.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/Palco.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"
#include "app/foco/GrupoFocoTv.h"
#include "core/Globais.h"
#include "features/auth/ProfilePickerScreen.h"

#include <QQuickItem>
#include <QTest>

using namespace telvio;
using fakes::PerfilFalso;
using testes::CenaQml;

// The profile chooser under the remote: after a profile is created,
// renamed or removed the focus stays where the user acted, and the dialogs
// it opens hide the page behind them.
class TstFocoPerfis : public QObject {
    Q_OBJECT
    testes::AmbienteBackend m_amb;
    std::unique_ptr<testes::Palco> m_palco;

    Navegador& nav() { return *m_palco->navegador; }
    QQuickWindow& janela() { return *m_palco->janela; }
    QQuickItem* focado() { return janela().activeFocusItem(); }
    QString nomeFocado() { return focado() ? focado()->objectName() : QString(); }
    QQuickItem* noTopo(const QString& nome) { return testes::itemPorNome(nav().topo(), nome); }
    void tecla(Qt::Key k) { testes::teclaRemota(janela(), k); }

    // The chooser on the TV, as the root view has it there: the arrows'
    // traversal around the page stack.
    ProfilePickerScreenState* escolha(int perfis)
    {
        m_palco.reset();
        m_amb.redefinir();
        globais().ehTv = true;
        QList<PerfilFalso> lista;
        const QStringList nomes{"Ana", "Bia", "Caio", "Duda", "Eva"};
        for (int i = 0; i < perfis; ++i)
            lista.append(PerfilFalso{QStringLiteral("p%1").arg(i + 1), nomes.at(i), i, i == 0, {}, {}});
        m_amb.backend().definirPerfis(lista);
        m_amb.entrar();
        m_palco = std::make_unique<testes::Palco>(QSize(1280, 720));
        auto* grupo = new GrupoFocoTv(janela().contentItem());
        grupo->setSize(QSizeF(1280, 720));
        grupo->setFocus(true);
        nav().setParentItem(grupo);
        nav().setFocus(true);
        janela().requestActivate();
        if (!QTest::qWaitForWindowActive(&janela()))
            return nullptr;
        auto* estado = m_palco->abrir<ProfilePickerScreenState>(ProfilePickerScreen{});
        if (!estado || !QTest::qWaitFor([&] { return estado->carregado() && nomeFocado() == QLatin1String("perfil0"); }))
            return nullptr;
        return estado;
    }

    // The remote's keys to the tile of that name.
    bool irPara(const QString& tile)
    {
        for (int i = 0; i < 6 && nomeFocado() != tile; ++i) {
            QPointer<QQuickItem> antes = focado();
            tecla(Qt::Key_Right);
            if (!QTest::qWaitFor([&] { return focado() != antes.data(); }))
                return false;
        }
        return nomeFocado() == tile;
    }

    // Waits for the dialog page to be on top and its first control to hold the focus.
    bool dialogoAberto()
    {
        return QTest::qWaitFor([&] {
            return nav().profundidade() > 2 && focado() && nav().topo()->isAncestorOf(focado());
        });
    }

private slots:
    void initTestCase() { QVERIFY(m_amb.iniciar()); }
    void cleanupTestCase() { m_palco.reset(); }
    void cleanup() { redefinirGlobais(); }

    // The name dialog over the chooser hides the page: between and under
    // its buttons nothing changes when the page behind it does.
    void dialogoEscondeAPagina()
    {
        ProfilePickerScreenState* estado = escolha(3);
        QVERIFY(estado);
        QVERIFY(irPara(QStringLiteral("adicionar")));
        tecla(Qt::Key_Return);
        QVERIFY(dialogoAberto());
        QQuickItem* cancelar = noTopo(QStringLiteral("cancelar"));
        QQuickItem* salvar = noTopo(QStringLiteral("salvar"));
        QVERIFY(cancelar && salvar);
        // Open: the entry transition has run.
        QTRY_COMPARE(nav().topo()->property("progresso").toReal(), 1.0);
        const QRect a = testes::retanguloNaJanela(cancelar);
        const QRect b = testes::retanguloNaJanela(salvar);
        // From the first button's right to the second's left, and the 20
        // pixels under both.
        const QRect entre(a.right() + 2, a.top(), b.left() - a.right() - 3, a.height());
        const QRect abaixo(a.left(), a.bottom() + 2, b.right() - a.left(), 20);
        // A part of the window's image, given in logical pixels.
        const auto parte = [](const QImage& imagem, const QRect& area) {
            const qreal r = imagem.devicePixelRatio();
            return imagem.copy(QRectF(area.x() * r, area.y() * r, area.width() * r, area.height() * r).toAlignedRect());
        };
        const QImage antes = janela().grabWindow();
        QVERIFY(testes::salvarCaptura(antes, QStringLiteral("perfis_nome_tv.png")));
        // The page behind changes: manage mode relabels its button and veils the tiles.
        estado->definirGerenciando(true);
        const QImage depois = janela().grabWindow();
        QCOMPARE(parte(depois, entre), parte(antes, entre));
        QCOMPARE(parte(depois, abaixo), parte(antes, abaixo));
        // The dialog keeps the focus.
        QVERIFY(nav().topo()->isAncestorOf(focado()));
    }

    // What the remote's user did, from the tile the focus was on, and the
    // tile (and its label) the focus is on once the tiles show the change.
    void focoDepoisDaMudanca_data()
    {
        QTest::addColumn<int>("perfis");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("tile");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("renomear fica no perfil") << 3 << "perfil1" << "renomear" << "perfil1" << "Bea";
        QTest::newRow("renomear o principal") << 3 << "perfil0" << "renomear" << "perfil0" << "Bea";
        QTest::newRow("remover vai ao seguinte") << 3 << "perfil1" << "remover" << "perfil1" << "Caio";
        QTest::newRow("remover o último vai a Adicionar") << 3 << "perfil2" << "remover" << "adicionar" << "Adicionar";
        QTest::newRow("criar fica em Adicionar") << 3 << "adicionar" << "criar" << "adicionar" << "Adicionar";
        QTest::newRow("o quinto toma o lugar de Adicionar") << 4 << "adicionar" << "criar" << "perfil4" << "Bea";
    }
    void focoDepoisDaMudanca()
    {
        QFETCH(int, perfis);
        QFETCH(QString, inicio);
        QFETCH(QString, acao);
        QFETCH(QString, tile);
        QFETCH(QString, rotulo);
        ProfilePickerScreenState* estado = escolha(perfis);
        QVERIFY(estado);
        if (acao != QLatin1String("criar"))
            estado->definirGerenciando(true);
        QVERIFY(irPara(inicio));
        tecla(Qt::Key_Return);
        QVERIFY(dialogoAberto());
        if (inicio != QLatin1String("perfil0") && acao != QLatin1String("criar")) {
            // The manage choices: "Renomear", then "Remover".
            QTRY_COMPARE(nomeFocado(), QStringLiteral("linha_renomear"));
            if (acao == QLatin1String("remover")) {
                tecla(Qt::Key_Down);
                QTRY_COMPARE(nomeFocado(), QStringLiteral("linha_remover"));
            }
            tecla(Qt::Key_Return);
            QTRY_VERIFY(nav().profundidade() == 3 && nav().topo()->isAncestorOf(focado()));
        }
        if (acao == QLatin1String("remover")) {
            QTRY_COMPARE(nomeFocado(), QStringLiteral("cancelar"));
            QTRY_COMPARE(nav().topo()->property("progresso").toReal(), 1.0);
            QVERIFY(testes::salvarCaptura(janela(), QStringLiteral("perfis_remover_tv.png")));
            tecla(Qt::Key_Right);
            QTRY_COMPARE(nomeFocado(), QStringLiteral("remover"));
        } else {
            QTRY_COMPARE(nomeFocado(), QStringLiteral("campoNome"));
            focado()->setProperty("text", QString());
            for (const char c : {'B', 'e', 'a'})
                QTest::keyClick(&janela(), c);
        }
        tecla(Qt::Key_Return);
        QTRY_COMPARE(nav().profundidade(), 2);
        // The tiles show the change.
        const qsizetype esperados = perfis + (acao == QLatin1String("criar") ? 1 : acao == QLatin1String("remover") ? -1 : 0);
        QTRY_VERIFY(estado->perfis()->size() == esperados
                    && std::any_of(estado->perfis()->cbegin(), estado->perfis()->cend(),
                                   [&](const Perfil& p) { return p.nome == QLatin1String("Bea"); })
                           == (acao != QLatin1String("remover")));
        QTRY_COMPARE(nomeFocado(), tile);
        QCOMPARE(testes::itemPorNome(focado(), QStringLiteral("nome"))->property("text").toString(), rotulo);
    }
};

TELVIO_TESTE(QGuiApplication, TstFocoPerfis)
#include "tst_focoperfis.moc"
