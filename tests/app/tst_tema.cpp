/*
 * Checks the theme in three ways: the values built in C++, the same colours as QML expressions see
 * them, and the pixels that the controls paint. One scene is loaded for the whole class and shared
 * by its cases. Expressions are evaluated in the context of the scene's root, where the imported
 * Tema is known. The pixel cases move the focus, capture the window and sample points near a
 * control's top edge. As the focus carries over from case to case, those cases set it themselves
 * before they capture.
 */
#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "support/TeclaRemota.h"
#include "app/tema/Tema.h"

#include <QQmlExpression>
#include <QSignalSpy>
#include <QTest>

using namespace telvio;
using testes::parecido;
using testes::pixel;

namespace {

// The root is a plain Item that paints nothing, so the expected colours count on black behind the
// controls. The "outro" rectangle is there to take the focus away from the control under test.
const QByteArray cenaTema = R"(
import QtQuick
import Telvio
Item {
    BotaoTexto { objectName: "texto"; x: 40; y: 40; width: 160; height: 48; text: "Ok" }
    BotaoContorno { objectName: "contorno"; x: 240; y: 40; width: 160; height: 48; text: "Ok" }
    BotaoIcone { objectName: "icone"; x: 440; y: 40; width: 48; height: 48; text: "+" }
    BotaoPreenchido { objectName: "preenchido"; x: 40; y: 140; width: 160; height: 56; text: "Ok" }
    ChipTelvio { objectName: "chip"; x: 240; y: 140; width: 120; height: 32; text: "4K" }
    CampoTexto { objectName: "campo"; x: 40; y: 240; width: 300; height: 48; placeholderText: "E-mail" }
    Rectangle { objectName: "outro"; x: 600; y: 400; width: 10; height: 10; activeFocusOnTab: true }
}
)";

// Gives the opaque colour seen when a translucent one lies on black: black adds nothing, so a
// channel is just multiplied by the opacity. With alpha 51, which is 51 / 255 = 0.2, a channel of
// 255 shows as 51.
QColor sobrePreto(QColor cor)
{
    const qreal a = cor.alphaF();
    return QColor::fromRgbF(float(cor.redF() * a), float(cor.greenF() * a), float(cor.blueF() * a));
}

// Lays one colour over another at the given opacity: 0 leaves the first, 1 gives the second. Both
// inputs are taken as opaque, as their own alpha is not read.
QColor misturar(QColor de, QColor por, qreal alfa)
{
    return QColor::fromRgbF(float(de.redF() * (1 - alfa) + por.redF() * alfa),
                            float(de.greenF() * (1 - alfa) + por.greenF() * alfa),
                            float(de.blueF() * (1 - alfa) + por.blueF() * alfa));
}

} // namespace

class TstTema : public QObject {
    Q_OBJECT
    std::unique_ptr<testes::CenaQml> m_cena;

private slots:
    void initTestCase()
    {
        m_cena = std::make_unique<testes::CenaQml>(QSize(700, 450));
        QVERIFY(m_cena->carregar(cenaTema));
    }
    void cleanupTestCase() { m_cena.reset(); }

    void cores()
    {
        const TemaTelvio t = buildTelvioTheme();
        QCOMPARE(t.primaria, QColor(QStringLiteral("#E5A00D")));
        QCOMPARE(t.sobrePrimaria, QColor(QStringLiteral("#1A1206")));
        QCOMPARE(t.secundaria, QColor(QStringLiteral("#F5C542")));
        QCOMPARE(t.erro, QColor(QStringLiteral("#F0506E")));
        QCOMPARE(t.superficie, QColor(QStringLiteral("#07070C")));
        QCOMPARE(t.sobreSuperficie, QColor(QStringLiteral("#F2F2F5")));
        QCOMPARE(t.fundo, QColor(QStringLiteral("#121212")));
        QCOMPARE(t.fundoPagina, QColor(QStringLiteral("#07070C")));
        QCOMPARE(t.preenchimentoCampo, QColor(QStringLiteral("#101018")));
        QCOMPARE(t.dica, QColor(QStringLiteral("#8A8A99")));
        // rgb() leaves the opacity out, so the focus colour is compared here without it and its
        // 35% is checked on the next line, rounded because alpha is stored in steps.
        QCOMPARE(t.corFoco.rgb(), t.primaria.rgb());
        QCOMPARE(qRound(t.corFoco.alphaF() * 100), 35);
        QCOMPARE(t.chipBorda.alpha(), 51);
    }

    // The line drawn inside the top edge and the overlay just under it,
    // focused and not.
    void corDoPerfil_data()
    {
        QTest::addColumn<int>("avatar");
        QTest::addColumn<QString>("cor");
        QTest::newRow("primeira") << 0 << "#e5a00d";
        QTest::newRow("ultima") << 11 << "#46a758";
        // The palette has 12 entries, 0 to 11, so 12 starts again at the first.
        QTest::newRow("volta ao comeco") << 12 << "#e5a00d";
        QTest::newRow("13 como 1") << 13 << "#e5484d";
        // The C++ remainder keeps the sign: -1 % 12 is -1, not 11, so a bare remainder would index
        // before the palette. Adding 12 gives 11, the last colour.
        QTest::newRow("negativo") << -1 << "#46a758";
        // Here the remainder is already 0. Adding 12 without reducing again would give 12, one
        // past the end.
        QTest::newRow("negativo multiplo") << -12 << "#e5a00d";
    }
    void corDoPerfil()
    {
        QFETCH(int, avatar);
        QFETCH(QString, cor);
        // The namespace is spelt out because the bare name would find this method, which takes no
        // argument.
        QCOMPARE(telvio::corDoPerfil(avatar).name(), cor);
        QQmlExpression expressao(qmlContext(m_cena->raiz()), m_cena->raiz(),
                                 QStringLiteral("Tema.corPerfil(%1)").arg(avatar));
        QCOMPARE(expressao.evaluate().value<QColor>().name(), cor);
    }

    // The views fade a theme colour through this: same colour, new opacity.
    void comAlfa()
    {
        QQmlExpression expressao(qmlContext(m_cena->raiz()), m_cena->raiz(),
                                 QStringLiteral("Tema.comAlfa(Tema.fundoPagina, 0.6)"));
        const QColor cor = expressao.evaluate().value<QColor>();
        QCOMPARE(cor.rgb() & 0xFFFFFF, buildTelvioTheme().fundoPagina.rgb() & 0xFFFFFF);
        // 0.6 of 255 is exactly 153, so no rounding is involved.
        QCOMPARE(cor.alpha(), 153);
    }

    // A role that took a view's own colour keeps it to the last bit, so no
    // view changed when its literal went: same RGB, same opacity.
    void papelGuardaACorDaVista_data()
    {
        // Both columns hold QML expressions: the role as the views use it now, and the literal it
        // replaced. Rows without comAlfa also require the role itself to be fully opaque, as the
        // named colours are.
        QTest::addColumn<QString>("papel");
        QTest::addColumn<QString>("antes");
        QTest::newRow("passagem mais leve") << "Tema.comAlfa(Tema.overlayPassagem, 0.06)" << "Qt.rgba(1, 1, 1, 0.06)";
        QTest::newRow("pressao mais forte") << "Tema.comAlfa(Tema.overlayPressao, 0.14)" << "Qt.rgba(1, 1, 1, 0.14)";
        QTest::newRow("branco a 4%") << "Tema.comAlfa(Tema.sobreFundo, 0.04)" << "Qt.rgba(1, 1, 1, 0.04)";
        QTest::newRow("sombra sobre imagem") << "Tema.comAlfa(Tema.sombra, 0.45)" << "Qt.rgba(0, 0, 0, 0.45)";
        QTest::newRow("barreira mais escura") << "Tema.comAlfa(Tema.barreira, 0.78)" << "Qt.rgba(0, 0, 0, 0.78)";
        QTest::newRow("trilho do anel") << "Tema.comAlfa(Tema.trilhoClaro, 0.25)" << "Qt.rgba(1, 1, 1, 0.25)";
        QTest::newRow("trilho em 255 avos") << "Tema.comAlfa(Tema.trilhoClaro, 0x22 / 255)" << "Qt.rgba(1, 1, 1, 0x22 / 255)";
        QTest::newRow("borda da pilula") << "Tema.comAlfa(Tema.bordaPlayer, 0.2)" << "Qt.rgba(1, 1, 1, 0.2)";
        QTest::newRow("dica do player") << "Tema.comAlfa(Tema.fundoDicaPlayer, 0.95)" << "Qt.rgba(0.1, 0.1, 0.1, 0.95)";
        QTest::newRow("pilula sob o ponteiro") << "Tema.comAlfa(Tema.fundoPlayerPassagem, 0.95)" << "Qt.rgba(0.16, 0.16, 0.16, 0.95)";
        QTest::newRow("sombra do texto") << "Tema.comAlfa(Tema.sombraTexto, 0.5)" << "Qt.rgba(0, 0, 0, 0.5)";
        QTest::newRow("sombra da legenda") << "Tema.sombraTexto" << "\"black\"";
        QTest::newRow("fundo do QR") << "Tema.fundoQr" << "\"white\"";
        QTest::newRow("icone sobre imagem") << "Tema.sobreImagem" << "\"white\"";
        QTest::newRow("marca de foco") << "Tema.marcaFoco" << "\"white\"";
        QTest::newRow("texto sobre o fundo") << "Tema.sobreFundo" << "\"white\"";
        QTest::newRow("fundo do video") << "Tema.fundoVideo" << "\"black\"";
    }
    void papelGuardaACorDaVista()
    {
        QFETCH(QString, papel);
        QFETCH(QString, antes);
        QQmlExpression dePapel(qmlContext(m_cena->raiz()), m_cena->raiz(), papel);
        QQmlExpression literal(qmlContext(m_cena->raiz()), m_cena->raiz(), antes);
        const QColor novo = dePapel.evaluate().value<QColor>();
        // A name reaches a colour property as text, which QColor reads.
        const QVariant valor = literal.evaluate();
        const QColor velho = valor.typeId() == QMetaType::QString ? QColor(valor.toString())
                                                                   : valor.value<QColor>();
        // Checked before comparing, since an expression that fails yields an invalid colour, and
        // two invalid ones would compare equal. The next line does the same for a literal that
        // evaluates but names no colour.
        QVERIFY2(!dePapel.hasError() && !literal.hasError(),
                 qPrintable(dePapel.error().toString() + literal.error().toString()));
        QVERIFY(velho.isValid());
        // rgba64 keeps 16 bits per channel. An opacity of 0.06 is 3932 there, but 15 in 8 bits,
        // which widens back to 3855; a role that lost precision on the way would pass with rgba()
        // and fails here.
        QCOMPARE(novo.rgba64(), velho.rgba64());
    }

    void marcaDeFoco_data()
    {
        const TemaTelvio t = buildTelvioTheme();
        const QColor preto(Qt::black);
        const QColor branco(Qt::white);
        const QColor overlay = sobrePreto(t.estiloFoco.overlay);
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QColor>("linhaFocado");
        QTest::addColumn<QColor>("dentroFocado");
        QTest::addColumn<QColor>("linhaSemFoco");
        QTest::addColumn<QColor>("dentroSemFoco");
        QTest::newRow("texto") << "texto" << branco << overlay << preto << preto;
        QTest::newRow("contorno") << "contorno" << branco << overlay << preto << preto;
        QTest::newRow("ícone") << "icone" << branco << overlay << preto << preto;
        // The filled button is opaque, so its overlay is mixed with its own fill and not with
        // black. For red that is 229 × 0.9 + 26 × 0.1, about 209.
        QTest::newRow("preenchido") << "preenchido" << branco << misturar(t.primaria, t.sobrePrimaria, 0.10)
                                    << t.primaria << t.primaria;
        // The chip gets the focus line but no overlay, so its inside stays black in both states.
        QTest::newRow("chip") << "chip" << branco << preto << preto << preto;
    }
    void marcaDeFoco()
    {
        QFETCH(QString, nome);
        QFETCH(QColor, linhaFocado);
        QFETCH(QColor, dentroFocado);
        QFETCH(QColor, linhaSemFoco);
        QFETCH(QColor, dentroSemFoco);
        auto* botao = m_cena->achar(nome);
        QVERIFY(botao);
        // The middle of the top edge keeps the samples away from the corners. For "texto", at x 40
        // and 160 wide, this is (120, 40).
        const QPoint topo = botao->mapToScene(QPointF(botao->width() / 2, 0)).toPoint();

        // The Tab reason marks the focus as coming from the keyboard, which Qt Quick Controls
        // require before they report visualFocus.
        botao->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(botao->hasActiveFocus());
        QImage tela = m_cena->captura();
        // 3 wide: rows 0 to 2 under the top edge, not row 3.
        for (int dy : {0, 1, 2})
            QVERIFY2(parecido(pixel(tela, topo.x(), topo.y() + dy), linhaFocado, 10),
                     qPrintable(pixel(tela, topo.x(), topo.y() + dy).name()));
        // Row 5 is well inside the line of rows 0 to 2, so a softened edge cannot colour the
        // sample.
        QVERIFY2(parecido(pixel(tela, topo.x(), topo.y() + 5), dentroFocado),
                 qPrintable(pixel(tela, topo.x(), topo.y() + 5).name() + " / " + dentroFocado.name()));

        m_cena->achar(QStringLiteral("outro"))->forceActiveFocus();
        tela = m_cena->captura();
        // Row 1 and not row 0: without focus the outline button and the chip still draw a line of
        // their own on row 0, which the next case checks.
        QVERIFY2(parecido(pixel(tela, topo.x(), topo.y() + 1), linhaSemFoco),
                 qPrintable(pixel(tela, topo.x(), topo.y() + 1).name()));
        QVERIFY(parecido(pixel(tela, topo.x(), topo.y() + 5), dentroSemFoco));
    }

    void semFocoChipEContornoTemLinhaPropria()
    {
        const TemaTelvio t = buildTelvioTheme();
        m_cena->achar(QStringLiteral("outro"))->forceActiveFocus();
        const QImage tela = m_cena->captura();
        auto* chip = m_cena->achar(QStringLiteral("chip"));
        const QPoint c = chip->mapToScene(QPointF(chip->width() / 2, 0)).toPoint();
        // The chip's border is translucent and has to be laid on black before comparing. The
        // outline below is compared with the hint colour as it is, with a wider tolerance.
        QVERIFY(parecido(pixel(tela, c.x(), c.y()), sobrePreto(t.chipBorda)));
        auto* contorno = m_cena->achar(QStringLiteral("contorno"));
        const QPoint o = contorno->mapToScene(QPointF(contorno->width() / 2, 0)).toPoint();
        QVERIFY(parecido(pixel(tela, o.x(), o.y()), t.dica, 12));
    }

    void campoDeTextoGanhaLinhaDourada()
    {
        const TemaTelvio t = buildTelvioTheme();
        auto* campo = m_cena->achar(QStringLiteral("campo"));
        const QPoint topo = campo->mapToScene(QPointF(campo->width() / 2, 0)).toPoint();
        m_cena->achar(QStringLiteral("outro"))->forceActiveFocus();
        QImage tela = m_cena->captura();
        QVERIFY(parecido(pixel(tela, topo.x(), topo.y()), t.preenchimentoCampo));
        campo->forceActiveFocus();
        tela = m_cena->captura();
        // The tolerance is wide because the gold need not reach the pixel at full strength; it is
        // still far from the near-black fill seen there before. Row 4 must keep the fill, which
        // bounds the line's thickness.
        QVERIFY2(parecido(pixel(tela, topo.x(), topo.y()), t.primaria, 40),
                 qPrintable(pixel(tela, topo.x(), topo.y()).name()));
        QVERIFY(parecido(pixel(tela, topo.x(), topo.y() + 4), t.preenchimentoCampo));
    }

    void enterESelectPressionam()
    {
        auto* botao = m_cena->achar(QStringLiteral("texto"));
        botao->forceActiveFocus();
        // The button is a QML type with no C++ class to name here, so the signal is looked up by
        // its signature. A different signature gives -1, which the next line catches before the
        // spy is built.
        const int indice = botao->metaObject()->indexOfSignal("clicked()");
        QVERIFY(indice >= 0);
        QSignalSpy cliques(botao, botao->metaObject()->method(indice));
        QTest::keyClick(&m_cena->janela(), Qt::Key_Return);
        QTest::keyClick(&m_cena->janela(), Qt::Key_Select);
        QTest::keyClick(&m_cena->janela(), Qt::Key_Space);
        // One click per key: a key that is ignored, or one that clicks on both press and release,
        // changes the total.
        QCOMPARE(cliques.size(), 3);
        // A held select does not press again and again.
        testes::enviarTecla(m_cena->janela(), QEvent::KeyPress, Qt::Key_Return, true);
        QCOMPARE(cliques.size(), 3);
    }
};

TELVIO_TESTE(QGuiApplication, TstTema)
#include "tst_tema.moc"
