#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "support/Continua.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"

#include <QTest>
#include <QTimer>

using namespace telvio;
using namespace std::chrono_literals;

namespace {

// A list's rows, a loader's contents and two items of one name at different
// depths; the focused item writes down every key it gets.
const QByteArray cena = R"(
import QtQuick
Item {
    Column {
        Item { height: 10; Item { objectName: "par"; property int n: 1 } }
        Item { objectName: "par"; property int n: 2 }
        ListView {
            width: 100; height: 90
            model: 3
            delegate: Item { objectName: "linha"; property int n: index; width: 100; height: 30 }
        }
        Loader { sourceComponent: Component { Item { objectName: "carregado" } } }
    }
    Item {
        objectName: "alvo"
        focus: true
        property var vistas: []
        Keys.onPressed: (e) => { vistas.push("pressionada " + e.key + (e.isAutoRepeat ? " repetida" : "")); e.accepted = true }
        Keys.onReleased: (e) => { vistas.push("solta " + e.key + (e.isAutoRepeat ? " repetida" : "")); e.accepted = true }
    }
    Item {
        objectName: "outro"
        property var vistas: []
        Keys.onPressed: (e) => vistas.push(e.key)
    }
}
)";

} // namespace

// What the view tests stand on: looking items up in the item tree, the
// remote's keys and the check that something does not happen.
class TstApoioTestes : public QObject {
    Q_OBJECT
    std::unique_ptr<testes::CenaQml> m_cena;

    QQuickItem* raiz() const { return m_cena->raiz(); }

private slots:
    void initTestCase()
    {
        m_cena = std::make_unique<testes::CenaQml>(QSize(200, 200));
        QVERIFY(m_cena->carregar(cena));
    }
    void cleanupTestCase() { m_cena.reset(); }

    void itensDaArvoreVisual()
    {
        // The rows of a list and what a loader made are found by name.
        QTRY_VERIFY(testes::itemPorNome(raiz(), QStringLiteral("carregado")));
        QQuickItem* linha = testes::itemPorNome(raiz(), QStringLiteral("linha"));
        QVERIFY(linha);
        QCOMPARE(linha->property("n").toInt(), 0);
        QList<int> linhas;
        for (QQuickItem* i : testes::itensQue(raiz(), [](QQuickItem* i) { return i->objectName() == "linha"; }))
            linhas << i->property("n").toInt();
        QCOMPARE(linhas, (QList<int>{0, 1, 2}));
        // The first in the walk: the deeper one that comes earlier.
        QCOMPARE(testes::itemPorNome(raiz(), QStringLiteral("par"))->property("n").toInt(), 1);
        QCOMPARE(testes::itemPorNome(raiz(), QStringLiteral("raiz")), nullptr);
        QCOMPARE(testes::itemPorNome(nullptr, QStringLiteral("par")), nullptr);
        QVERIFY(testes::itensQue(nullptr, [](QQuickItem*) { return true; }).isEmpty());
    }

    void teclaChegaAoFocado_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("repeticao");
        QTest::newRow("OK") << int(Qt::Key_Return) << false;
        QTest::newRow("Back") << int(Qt::Key_Escape) << false;
        QTest::newRow("seta segurada") << int(Qt::Key_Down) << true;
    }
    void teclaChegaAoFocado()
    {
        QFETCH(int, tecla);
        QFETCH(bool, repeticao);
        QQuickItem* alvo = m_cena->achar(QStringLiteral("alvo"));
        alvo->setProperty("vistas", QVariantList());
        QTRY_VERIFY(alvo->hasActiveFocus());
        testes::teclaRemota(m_cena->janela(), tecla, repeticao);
        const QString marca = repeticao ? QStringLiteral(" repetida") : QString();
        QCOMPARE(alvo->property("vistas").toStringList(),
                 (QStringList{QStringLiteral("pressionada %1").arg(tecla) + marca,
                              QStringLiteral("solta %1").arg(tecla) + marca}));
        QVERIFY(m_cena->achar(QStringLiteral("outro"))->property("vistas").toList().isEmpty());
    }

    void continuaVeOQueMuda_data()
    {
        QTest::addColumn<bool>("jaMudou");
        QTest::addColumn<int>("mudaEmMs");   // -1: nothing changes it
        QTest::addColumn<bool>("continuou");
        QTest::newRow("nada muda") << false << -1 << true;
        QTest::newRow("muda no momento") << false << 20 << false;
        QTest::newRow("muda com a fila") << false << 0 << false;
        QTest::newRow("já mudado") << true << -1 << false;
    }
    void continuaVeOQueMuda()
    {
        QFETCH(bool, jaMudou);
        QFETCH(int, mudaEmMs);
        QFETCH(bool, continuou);
        int valor = jaMudou ? 1 : 0;
        QObject contexto;
        if (mudaEmMs >= 0)
            QTimer::singleShot(mudaEmMs, &contexto, [&valor] { valor = 1; });
        QCOMPARE(testes::continua([&] { return valor == 0; }), continuou);
    }

    // The check looks all along, not once at the end: a change undone
    // before the moment is over is still seen, at the look that meets it.
    void continuaVeOQueVoltaAtras()
    {
        int olhadas = 0;
        const bool continuou = testes::continua([&] { return ++olhadas != 2; });
        QVERIFY(!continuou);
        QCOMPARE(olhadas, 2);
    }
};

TELVIO_TESTE(QGuiApplication, TstApoioTestes)
#include "tst_apoiotestes.moc"
