#include "support/ProgramaDeTestes.h"
#include "support/BancadaHome.h"
#include "support/Capturas.h"
#include "support/TeclaRemota.h"
#include "platform/tvhost/SemPonteiroTv.h"

#include <QQuickItem>
#include <QTest>

using namespace telvio;

// The TV settings opened from the home, moved through by the remote's keys
// alone: the two columns' own keys (Right to the first row, Left back to the
// selected category) and the ordinary traversal for the rest, with no dead
// end at either column's ends.
class TstConfiguracoesTv : public QObject, testes::BancadaHome {
    Q_OBJECT

    void tecla(int k, bool repeticao = false) { testes::teclaRemota(*m_palco->janela, k, repeticao); }
    bool abrirConfiguracoes()
    {
        HomeScreenState* home = abrirHomeTvNoCartao();
        if (!home)
            return false;
        home->abrirConfiguracoes();
        if (!QTest::qWaitFor([&] {
                return topo() && topo()->objectName() == QLatin1String("TvSettingsScreen")
                       && nomeFocado() == QLatin1String("categoria0");
            }))
            return false;
        testes::esperarQuadros(*m_palco->janela);
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(iniciar());
        esconderPonteiroTv();
    }
    void init() { comecar(); }
    void cleanup() { terminar(); }

    // A negative key stands for that key's auto-repeat.
    void teclas_data()
    {
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<QString>("esperado");
        const int direita = Qt::Key_Right, esquerda = Qt::Key_Left, cima = Qt::Key_Up, baixo = Qt::Key_Down;
        QTest::newRow("direita de uma categoria abaixo: a primeira linha dela")
            << QList<int>{baixo, baixo, baixo, direita} << "opcao_ordem";
        QTest::newRow("esquerda de uma linha abaixo: a categoria escolhida, não a do lado")
            << QList<int>{direita, baixo, baixo, baixo, esquerda} << "categoria0";
        QTest::newRow("esquerda repetida também volta")
            << QList<int>{direita, baixo, baixo, -esquerda} << "categoria0";
        QTest::newRow("cima na primeira categoria fica") << QList<int>{cima} << "categoria0";
        QTest::newRow("baixo até a última categoria fica nela")
            << QList<int>{baixo, baixo, baixo, baixo, baixo, baixo} << "categoria4";
        QTest::newRow("cima na primeira linha fica") << QList<int>{direita, cima} << "opcao_auto_skip_intro";
        QTest::newRow("baixo até a última linha fica nela")
            << QList<int>{direita, baixo, baixo, baixo, baixo, baixo} << "opcao_preferred_version";
        QTest::newRow("uma linha por tecla") << QList<int>{direita, baixo, baixo, cima} << "opcao_auto_skip_credits";
        QTest::newRow("direita numa linha fica") << QList<int>{direita, direita} << "opcao_auto_skip_intro";
    }
    void teclas()
    {
        QFETCH(QList<int>, teclas);
        QFETCH(QString, esperado);
        QVERIFY(abrirConfiguracoes());
        for (int k : teclas) {
            tecla(std::abs(k), k < 0);
            // As on a TV, where a frame is drawn between two presses.
            testes::esperarQuadros(*m_palco->janela);
            QVERIFY(focado() && focado()->isVisible() && focado()->isEnabled());
        }
        QTRY_COMPARE(nomeFocado(), esperado);
        // Back leaves the screen from wherever the focus is.
        tecla(Qt::Key_Escape);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("HomeScreen"));
    }

    // Moving through the categories shows each one's rows: the focus on a
    // category selects it.
    void categoriaFocadaMostraSuasLinhas()
    {
        QVERIFY(abrirConfiguracoes());
        for (int k : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}) {
            tecla(k);
            testes::esperarQuadros(*m_palco->janela);
        }
        QTRY_COMPARE(nomeFocado(), QStringLiteral("categoria3"));
        tecla(Qt::Key_Up);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("categoria2"));
        testes::esperarQuadros(*m_palco->janela);
        tecla(Qt::Key_Right);
        QTRY_VERIFY(nomeFocado().startsWith(QLatin1String("opcao_")));
        QVERIFY(nomeFocado() != QLatin1String("opcao_ordem"));
        QVERIFY(nomeFocado() != QLatin1String("opcao_auto_skip_intro"));
        tecla(Qt::Key_Left);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("categoria2"));
    }
};

TELVIO_TESTE(QGuiApplication, TstConfiguracoesTv)
#include "tst_configuracoestv.moc"
