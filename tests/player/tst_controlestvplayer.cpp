// The TV player's controls alone, in each of their states: the looks a
// person checks on the saved images, and the rules a picture does not show
// at a glance (the panel's window, the bar's fractions, the card's marks).
#include "support/ProgramaDeTestes.h"

#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/ItemPorNome.h"

#include <QTest>

using namespace telvio::testes;

namespace {

// Builds the option list as the text of a QML array, to be spliced into a scene's source. Row 1 is
// always the selected one and row 2 alone carries a value, which the menu test relies on. The
// comma after the last entry is harmless, as a JavaScript array literal does not count it as one
// more element, so `opcoes(7)` gives exactly seven rows and `opcoes(0)` an empty array.
QByteArray opcoes(int n)
{
    QByteArray lista = "[";
    for (int i = 0; i < n; ++i)
        lista += QByteArray("{label: 'Opção ") + QByteArray::number(i) + "', selected: " + (i == 1 ? "true" : "false")
                 + (i == 2 ? ", value: '1.5x'" : "") + "},";
    return lista + "]";
}

} // namespace

// Each test loads a scene of its own from inline QML, finds the controls by `objectName`, checks
// sizes, colours or visibility, and saves an image for a person to look at. Those names, both in
// the QML here and inside the controls ("rotuloLinha", "polegarBarra"), tie the test to the
// controls: renaming one means changing both sides.
class TstControlesTvPlayer : public QObject {
    Q_OBJECT

    // The labels of the menu's rows that are drawn, top to bottom.
    static QStringList rotulosVisiveis(QQuickItem* menu)
    {
        QStringList rotulos;
        // The labels are not sorted here, so the comparison in `menuLateral` also depends on
        // `itensQue` handing the rows over from top to bottom. `isVisible()` is false as well for
        // an item whose parent is hidden, so a label inside a hidden row is left out.
        for (QQuickItem* rotulo : itensQue(menu, [](QQuickItem* item) {
                 return item->objectName() == QLatin1String("rotuloLinha") && item->isVisible();
             }))
            rotulos << rotulo->property("text").toString();
        return rotulos;
    }

    // Whether an item of that name in the tree under `raiz` is shown.
    static bool visivel(QQuickItem* raiz, const char* nome)
    {
        // Visibility is part of the search condition and not tested on the result: several rows
        // can hold items of the same name, and a hidden one must not stand in for a shown one.
        return itemQue(raiz, [nome](QQuickItem* item) {
                   return item->objectName() == QLatin1String(nome) && item->isVisible();
               }) != nullptr;
    }

private slots:
    // Unfocused, chosen, focused, and focused while chosen: the last looks
    // like any focused button.
    void botoes()
    {
        CenaQml cena(QSize(720, 200));
        QQuickItem* raiz = cena.carregar(
            "import QtQuick\n"
            "import Telvio.Player\n"
            "Rectangle {\n"
            "    color: \"#202028\"\n"
            "    Column {\n"
            "        x: 24; y: 24; spacing: 20\n"
            "        Row {\n"
            "            spacing: 16\n"
            "            TvPilulaPlayer { objectName: \"normal\"; label: \"Legendas\"; icon.name: \"subtitles\" }\n"
            "            TvPilulaPlayer { objectName: \"escolhida\"; label: \"Português\"; selected: true }\n"
            "            TvPilulaPlayer { objectName: \"focada\"; label: \"Episódios\"; icon.name: \"video_library\"; focus: true }\n"
            "            TvPilulaPlayer { objectName: \"longa\"; label: \"Inglês (Dolby Digital 5.1, comentários do diretor)\"; maxWidth: 190 }\n"
            "        }\n"
            "        Row {\n"
            "            spacing: 16\n"
            "            TvRedondoPlayer { objectName: \"voltar10\"; icon.name: \"replay_10\" }\n"
            "            TvRedondoPlayer { objectName: \"play\"; icon.name: \"pause\"; selected: true; size: 50; iconSize: 28 }\n"
            "            TvRedondoPlayer { objectName: \"mais\"; icon.name: \"more_horiz\"; focus: false }\n"
            "        }\n"
            "    }\n"
            "}");
        QVERIFY(raiz);
        // Goes through the control's `background` property, so it reads the colour in use at that
        // moment, after the bindings for focus and selection. The name passed in must be one of
        // the `objectName` values in the scene above.
        auto fundo = [&](const char* nome) {
            QQuickItem* botao = cena.achar(QString::fromLatin1(nome));
            return botao->property("background").value<QQuickItem*>()->property("color").value<QColor>();
        };
        QCOMPARE(fundo("escolhida"), QColor(0xE5, 0xA0, 0x0D));
        // Active focus needs the window to be active, which comes through the event loop some time
        // after loading, hence the retry. The focused colour may be read only after this.
        QTRY_VERIFY(cena.achar(QStringLiteral("focada"))->hasActiveFocus());
        QCOMPARE(fundo("focada"), QColor(0xF2, 0xF2, 0xF5));
        // QColor keeps its channels as integers, so an alpha of 0.1 does not come back as exactly
        // 0.1 and needs a tolerance.
        QVERIFY(qAbs(fundo("normal").alphaF() - 0.1) < 0.01);
        // This image has to be taken before the focus moves on to "play", since one window has a
        // single focused item.
        QVERIFY(salvarCaptura(cena.janela(), QStringLiteral("player_tv_botoes_pilula_focada.png")));
        // Focused and chosen at once: the focused look.
        cena.achar(QStringLiteral("play"))->forceActiveFocus();
        // "play" is also `selected`, so this tells the two looks apart: the chosen colour checked
        // on "escolhida" must give way to the focused one. It is compared without a retry, so the
        // colour has to change at once, with no fade.
        QCOMPARE(fundo("play"), QColor(0xF2, 0xF2, 0xF5));
        // "play" sets `size: 50` for itself, while "voltar10" sets nothing and shows the default
        // of 40.
        QCOMPARE(cena.achar(QStringLiteral("play"))->size(), QSizeF(50, 50));
        QCOMPARE(cena.achar(QStringLiteral("voltar10"))->size(), QSizeF(40, 40));
        QQuickItem* texto = itemPorNome(cena.achar(QStringLiteral("longa")), QStringLiteral("textoPilulaPlayer"));
        QVERIFY(texto->property("truncated").toBool());
        // `maxWidth` limits the text item, not the whole pill. The long label is cut at exactly
        // 190, and `truncated` confirms that it did not simply fit.
        QCOMPARE(texto->width(), 190.0);
        QVERIFY(salvarCaptura(cena.janela(), QStringLiteral("player_tv_botoes_play_focado.png")));
    }

    // The seven-row window around the cursor, its arrows, and a row's value
    // over its check mark.
    void menuLateral_data()
    {
        // The expected first row is the cursor minus 3, held between 0 and the row count minus 7.
        // With 10 rows, cursor 5 gives 2 to 8, cursor 3 gives 0 to 6, and cursor 9 would give 6
        // but stops at 3, so the window stays full at the end of the list.
        QTest::addColumn<int>("linhas");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("primeira");
        QTest::addColumn<int>("ultima");
        QTest::addColumn<bool>("acima");
        QTest::addColumn<bool>("abaixo");
        // With seven rows everything fits, so even a cursor on the last row neither scrolls nor
        // shows an arrow.
        QTest::newRow("7 linhas") << 7 << 6 << 0 << 6 << false << false;
        QTest::newRow("10, cursor 0") << 10 << 0 << 0 << 6 << false << true;
        QTest::newRow("10, cursor 3") << 10 << 3 << 0 << 6 << false << true;
        QTest::newRow("10, cursor 5") << 10 << 5 << 2 << 8 << true << true;
        QTest::newRow("10, cursor 9") << 10 << 9 << 3 << 9 << true << false;
    }
    void menuLateral()
    {
        QFETCH(int, linhas);
        QFETCH(int, cursor);
        QFETCH(int, primeira);
        QFETCH(int, ultima);
        QFETCH(bool, acima);
        QFETCH(bool, abaixo);
        CenaQml cena(QSize(340, 400));
        QQuickItem* raiz = cena.carregar(QByteArray(
            "import QtQuick\n"
            "import Telvio.Player\n"
            "Rectangle {\n"
            "    color: \"#303040\"\n"
            "    TvMenuLateralPlayer { objectName: \"menu\"; x: 25; y: 20; titulo: \"VELOCIDADE\"; cursor: ")
                                         + QByteArray::number(cursor) + "; opcoes: " + opcoes(linhas) + " }\n}");
        QVERIFY(raiz);
        QQuickItem* menu = cena.achar(QStringLiteral("menu"));
        QStringList esperados;
        for (int i = primeira; i <= ultima; ++i)
            esperados << QStringLiteral("Opção %1").arg(i);
        // Comparing whole lists checks the number of rows drawn, their order and both ends of the
        // window at once.
        QCOMPARE(rotulosVisiveis(menu), esperados);
        QCOMPARE(visivel(menu, "setaAcima"), acima);
        QCOMPARE(visivel(menu, "setaAbaixo"), abaixo);
        // Row 2 has a value and row 1 is the chosen one: the value, or the check.
        if (primeira <= 2) {
            // With cursor 9 the window starts at row 3, so the row with the value is out of sight
            // and this check is skipped.
            QVERIFY(visivel(menu, "valorLinha"));
            QCOMPARE(itemPorNome(menu, QStringLiteral("valorLinha"))->property("text").toString(), QStringLiteral("1.5x"));
        }
        // With cursor 5 the window starts at row 2: the chosen row has scrolled away, and the row
        // that remains in view shows its value without a check mark.
        QCOMPARE(visivel(menu, "marcaLinha"), primeira <= 1);
        QVERIFY(salvarCaptura(cena.janela(), QStringLiteral("player_tv_menu_%1_%2.png").arg(linhas).arg(cursor)));
    }

    // Where the played part, the thumb and the target's marker fall.
    void barraProgresso_data()
    {
        QTest::addColumn<double>("posicao");
        QTest::addColumn<double>("duracao");
        QTest::addColumn<double>("alvo");
        QTest::addColumn<double>("tocado");
        QTest::addColumn<double>("polegar");
        QTest::addColumn<QString>("captura");
        // The bar is 400 wide, so a fraction maps to pixels as fraction × 400: 15000 of 60000 is
        // 0.25, or 100, and a target of 45000 is 0.75, or 300. A target of 90000 is past the end
        // and stops at 400. A duration of 0 must give 0 and not the result of a division by zero.
        // An `alvo` of -1 means that no target is pending.
        QTest::newRow("sem duração") << 5000.0 << 0.0 << -1.0 << 0.0 << 0.0 << "sem_duracao";
        QTest::newRow("a um quarto") << 15000.0 << 60000.0 << -1.0 << 100.0 << 100.0 << "um_quarto";
        QTest::newRow("alvo pendente") << 15000.0 << 60000.0 << 45000.0 << 100.0 << 300.0 << "alvo";
        QTest::newRow("alvo além do fim") << 15000.0 << 60000.0 << 90000.0 << 100.0 << 400.0 << "alvo_alem_do_fim";
    }
    void barraProgresso()
    {
        QFETCH(double, posicao);
        QFETCH(double, duracao);
        QFETCH(double, alvo);
        QFETCH(double, tocado);
        QFETCH(double, polegar);
        QFETCH(QString, captura);
        CenaQml cena(QSize(460, 60));
        // `arg(double)` writes six significant digits by default, which is exact for the values in
        // this table. A longer one such as 1234567 would reach the QML rounded.
        QQuickItem* raiz = cena.carregar(QStringLiteral(
            "import QtQuick\n"
            "import Telvio.Player\n"
            "Rectangle {\n"
            "    color: \"#101010\"\n"
            "    TvBarraProgresso { objectName: \"barra\"; x: 30; y: 22; width: 400; posicao: %1; duracao: %2; alvo: %3 }\n"
            "}")
                                             .arg(posicao).arg(duracao).arg(alvo)
                                             .toUtf8());
        QVERIFY(raiz);
        QQuickItem* barra = cena.achar(QStringLiteral("barra"));
        // The played part follows the real position even while a target is pending: in the "alvo"
        // row it stays at 100 while the thumb is already at 300.
        QCOMPARE(itemPorNome(barra, QStringLiteral("tocadoBarra"))->width(), tocado);
        QQuickItem* p = itemPorNome(barra, QStringLiteral("polegarBarra"));
        // The thumb is compared by its centre, because its `x` is the left edge and lies half a
        // width before the point it marks.
        QCOMPARE(p->x() + p->width() / 2, polegar);
        QQuickItem* marca = itemPorNome(barra, QStringLiteral("marcaAlvo"));
        QCOMPARE(marca->isVisible(), alvo >= 0);
        if (alvo >= 0)
            QCOMPARE(marca->x() + marca->width() / 2, polegar);
        QVERIFY(salvarCaptura(cena.janela(), QStringLiteral("player_tv_barra_%1.png").arg(captura)));
    }

    // The episode cards: plain, on the cursor, watched, playing (which shows
    // "Assistindo" and no check, watched or not); the thumbnail's fallback.
    void miniEpisodios()
    {
        CenaQml cena(QSize(720, 180));
        QQuickItem* raiz = cena.carregar(
            "import QtQuick\n"
            "import Telvio.Player\n"
            "Rectangle {\n"
            "    color: \"#0B0B12\"\n"
            "    Row {\n"
            "        x: 20; y: 20; spacing: 20\n"
            "        TvMiniEpisodio { objectName: \"simples\"; titulo: \"1. O Começo\" }\n"
            "        TvMiniEpisodio { objectName: \"focado\"; titulo: \"2. A Travessia do rio que não acaba\"; focado: true }\n"
            "        TvMiniEpisodio { objectName: \"assistido\"; titulo: \"3. A Volta\"; assistido: true }\n"
            "        TvMiniEpisodio { objectName: \"atual\"; titulo: \"4. O Fim\"; assistido: true; atual: true }\n"
            "    }\n"
            "}");
        QVERIFY(raiz);
        QQuickItem* atual = cena.achar(QStringLiteral("atual"));
        // "atual" is both watched and playing, the one combination where the two marks compete,
        // and playing must win.
        QVERIFY(visivel(atual, "seloAssistindo"));
        QVERIFY(!visivel(atual, "marcaAssistido"));
        // Shows that the check mark does appear under this name, which gives the two negative
        // checks around it their meaning.
        QVERIFY(visivel(cena.achar(QStringLiteral("assistido")), "marcaAssistido"));
        QVERIFY(!visivel(cena.achar(QStringLiteral("simples")), "marcaAssistido"));
        // No card in this scene is given an image, so the thumbnail's background has to show in
        // its place.
        QVERIFY(visivel(cena.achar(QStringLiteral("simples")), "fundoThumb"));
        QQuickItem* moldura = itemPorNome(cena.achar(QStringLiteral("focado")), QStringLiteral("molduraEpisodio"));
        // `border` is a grouped property, so it is read as an object first and its `color` from
        // that. The retry leaves time for the colour to settle.
        QTRY_COMPARE(moldura->property("border").value<QObject*>()->property("color").value<QColor>(), QColor(Qt::white));
        // At the default width of 150, four cards and three gaps of 20 take 660, so the row
        // starting at 20 ends at 680, inside the 720 window.
        QCOMPARE(cena.achar(QStringLiteral("simples"))->width(), 150.0);
        QVERIFY(salvarCaptura(cena.janela(), QStringLiteral("player_tv_episodios.png")));
    }
};

TELVIO_TESTE(QGuiApplication, TstControlesTvPlayer)
#include "tst_controlestvplayer.moc"
