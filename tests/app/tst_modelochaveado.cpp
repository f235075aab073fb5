/*
 * Checks that definir on a ModeloItens turns a whole new list into row changes, matched by id,
 * instead of a reset. Lists are written as short strings, which itens reads and textoDe writes
 * back. The table test follows the old rows by persistent index and adds up the signals; the tests
 * after it cover the count and empty notices and the roles. The last two put the model behind real
 * ListViews and check that delegates, focus and scroll position survive a reload.
 */
#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "app/modelos/ModeloItens.h"

#include <QAbstractItemModelTester>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using namespace telvio;
using testes::CenaQml;

namespace {

// "a b:B c" → items a, b and c, named after their id unless a name follows.
QList<JfItem> itens(const QString& texto)
{
    // "b:B" splits into two fields, giving id b and name B. A lone "a" is both first and last
    // field, so it fills both. Empty parts are skipped, so "" gives an empty list.
    QList<JfItem> lista;
    for (const QString& parte : texto.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList campos = parte.split(QLatin1Char(':'));
        lista.append(JfItem{.id = campos.first(), .name = campos.last()});
    }
    return lista;
}

// The reverse of itens: the name is written only when it differs from the id. Comparing two such
// texts therefore compares ids, names and order at once.
QString textoDe(const QList<JfItem>& lista)
{
    QStringList partes;
    for (const JfItem& item : lista)
        partes.append(item.id == item.name ? item.id : item.id + QLatin1Char(':') + item.name);
    return partes.join(QLatin1Char(' '));
}

QSet<QString> idsDe(const QList<JfItem>& lista)
{
    QSet<QString> ids;
    for (const JfItem& item : lista)
        ids.insert(item.id);
    return ids;
}

// Adds up rows, not signals, so the model may send its changes in any grouping. Arguments 1 and 2
// are the first and last row, both included: a signal for rows 1 to 3 counts 3 - 1 + 1 = 3.
int linhasNosSinais(const QSignalSpy& espiao)
{
    int linhas = 0;
    for (const QList<QVariant>& sinal : espiao)
        linhas += sinal.at(2).toInt() - sinal.at(1).toInt() + 1;
    return linhas;
}

// Six rows in a column, the current one focused, and a long horizontal row.
const QByteArray textoCena = R"(
import QtQuick

Item {
    ListView {
        objectName: "coluna"
        width: 300; height: 400
        focus: true
        model: coluna
        delegate: Text {
            required property string itemId
            required property string name
            objectName: "linha_" + itemId
            width: 300; height: 40
            text: name
            focus: ListView.isCurrentItem
        }
    }
    ListView {
        objectName: "fila"
        y: 420; width: 900; height: 100
        orientation: ListView.Horizontal
        model: fila
        delegate: Text {
            required property string itemId
            objectName: "cartao_" + itemId
            width: 100; height: 100
            text: itemId
        }
    }
}
)";

// Both lists on screen; the scene goes before the lists it shows.
struct Vista {
    ModeloItens coluna;
    ModeloItens fila;
    CenaQml cena;

    // The context properties go in before the scene is loaded, because the model bindings look up
    // coluna and fila as soon as the views are built.
    bool abrir()
    {
        cena.engine().rootContext()->setContextProperty(QStringLiteral("coluna"), &coluna);
        cena.engine().rootContext()->setContextProperty(QStringLiteral("fila"), &fila);
        return cena.carregar(textoCena) != nullptr;
    }
};

} // namespace

class TstModeloChaveado : public QObject {
    Q_OBJECT

private slots:
    // movimentos is the number of kept rows outside the longest series, gaps allowed, that is
    // already in the new order. From "a b c d" to "d c b a" just one row can stay put, so 3 move.
    void recargaMudaSoOQueMudou_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("esperado");
        QTest::addColumn<int>("movimentos");

        QTest::newRow("igual") << "a b c" << "a b c" << "a b c" << 0;
        QTest::newRow("inclui") << "a b c" << "x a b y c z" << "x a b y c z" << 0;
        QTest::newRow("remove") << "a b c d e" << "b d" << "b d" << 0;
        QTest::newRow("muda") << "a b c" << "a b:B c" << "a b:B c" << 0;
        QTest::newRow("primeiro vai ao fim") << "a b c d e" << "b c d e a" << "b c d e a" << 1;
        QTest::newRow("ultimo vai ao inicio") << "a b c d e" << "e a b c d" << "e a b c d" << 1;
        QTest::newRow("invertida") << "a b c d" << "d c b a" << "d c b a" << 3;
        QTest::newRow("trocam dois") << "a b c d" << "a c b d" << "a c b d" << 1;
        // Only the first entry of a repeated id counts, so c:X and a:Y are dropped along with
        // their names. a and b keep their order, and c is just inserted: no move.
        QTest::newRow("repetidos fica o primeiro") << "a b" << "c a c:X b a:Y" << "c a b" << 0;
        QTest::newRow("repetidos vindo do vazio") << "" << "a a:A b" << "a b" << 0;
        QTest::newRow("vazio para cheio") << "" << "a b c" << "a b c" << 0;
        QTest::newRow("cheio para vazio") << "a b c" << "" << "" << 0;
        // b and d leave, x and y arrive, f and e take new names. Of the kept a, c, e and f, the
        // first three are already in order, so only f moves.
        QTest::newRow("tudo junto") << "a b c d e f" << "f:F a x c e:E y" << "f:F a x c e:E y" << 1;
        QTest::newRow("nenhum fica") << "a b c" << "x y" << "x y" << 0;
    }

    void recargaMudaSoOQueMudou()
    {
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        QFETCH(QString, esperado);
        QFETCH(int, movimentos);

        ModeloItens modelo;
        QAbstractItemModelTester testador(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QList<JfItem> velhos = itens(antes);
        modelo.definir(velhos);
        QCOMPARE(textoDe(modelo.linhas()), antes);

        // Each old row, followed through the changes by a persistent index.
        QList<QPersistentModelIndex> seguidos;
        // A persistent index is corrected by the model as rows move and turns invalid when its row
        // is removed, so it tells a move from a removal followed by an insertion.
        for (int i = 0; i < modelo.rowCount(); ++i)
            seguidos.append(QPersistentModelIndex(modelo.index(i)));
        QSignalSpy resets(&modelo, &QAbstractItemModel::modelAboutToBeReset);
        QSignalSpy removidas(&modelo, &QAbstractItemModel::rowsRemoved);
        QSignalSpy incluidas(&modelo, &QAbstractItemModel::rowsInserted);
        QSignalSpy movidas(&modelo, &QAbstractItemModel::rowsMoved);
        QSignalSpy mudadas(&modelo, &QAbstractItemModel::dataChanged);

        modelo.definir(itens(depois));

        QCOMPARE(textoDe(modelo.linhas()), esperado);
        QCOMPARE(resets.count(), 0);
        QCOMPARE(movidas.count(), movimentos);
        const QList<JfItem> novos = itens(esperado);
        // A row whose id stays is never taken out and put back.
        QCOMPARE(linhasNosSinais(removidas), (idsDe(velhos) - idsDe(novos)).size());
        QCOMPARE(linhasNosSinais(incluidas), (idsDe(novos) - idsDe(velhos)).size());
        for (int i = 0; i < velhos.size(); ++i) {
            const QString id = velhos.at(i).id;
            if (!idsDe(novos).contains(id)) {
                QVERIFY(!seguidos.at(i).isValid());
                continue;
            }
            QVERIFY2(seguidos.at(i).isValid(), qPrintable(id));
            QCOMPARE(seguidos.at(i).data(ModeloItens::ItemIdRole).toString(), id);
        }
        // dataChanged reaches exactly the rows that stayed with other values.
        QSet<QString> avisados;
        // The row numbers are looked up in the final list, so the notices must carry final
        // positions. Sets are compared, so telling of the same row twice is allowed.
        for (const QList<QVariant>& sinal : std::as_const(mudadas)) {
            for (int r = sinal.at(0).toModelIndex().row(); r <= sinal.at(1).toModelIndex().row(); ++r)
                avisados.insert(modelo.linhas().at(r).id);
        }
        // Pairs old and new rows by id and keeps those whose values differ: {b} in the "muda"
        // case, where only its name changes.
        QSet<QString> diferentes;
        for (const JfItem& novo : novos) {
            for (const JfItem& velho : velhos) {
                if (velho.id == novo.id && !(velho == novo))
                    diferentes.insert(novo.id);
            }
        }
        QCOMPARE(avisados, diferentes);
    }

    // The expected counts are running totals. The row count goes 0, 2, 2, 1, 0, which makes three
    // changes; emptiness flips just twice, on the first fill and on the final clear.
    void estadosAvisamSoQuandoMudam()
    {
        ModeloItens modelo;
        QSignalSpy contagem(&modelo, &ModeloChaveadoBase::countChanged);
        QSignalSpy vazio(&modelo, &ModeloChaveadoBase::vazioMudou);
        QVERIFY(modelo.vazio());

        modelo.definir(itens(QStringLiteral("a b")));
        QCOMPARE(contagem.count(), 1);
        QCOMPARE(vazio.count(), 1);
        QCOMPARE(modelo.count(), 2);
        QVERIFY(!modelo.vazio());
        // Every row replaced goes through zero rows; bindings see only the end.
        modelo.definir(itens(QStringLiteral("c d")));
        QCOMPARE(modelo.count(), 2);
        QCOMPARE(contagem.count(), 1);
        QCOMPARE(vazio.count(), 1);
        modelo.definir(itens(QStringLiteral("c")));
        QCOMPARE(contagem.count(), 2);
        QCOMPARE(vazio.count(), 1);
        modelo.definir({});
        QCOMPARE(contagem.count(), 3);
        QCOMPARE(vazio.count(), 2);
        QVERIFY(modelo.vazio());
    }

    void papeisDoCartao()
    {
        ModeloItens modelo;
        JfItem episodio{.id = QStringLiteral("e1"), .name = QStringLiteral("Piloto"), .type = QStringLiteral("Episode")};
        episodio.seriesName = QStringLiteral("Série");
        episodio.indexNumber = 1;
        episodio.parentIndexNumber = 2;
        episodio.playedPercentage = 37.5;
        episodio.isFavorite = true;
        modelo.definir({episodio, JfItem{.id = QStringLiteral("f1"), .name = QStringLiteral("Filme")}});
        const QModelIndex primeiro = modelo.index(0);
        const QModelIndex segundo = modelo.index(1);

        QCOMPARE(primeiro.data(ModeloItens::NameRole).toString(), QStringLiteral("Piloto"));
        QCOMPARE(primeiro.data(ModeloItens::ParentIndexNumberRole).toInt(), 2);
        QCOMPARE(primeiro.data(ModeloItens::PlayedPercentageRole).toDouble(), 37.5);
        QVERIFY(primeiro.data(ModeloItens::IsFavoriteRole).toBool());
        QCOMPARE(primeiro.data(ModeloItens::ItemRole).value<JfItem>(), episodio);
        // Absent values are undefined, not 0 or "": no "0%" bar, no year 0.
        QVERIFY(!segundo.data(ModeloItens::PlayedPercentageRole).isValid());
        QVERIFY(!segundo.data(ModeloItens::ProductionYearRole).isValid());
        QVERIFY(!segundo.data(ModeloItens::PrimaryTagRole).isValid());
        QCOMPARE(modelo.indiceDe(QStringLiteral("f1")), 1);
        QCOMPARE(modelo.indiceDe(QStringLiteral("zz")), -1);
    }

    void vistaGuardaDelegadosEFoco()
    {
        Vista vista;
        ModeloItens& coluna = vista.coluna;
        CenaQml& cena = vista.cena;
        // Six rows of 40 make 240, less than the view's height of 400, so every row has a delegate
        // to follow.
        coluna.definir(itens(QStringLiteral("a b c d e f")));
        QVERIFY(vista.abrir());
        auto* lista = cena.achar(QStringLiteral("coluna"));
        QVERIFY(lista);
        lista->setProperty("currentIndex", 2);
        QTRY_VERIFY(cena.achar(QStringLiteral("linha_c")) && cena.achar(QStringLiteral("linha_c"))->hasActiveFocus());
        // QPointer turns null if its delegate is destroyed. b is left out because its row is about
        // to leave.
        QHash<QString, QPointer<QQuickItem>> delegados;
        for (const QString& id : QStringList{"a", "c", "d", "e", "f"})
            delegados.insert(id, cena.achar(QStringLiteral("linha_") + id));
        QQuickItem* focado = delegados.value(QStringLiteral("c"));

        // b leaves from before the focused row, d changes, x comes in.
        coluna.definir(itens(QStringLiteral("a c d:D x e f")));
        QMetaObject::invokeMethod(lista, "forceLayout");

        QTRY_VERIFY(cena.achar(QStringLiteral("linha_x")));
        for (auto it = delegados.cbegin(); it != delegados.cend(); ++it) {
            // A delegate that was destroyed and rebuilt would show here as a null pointer or as
            // another address.
            QVERIFY2(it.value(), qPrintable(it.key()));
            QCOMPARE(cena.achar(QStringLiteral("linha_") + it.key()), it.value().data());
        }
        // c was row 2 and becomes row 1 once b is gone, so the index has to change for the same
        // item to stay current.
        QCOMPARE(lista->property("currentIndex").toInt(), 1);
        QCOMPARE(lista->property("currentItem").value<QQuickItem*>(), focado);
        QVERIFY(focado->hasActiveFocus());
        QCOMPARE(delegados.value(QStringLiteral("d"))->property("text").toString(), QStringLiteral("D"));
    }

    void filaRoladaGuardaAPosicao()
    {
        Vista vista;
        ModeloItens& fila = vista.fila;
        CenaQml& cena = vista.cena;
        QStringList ids;
        for (int i = 0; i < 30; ++i)
            ids.append(QStringLiteral("i%1").arg(i));
        fila.definir(itens(ids.join(QLatin1Char(' '))));
        QVERIFY(vista.abrir());
        auto* lista = cena.achar(QStringLiteral("fila"));
        QVERIFY(lista);
        // Cards are 100 wide and the view 900, so 1250 shows the span up to 2150: i13 and i14, at
        // 1300 and 1400, are on screen, and i25, at 2500, is past the edge.
        lista->setProperty("contentX", 1250.0);
        QTRY_VERIFY(cena.achar(QStringLiteral("cartao_i13")));
        QPointer<QQuickItem> visivel = cena.achar(QStringLiteral("cartao_i13"));

        // A visible card changes, one past the screen leaves, two arrive at the end.
        QStringList novos = ids;
        novos[14] = QStringLiteral("i14:outro");
        novos.removeAt(25);
        novos << QStringLiteral("n1") << QStringLiteral("n2");
        fila.definir(itens(novos.join(QLatin1Char(' '))));
        QMetaObject::invokeMethod(lista, "forceLayout");

        // 30 cards less i25 plus n1 and n2 make 31. The changes are within or right of the visible
        // part, so contentX has no reason to shift.
        QTRY_COMPARE(lista->property("count").toInt(), 31);
        QCOMPARE(lista->property("contentX").toReal(), 1250.0);
        QVERIFY(visivel);
        QCOMPARE(cena.achar(QStringLiteral("cartao_i13")), visivel.data());
    }
};

TELVIO_TESTE(QGuiApplication, TstModeloChaveado, Laco::basico)
#include "tst_modelochaveado.moc"
