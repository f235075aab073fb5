#include "support/ProgramaDeTestes.h"
#include "support/Capturas.h"
#include "support/ItemPorNome.h"
#include "app/inicio/FontesPortao.h"
#include "app/inicio/Inicializacao.h"
#include "app/navegacao/Conclusao.h"
#include "core/Globais.h"
#include "core/secrets/Cofre.h"
#include "core/settings/Preferencias.h"
#include "support/Concluir.h"
#include "support/RedefinirProcesso.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

// The program as it starts, in both presentations, against the real secret
// store: the loading logo, then the activation placeholder without a token
// and the home placeholder with one. Each screen is saved as an image for a
// person to look at (TELVIO_SCREENSHOTS, else the build folder).
class TstInicioTela : public QObject {
    Q_OBJECT
    QTemporaryDir m_dados;

    static QQuickWindow* janela(QQmlApplicationEngine& engine)
    {
        return qobject_cast<QQuickWindow*>(engine.rootObjects().value(0));
    }

    // Waits until the gate shows `tela`, lets it draw, and saves it.
    static bool capturar(QQmlApplicationEngine& engine, const QString& tela, const QString& arquivo)
    {
        QQuickWindow* j = janela(engine);
        if (!j || !QTest::qWaitForWindowExposed(j))
            return false;
        const bool apareceu = QTest::qWaitFor([&] {
            auto* item = testes::itemPorNome(j->contentItem(), tela);
            return item && item->isVisible();
        }, 10000);
        if (!apareceu)
            return false;
        return testes::salvarCaptura(*j, arquivo);
    }

    void iniciarEm(QQmlApplicationEngine& engine, bool tv)
    {
        testes::redefinirProcesso();
        qputenv("TELVIO_TV", tv ? "1" : "0");
        DependenciasInicio d = DependenciasInicio::padrao();
        d.pastaDados = m_dados.path();
        d.pastaCacheImagens = QDir(m_dados.path()).filePath(QStringLiteral("imagens"));
        testes::concluir(iniciar(engine, d));
        QCOMPARE(globais().ehTv, tv);
    }

private slots:
    void initTestCase()
    {
        prepararToolkit();
        Preferencias::usarArquivo(QDir(m_dados.path()).filePath(QStringLiteral("prefs.ini")));
    }
    void cleanupTestCase()
    {
        testes::concluir(Cofre::apagar(QStringLiteral("telvio_app_token")));
        definirLeituraToken({});
        qunsetenv("TELVIO_TV");
    }

    void telas_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::newRow("desktop") << false;
        QTest::newRow("tv") << true;
    }
    void telas()
    {
        QFETCH(bool, tv);
        const QString sufixo = tv ? QStringLiteral("_tv.png") : QStringLiteral("_desktop.png");

        {
            // A token read that has not answered yet: the loading logo.
            auto pendente = std::make_shared<Conclusao>();
            definirLeituraToken([pendente]() -> QCoro::Task<std::optional<QString>> {
                return [](std::shared_ptr<Conclusao> c) -> QCoro::Task<std::optional<QString>> {
                    co_await Conclusao::aguardar(c);
                    co_return std::nullopt;
                }(pendente);
            });
            QQmlApplicationEngine engine;
            iniciarEm(engine, tv);
            QVERIFY(capturar(engine, QStringLiteral("LogoCarregando"), QStringLiteral("logo") + sufixo));
            pendente->concluir();
            definirLeituraToken({});
        }
        {
            testes::concluir(Cofre::apagar(QStringLiteral("telvio_app_token")));
            Cofre::esquecerMemoria();
            QQmlApplicationEngine engine;
            iniciarEm(engine, tv);
            QVERIFY(capturar(engine, QStringLiteral("AtivarScreen"), QStringLiteral("ativar") + sufixo));
        }
        {
            testes::concluir(Cofre::gravar(QStringLiteral("telvio_app_token"), QStringLiteral("token-de-teste")));
            // As a new run: the token comes from the keyring, not from memory.
            Cofre::esquecerMemoria();
            QQmlApplicationEngine engine;
            iniciarEm(engine, tv);
            // No service answers here, so the home shows its error body: a name
            // of its own, not the home view test's "home" picture.
            QVERIFY(capturar(engine, QStringLiteral("HomeScreen"), QStringLiteral("portao_home") + sufixo));
        }
    }
};

TELVIO_TESTE(QGuiApplication, TstInicioTela)
#include "tst_iniciotela.moc"
