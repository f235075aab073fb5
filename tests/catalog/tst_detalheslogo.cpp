// The details page's title drawn in a real window with the network pictures'
// loader: the title's logo, nothing while it loads, its name when the server
// has no logo to give or gives bytes that are no picture.
#include "support/ProgramaDeTestes.h"
#include "support/BancadaCatalogo.h"
#include "core/async/SemEsperar.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace telvio;

namespace {
// Image.status as QML has it.
constexpr int imagemPronta = 1;
constexpr int imagemCarregando = 2;
constexpr int imagemComErro = 3;
} // namespace

class TstDetalhesLogo : public QObject, testes::BancadaCatalogo {
    Q_OBJECT
    // The logo's request is never answered.
    bool m_segurarLogo = false;

    DetailsScreenState* abrir(const QString& nome)
    {
        const QString id = m_jf.idDe(nome);
        const DetailsScreen tela{m_client, id, JfItem::fromJson(m_jf.item(id)), {}, false};
        return m_palco->abrir<DetailsScreenState>(tela);
    }

private slots:
    void initTestCase()
    {
        // A logo one case fails must not come from another's cache.
        m_imagensDoCaso = true;
        QVERIFY(iniciar());
        m_jf.servidor().interceptar([this](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (!m_segurarLogo || !p.caminho.endsWith(QLatin1String("/Images/Logo")))
                return std::nullopt;
            fakes::RespostaFalsa r = fakes::RespostaFalsa::vazia(200);
            r.semResposta = true;
            return r;
        });
    }

    void init()
    {
        comecar();
        m_jf.logos = fakes::JellyfinFalso::Logos::desenhados;
        m_segurarLogo = false;
    }

    void cleanup() { terminar(); }

    // The logo stands for the title; when the server has no logo to give,
    // or gives bytes that are no picture, the title is written out.
    void tituloDoLogo_data()
    {
        QTest::addColumn<fakes::JellyfinFalso::Logos>("logos");
        QTest::addColumn<int>("largura");
        QTest::addColumn<QString>("captura");
        using L = fakes::JellyfinFalso::Logos;
        QTest::newRow("logo, largo") << L::desenhados << 1280 << "details_logo_desktop.png";
        QTest::newRow("logo, estreito") << L::desenhados << 420 << "details_logo_narrow_desktop.png";
        QTest::newRow("404, largo") << L::naoEncontrados << 1280 << "details_logo_failed_desktop.png";
        QTest::newRow("404, estreito") << L::naoEncontrados << 420 << "details_logo_failed_narrow_desktop.png";
        QTest::newRow("ilegivel, estreito") << L::ilegiveis << 420 << "";
    }
    void tituloDoLogo()
    {
        QFETCH(fakes::JellyfinFalso::Logos, logos);
        QFETCH(int, largura);
        QFETCH(QString, captura);
        m_jf.logos = logos;
        const bool falha = logos != fakes::JellyfinFalso::Logos::desenhados;
        // The title's box must not depend on the logo it holds.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("Binding loop")));
        palco(largura);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        const QString caminhoLogo = QStringLiteral("/Items/") + m_jf.idDe("A Travessia") + QStringLiteral("/Images/Logo");
        QTRY_VERIFY(!m_jf.servidor().pedidosPara(caminhoLogo).isEmpty());
        QQuickItem* logo = achar(QStringLiteral("tituloLogo"));
        QVERIFY(logo);
        const int fim = falha ? imagemComErro : imagemPronta;
        QTRY_COMPARE(logo->property("status").toInt(), fim);
        QTRY_COMPARE(visivel(QStringLiteral("tituloTexto")), falha);
        // Settled: the title does not come and go over the next frames.
        for (int i = 0; i < 5; ++i) {
            QVERIFY(!janela().grabWindow().isNull());
            QCoreApplication::processEvents();
            QCOMPARE(visivel(QStringLiteral("tituloTexto")), falha);
            QCOMPARE(logo->property("status").toInt(), fim);
        }
        QQuickItem* texto = achar(QStringLiteral("tituloTexto"));
        QCOMPARE(texto->property("text").toString(), QStringLiteral("A Travessia"));
        if (falha) {
            QVERIFY(texto->height() > 0);
            QVERIFY(texto->width() > 0);
        } else {
            QVERIFY(logo->isVisible());
            QCOMPARE(logo->property("opacity").toReal() > 0, true);
        }
        if (!captura.isEmpty()) {
            QTRY_VERIFY(falha || logo->property("opacity").toReal() == 1.0);
            capturar(captura);
        }
    }

    // While the logo loads its box stays empty: neither the logo nor the name.
    void nadaEnquantoOLogoCarrega()
    {
        m_segurarLogo = true;
        palco(1280);
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(pronto(estado));
        QTRY_VERIFY(!m_jf.servidor()
                         .pedidosPara(QStringLiteral("/Items/") + m_jf.idDe("A Travessia") + QStringLiteral("/Images/Logo"))
                         .isEmpty());
        QQuickItem* logo = achar(QStringLiteral("tituloLogo"));
        QVERIFY(logo);
        QCOMPARE(logo->property("status").toInt(), imagemCarregando);
        QVERIFY(!janela().grabWindow().isNull());
        QCOMPARE(logo->property("opacity").toReal(), 0.0);
        QVERIFY(!visivel(QStringLiteral("tituloTexto")));
        // The box keeps the logo's height, so the page does not jump when it comes.
        QCOMPARE(logo->parentItem()->height(), 120.0);
    }
};

TELVIO_TESTE(QGuiApplication, TstDetalhesLogo)
#include "tst_detalheslogo.moc"
