/*
 * Checks how the focus jumps from one row of controls to the row above or below. Before a case a
 * fresh scene is loaded with one empty item, and the case fills it with plain focusable items at
 * fixed places. The table first asks proximaFileira for the target, then lets irParaFileira make
 * the jump and compares the two. A last case gives controls that must be passed over.
 */
#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "support/RedefinirProcesso.h"
#include "app/foco/Travessia.h"
#include "core/Globais.h"

#include <QTest>

using namespace telvio;

namespace {

struct Controle {
    QString nome;
    QRectF caixa;
};

} // namespace

// Stands outside the anonymous namespace because the macro specialises a Qt template, which has to
// be done at global scope.
Q_DECLARE_METATYPE(QList<Controle>)

// The row jump of the TV details page on a small scene: the focused control
// is "atual" (x 100, y 100, 100 × 50: bottom 150); the others are made in
// the table's order, which is also the item order.
class TstSaltoFileira : public QObject {
    Q_OBJECT
    std::unique_ptr<testes::CenaQml> m_cena;
    // Belongs to the scene, so it dangles once cleanup drops m_cena and is set again by the next
    // init.
    QQuickItem* m_no = nullptr;

    // The new item is a child of m_no, which deletes it with the scene. Creation order becomes
    // child order, which settles ties between equal left edges.
    QQuickItem* criar(const QString& nome, const QRectF& caixa)
    {
        auto* item = new QQuickItem(m_no);
        item->setObjectName(nome);
        item->setPosition(caixa.topLeft());
        item->setSize(caixa.size());
        item->setActiveFocusOnTab(true);
        return item;
    }
    QString nomeFocado() const
    {
        QQuickItem* f = m_cena->janela().activeFocusItem();
        return f ? f->objectName() : QString();
    }

private slots:
    void init()
    {
        testes::redefinirProcesso();
        m_cena = std::make_unique<testes::CenaQml>(QSize(800, 600));
        QVERIFY(m_cena->carregar("import QtQuick\nFocusScope { focus: true; Item { objectName: \"no\"; anchors.fill: parent } }"));
        m_no = m_cena->achar(QStringLiteral("no"));
        QVERIFY(m_no);
    }
    void cleanup() { m_cena.reset(); }

    void alvo_data()
    {
        QTest::addColumn<bool>("baixo");
        QTest::addColumn<QList<Controle>>("controles");
        QTest::addColumn<QString>("esperado");
        const auto c = [](const char* nome, qreal x, qreal y, qreal w = 100, qreal h = 50) {
            return Controle{QString::fromLatin1(nome), QRectF(x, y, w, h)};
        };
        QTest::newRow("abaixo: a próxima linha, a mais à esquerda")
            << true << QList<Controle>{c("longe", 0, 400), c("b", 300, 200), c("a", 120, 200)} << "a";
        // The bottoms are at 50 and 70. The one nearest the focused top at 100 sets the row, and
        // 50 is too far from it to belong, so "b" loses although it is further left.
        QTest::newRow("acima: a linha de baixo mais alta")
            << false << QList<Controle>{c("b", 0, 0, 100, 50), c("a", 300, 20, 100, 50)} << "a";
        // The focused bottom is 150, so a top at 148 still counts as below and 147 does not. The
        // rejected control is further left and would win if it were let in.
        QTest::newRow("abaixo: borda 2 px acima do fundo conta")
            << true << QList<Controle>{c("toca", 300, 148), c("sobrepoe", 100, 147, 100, 10)} << "toca";
        // The mirror of the row above: the focused top is 100, a bottom at 52 + 50 = 102 counts
        // and one at 60 + 43 = 103 does not.
        QTest::newRow("acima: borda 2 px abaixo do topo conta")
            << false << QList<Controle>{c("toca", 300, 52), c("sobrepoe", 0, 60, 100, 43)} << "toca";
        // The nearest top, 200, sets the row. The one at 211 belongs to it and beats "linha" by
        // its left edge, 300 against 400; the one at 213 is out, or its left edge of 100 would
        // win.
        QTest::newRow("abaixo: a 11 px da linha conta, a 13 px não")
            << true << QList<Controle>{c("linha", 400, 200), c("onze", 300, 211), c("treze", 100, 213)} << "onze";
        QTest::newRow("acima: a 11 px da linha conta, a 13 px não")
            << false << QList<Controle>{c("linha", 400, 0), c("onze", 300, -11), c("treze", 100, -13)} << "onze";
        // Both are in one row, so the smaller distance of "segunda" (200 against 205) must not
        // matter. The next row swaps the order and expects the other control.
        QTest::newRow("bordas esquerdas iguais: a primeira na ordem")
            << true << QList<Controle>{c("primeira", 200, 205), c("segunda", 200, 200)} << "primeira";
        QTest::newRow("bordas esquerdas iguais, outra ordem")
            << true << QList<Controle>{c("segunda", 200, 200), c("primeira", 200, 205)} << "segunda";
        QTest::newRow("nada abaixo") << true << QList<Controle>{c("acima", 100, 0), c("lado", 300, 100)} << "";
        QTest::newRow("nada acima") << false << QList<Controle>{c("abaixo", 100, 300), c("lado", 300, 100)} << "";
    }
    void alvo()
    {
        QFETCH(bool, baixo);
        QFETCH(QList<Controle>, controles);
        QFETCH(QString, esperado);
        QQuickItem* atual = criar(QStringLiteral("atual"), QRectF(100, 100, 100, 50));
        for (const Controle& c : std::as_const(controles))
            criar(c.nome, c.caixa);
        atual->forceActiveFocus();
        QCOMPARE(nomeFocado(), QStringLiteral("atual"));

        QQuickItem* alvo = foco::proximaFileira(atual, baixo, m_no);
        // A missing target becomes an empty name, which equals the empty text of the rows that
        // expect none.
        QCOMPARE(alvo ? alvo->objectName() : QString(), esperado);

        // The jump itself: the focus goes there, flagged as a coded move
        // while it is delivered and no longer once it has been.
        QList<bool> flagAoFocar;
        QMetaObject::Connection conexao;
        if (alvo) {
            conexao = connect(alvo, &QQuickItem::activeFocusChanged, this, [&](bool f) {
                if (f)
                    flagAoFocar << globais().rolagemPorFoco;
            });
        }
        QCOMPARE(foco::irParaFileira(m_no, baixo), alvo != nullptr);
        QCOMPARE(nomeFocado(), alvo ? esperado : QStringLiteral("atual"));
        // The items live until cleanup, longer than the list the handler writes to, so the link is
        // cut here. With no target the connection is empty and this does nothing.
        disconnect(conexao);
        QCOMPARE(flagAoFocar, alvo ? QList<bool>{true} : QList<bool>{});
        // Polled, since the flag may be cleared from the event loop after the jump has returned.
        QTRY_VERIFY(!globais().rolagemPorFoco);
    }

    // Hidden and disabled controls, and those that take no focus, are not
    // candidates; nor is anything when no control holds the focus.
    void candidatos()
    {
        QQuickItem* atual = criar(QStringLiteral("atual"), QRectF(100, 100, 100, 50));
        // This control and the next two share the row of "certo" and lie further left (0, 10 and
        // 20 against 300), so wrongly accepting one of them would change the answer.
        criar(QStringLiteral("oculto"), QRectF(0, 200, 100, 50))->setVisible(false);
        criar(QStringLiteral("desligado"), QRectF(10, 200, 100, 50))->setEnabled(false);
        criar(QStringLiteral("semFoco"), QRectF(20, 200, 100, 50))->setActiveFocusOnTab(false);
        criar(QStringLiteral("certo"), QRectF(300, 200, 100, 50));
        QVERIFY(!foco::irParaFileira(m_no, true));
        atual->forceActiveFocus();
        QCOMPARE(foco::proximaFileira(atual, true, m_no)->objectName(), QStringLiteral("certo"));
    }
};

TELVIO_TESTE(QGuiApplication, TstSaltoFileira)
#include "tst_saltofileira.moc"
