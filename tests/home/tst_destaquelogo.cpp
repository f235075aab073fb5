// The carousel's title and the TV home's highlight drawn in a real window
// with the network pictures' loader: the title's logo, or its name when the
// server has no logo to give or gives bytes that are no picture.
#include "support/ProgramaDeTestes.h"
#include "support/Capturas.h"
#include "support/CasoNovo.h"
#include "support/ItemPorNome.h"
#include "support/Palco.h"
#include "support/SessaoFalsa.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "features/home/tv/RealceTv.h"
#include "fakes/JellyfinFalso.h"

#include <QQmlComponent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

// Runs one title through two screens and three server answers, the carousel (Destaque) and the TV
// highlight (RealceTv) each with a drawn logo, a 404 and unreadable bytes. The fake server, the
// temporary folder and the memory cache live for the whole class, so init() has to separate one
// row from the next.
class TstDestaqueLogo : public QObject {
    Q_OBJECT
    fakes::JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    CacheImagens m_memoria;
    int m_caso = 0;

    // The page of `id` among the carousel's pages.
    static QQuickItem* paginaDe(QQuickItem* raiz, const QString& id)
    {
        // Both properties must match: an item that carries the id but has no `estado` is passed
        // over, so the search ends on the page and not on some other item of the same title.
        return testes::itemQue(raiz, [&id](QQuickItem* i) {
            return i->property("itemId").toString() == id && i->property("estado").isValid();
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_jf.iniciar());
    }

    void init()
    {
        // The number goes up before it is used, and the same number later names the disk folder of
        // the case's pictures.
        testes::comecarCaso(m_dir, ++m_caso);
        // The memory cache outlives the case. A logo drawn by the first row would otherwise still
        // be at hand when the next row expects a 404.
        m_memoria.esvaziar();
    }

    void tituloDoLogo_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<fakes::JellyfinFalso::Logos>("logos");
        using L = fakes::JellyfinFalso::Logos;
        for (const bool tv : {false, true}) {
            const char* tela = tv ? "tv" : "desktop";
            QTest::addRow("logo %s", tela) << tv << L::desenhados;
            QTest::addRow("404 %s", tela) << tv << L::naoEncontrados;
            QTest::addRow("ilegivel %s", tela) << tv << L::ilegiveis;
        }
    }
    void tituloDoLogo()
    {
        QFETCH(bool, tv);
        QFETCH(fakes::JellyfinFalso::Logos, logos);
        // Set before any QML exists, so the first request for the logo already gets this row's
        // answer.
        m_jf.logos = logos;
        const bool falha = logos != fakes::JellyfinFalso::Logos::desenhados;
        // The title's box must not depend on the logo it holds.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        testes::Palco palco(QSize(1280, 720));
        // A disk cache of the case's own: a logo one case fails must not come from another's.
        palco.engine.addImageProvider(
            QString::fromLatin1(ProvedorImagensRede::nome),
            new ProvedorImagensRede(QDir(m_dir.path()).filePath(QStringLiteral("img%1").arg(m_caso)), m_memoria));
        const QString id = m_jf.idDe(QStringLiteral("A Travessia"));
        QQmlComponent c(&palco.engine);
        // Declared after the stage and the component, so it is destroyed before them and the item
        // never outlives its engine.
        std::unique_ptr<QQuickItem> titulo;
        QQuickItem* pagina = nullptr;
        if (tv) {
            const JfItem item = JfItem::fromJson(m_jf.item(id));
            const QVariantMap dados = realceTv(item, std::nullopt, *testes::clienteDo(m_jf));
            // With no logo address the name would show for another reason, and the failure rows
            // would pass without loading anything.
            QVERIFY(!dados.value(QStringLiteral("logo")).toString().isEmpty());
            c.setData("import Telvio.Home\nRealceTv {}", QUrl(QStringLiteral("file:///testes/RealceTv.qml")));
            titulo.reset(qobject_cast<QQuickItem*>(c.createWithInitialProperties({{QStringLiteral("dados"), dados}})));
            QVERIFY2(titulo, qPrintable(c.errorString()));
            // This sets the visual parent only; `titulo` still owns the item.
            titulo->setParentItem(palco.navegador->pagina(0));
            titulo->setWidth(600);
            pagina = titulo.get();
        } else {
            QVariantList itens;
            for (const QString& nome : {QStringLiteral("A Travessia"), QStringLiteral("Terra Alta")})
                itens << QVariant::fromValue(JfItem::fromJson(m_jf.item(m_jf.idDe(nome))));
            c.setData("import Telvio.Home\nDestaque {}", QUrl(QStringLiteral("file:///testes/Destaque.qml")));
            titulo.reset(qobject_cast<QQuickItem*>(c.createWithInitialProperties(
                {{QStringLiteral("client"), QVariant::fromValue(testes::clienteDo(m_jf))},
                 {QStringLiteral("itens"), itens},
                 {QStringLiteral("alturaJanela"), 720.0}})));
            QVERIFY2(titulo, qPrintable(c.errorString()));
            titulo->setParentItem(palco.navegador->pagina(0));
            titulo->setWidth(1280);
            // The assignment inside the condition is deliberate: the search is repeated until the
            // page exists.
            QTRY_VERIFY((pagina = paginaDe(titulo.get(), id)));
        }
        QQuickItem* logo = testes::itemPorNome(pagina, tv ? QStringLiteral("logoRealce") : QStringLiteral("logoDestaque"));
        QQuickItem* nome = testes::itemPorNome(pagina, tv ? QStringLiteral("nomeRealce") : QStringLiteral("nomeDestaque"));
        QVERIFY(logo && nome);
        // Image.status as QML has it: Ready 1, Error 3.
        QTRY_COMPARE(logo->property("status").toInt(), falha ? 3 : 1);
        // Proves that the result came from a real request to the server and not from a picture
        // kept earlier.
        QVERIFY(!m_jf.servidor().pedidosPara(QStringLiteral("/Items/") + id + QStringLiteral("/Images/Logo")).isEmpty());
        QTRY_COMPARE(nome->isVisible(), falha);
        // A logo that failed may stay in place, see-through.
        const auto logoDesenhado = [logo] { return logo->isVisible() && logo->opacity() > 0; };
        QTRY_COMPARE(logoDesenhado(), !falha);
        // Settled: the name does not come and go over the next frames.
        for (int i = 0; i < 5; ++i) {
            // Grabbing the window renders a frame, so each turn checks the state after another
            // real drawing.
            QVERIFY(!palco.janela->grabWindow().isNull());
            QCoreApplication::processEvents();
            QCOMPARE(nome->isVisible(), falha);
            QCOMPARE(logoDesenhado(), !falha);
        }
        // The text is set in the logo rows too, where the name is merely hidden.
        QCOMPARE(nome->property("text").toString(), QStringLiteral("A Travessia"));
        if (falha)
            QVERIFY(nome->height() > 0 && nome->width() > 0);
        // The row's tag has a space, which becomes an underscore: "logo tv" gives
        // home_highlight_logo_logo_tv.png.
        QVERIFY(testes::salvarCaptura(*palco.janela,
                                      tv ? QStringLiteral("home_highlight_logo_%1.png").arg(QTest::currentDataTag()).replace(u' ', u'_')
                                         : QStringLiteral("home_carousel_logo_%1.png").arg(QTest::currentDataTag()).replace(u' ', u'_')));
    }
};

TELVIO_TESTE(QGuiApplication, TstDestaqueLogo)
#include "tst_destaquelogo.moc"
