// The carousel's title drawn in a real window with the network pictures'
// loader: the title's logo, or its name when the server has no logo to give
// or gives bytes that are no picture.
#include "support/ProgramaDeTestes.h"
#include "support/Capturas.h"
#include "support/CasoNovo.h"
#include "support/CenaQml.h"
#include "support/Palco.h"
#include "support/SessaoFalsa.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "fakes/JellyfinFalso.h"

#include <QQmlComponent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

class TstDestaqueLogo : public QObject {
    Q_OBJECT
    fakes::JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    CacheImagens m_memoria;
    int m_caso = 0;

    // The page of `id` among the carousel's pages.
    static QQuickItem* paginaDe(QQuickItem* raiz, const QString& id)
    {
        if (!raiz)
            return nullptr;
        if (raiz->property("itemId").toString() == id && raiz->property("estado").isValid())
            return raiz;
        for (QQuickItem* filho : raiz->childItems()) {
            if (QQuickItem* achada = paginaDe(filho, id))
                return achada;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(m_jf.iniciar());
    }

    void init()
    {
        testes::comecarCaso(m_dir, ++m_caso);
        m_memoria.esvaziar();
    }

    void tituloDoLogo_data()
    {
        QTest::addColumn<fakes::JellyfinFalso::Logos>("logos");
        using L = fakes::JellyfinFalso::Logos;
        QTest::newRow("logo") << L::desenhados;
        QTest::newRow("404") << L::naoEncontrados;
        QTest::newRow("ilegivel") << L::ilegiveis;
    }
    void tituloDoLogo()
    {
        QFETCH(fakes::JellyfinFalso::Logos, logos);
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
        QVariantList itens;
        for (const QString& nome : {QStringLiteral("A Travessia"), QStringLiteral("Terra Alta")})
            itens << QVariant::fromValue(JfItem::fromJson(m_jf.item(m_jf.idDe(nome))));
        QQmlComponent c(&palco.engine);
        c.setData("import Telvio.Home\nDestaque {}", QUrl(QStringLiteral("file:///testes/Destaque.qml")));
        std::unique_ptr<QQuickItem> destaque(qobject_cast<QQuickItem*>(c.createWithInitialProperties(
            {{QStringLiteral("client"), QVariant::fromValue(testes::clienteDo(m_jf))},
             {QStringLiteral("itens"), itens},
             {QStringLiteral("alturaJanela"), 720.0}})));
        QVERIFY2(destaque, qPrintable(c.errorString()));
        destaque->setParentItem(palco.navegador->pagina(0));
        destaque->setWidth(1280);

        QQuickItem* pagina = nullptr;
        QTRY_VERIFY((pagina = paginaDe(destaque.get(), id)));
        QQuickItem* logo = testes::CenaQml::acharEm(pagina, QStringLiteral("logoDestaque"));
        QQuickItem* nome = testes::CenaQml::acharEm(pagina, QStringLiteral("nomeDestaque"));
        QVERIFY(logo && nome);
        // Image.status as QML has it: Ready 1, Error 3.
        QTRY_COMPARE(logo->property("status").toInt(), falha ? 3 : 1);
        QVERIFY(!m_jf.servidor().pedidosPara(QStringLiteral("/Items/") + id + QStringLiteral("/Images/Logo")).isEmpty());
        QTRY_COMPARE(nome->isVisible(), falha);
        // Settled: the name does not come and go over the next frames.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!palco.janela->grabWindow().isNull());
            QCoreApplication::processEvents();
            QCOMPARE(nome->isVisible(), falha);
            QCOMPARE(logo->isVisible(), !falha);
        }
        QCOMPARE(nome->property("text").toString(), QStringLiteral("A Travessia"));
        if (falha)
            QVERIFY(nome->height() > 0 && nome->width() > 0);
        QVERIFY(testes::salvarCaptura(*palco.janela,
                                      QStringLiteral("home_carousel_logo_%1_desktop.png").arg(QTest::currentDataTag())));
    }
};

TELVIO_TESTE(QGuiApplication, TstDestaqueLogo)
#include "tst_destaquelogo.moc"
