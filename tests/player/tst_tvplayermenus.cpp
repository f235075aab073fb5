// The TV player's menus on the TV host's scripted back-end: each menu's rows
// and where its cursor opens, the cursor keys, what OK does (the native call,
// the state, the stored preference), the submenus' way back, where the focus
// goes on closing, the audio pill, the episodes strip's scroll and the
// statistics panel's readings.
#include "support/ProgramaDeTestes.h"

#include "app/navegacao/Navegacao.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "platform/tvhost/MethodChannel.h"
#include "support/BancadaTvPlayer.h"
#include "support/Continua.h"
#include "support/Concluir.h"
#include "support/TeclaRemota.h"

#include <QKeyEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using Menu = MenusTvPlayer::Menu;

namespace {

// The last two arguments are in the reverse order of faixa's: here marcada comes before forcada,
// while faixa takes forcada first. Both are bool, so a swapped pair compiles and silently turns a
// playing track into a forced one.
QVariantMap trilhaMenu(qint64 grupo, const QVariant& idioma, const QVariant& rotulo = {}, const QVariant& canais = {},
                       bool marcada = false, bool forcada = false)
{
    QVariantMap f = faixa(grupo, idioma, forcada, marcada);
    f.insert(QStringLiteral("label"), rotulo);
    // A track without a channel count carries a null value, not zero. Its row then has no layout
    // at its end: group 10 reads "Inglês", while group 1 with 6 channels reads "Inglês • 5.1".
    f.insert(QStringLiteral("channels"), canais.isValid() ? i64(canais.toLongLong()) : QVariant());
    return f;
}

// English 5.1 playing, two Portuguese (one Brazilian 5.1, one stereo);
// subtitles: two English (the second on), a Brazilian forced one.
QVariantMap faixasDoFilme()
{
    // The group numbers are what the tests later expect in setAudio, setSubtitle and the selected
    // tracks, so renumbering here breaks them. The host's order is deliberately not the menu's:
    // audio 1, 2, 3 is shown as 3, 2, 1, which leaves the playing track on the last row and puts
    // group 2 one Up away from it.
    return {{"audio", QVariantList{trilhaMenu(1, "eng", {}, 6, true), trilhaMenu(2, "por", {}, 2),
                                   trilhaMenu(3, "por", "Brazilian", 6)}},
            {"subtitle", QVariantList{trilhaMenu(10, "eng"), trilhaMenu(11, "eng", {}, {}, true),
                                      trilhaMenu(12, "pt-BR", {}, {}, false, true)}}};
}

// Each row as "label = value ✓", the parts it has.
QStringList textoDoMenu(const QVariantList& opcoes)
{
    // Turns the maps handed to QML into plain strings, so a whole menu is compared in one QCOMPARE
    // and a failure shows readable text. A row without a "selected" key counts as not ticked,
    // since toBool on a missing value gives false.
    QStringList linhas;
    for (const QVariant& o : opcoes) {
        const QVariantMap m = o.toMap();
        QString linha = m.value("label").toString();
        // Tests for the key and not for a non-empty text, so a row that has a value which happens
        // to be empty still shows " = " and fails the comparison.
        if (m.contains("value"))
            linha += QStringLiteral(" = ") + m.value("value").toString();
        if (m.value("selected").toBool())
            linha += QStringLiteral(" ✓");
        linhas << linha;
    }
    return linhas;
}

// The same flattening for the statistics rows, as "rotulo: valor". Both parts are always written,
// so a missing value shows up as a label with nothing after the colon.
QStringList textoDasStats(const QVariantList& stats)
{
    QStringList linhas;
    for (const QVariant& s : stats)
        linhas << s.toMap().value("rotulo").toString() + QStringLiteral(": ") + s.toMap().value("valor").toString();
    return linhas;
}

// Hands the key straight to the menus' own handler, without a window or focus in between. The
// result is the handler's answer: true when the menu took the key, false when it is left to
// whoever is behind it. submenusPeloControle covers the way through the window.
bool teclaNoMenu(TvPlayerScreenState* estado, int tecla, QEvent::Type tipo = QEvent::KeyPress,
                 Qt::KeyboardModifiers modificadores = Qt::NoModifier)
{
    QKeyEvent evento(tipo, tecla, modificadores);
    return estado->menus()->teclaMenu(evento);
}

// The number is both the episode's index and part of its name; only the id tells it apart from the
// playing item, which encherEpisodios puts in the list itself.
JfItem episodioDaLista(const QString& id, int numero)
{
    JfItem e;
    e.id = id;
    e.name = QStringLiteral("Episódio %1").arg(numero);
    e.type = QStringLiteral("Episode");
    e.indexNumber = numero;
    return e;
}

} // namespace

// Each test opens its page with abrirCom, and those about a menu then open it with abriu and drive
// it with teclaNoMenu. The scripted host, the clock and the window stage are inherited from
// BancadaTvPlayer and prepared anew for each test and data row, so nothing a row stores or scripts
// should be relied on by the next one.
class TstTvPlayerMenus : public QObject, public BancadaTvPlayer {
    Q_OBJECT

    // The page on its view, after its own first read of the tracks (the host
    // listed none then); from now on the host lists `faixas`.
    QPointer<TvPlayerScreenState> abrirCom(const TvPlayerScreen& t, const QVariant& faixas, int& id)
    {
        // Held by a QPointer because the waits below run the event loop, where the page could be
        // destroyed. The result is null when the page does not open or never asks for its tracks,
        // so callers check it before anything else; id is -1 if the opening failed.
        QPointer<TvPlayerScreenState> estado = abrir(t);
        id = estado ? aberta(estado) : -1;
        if (id < 0)
            return nullptr;
        // The new answer must not be scripted before this first request is made, or the page would
        // already know the tracks and the tests that count the reads (1 on opening, 2 after the
        // first menu) would no longer hold.
        if (!QTest::qWaitFor([&] { return quantas(id, QStringLiteral("tracks")) == 1; }, 5000))
            return nullptr;
        // The request has been counted, but its answer may still be queued. Running the events
        // lets the page take in the empty list before the script changes.
        QCoreApplication::processEvents();
        // An invalid QVariant means the test wants no tracks, and the host's answer stays as it
        // was.
        if (faixas.isValid())
            m_anfitriao->responder(id, QStringLiteral("tracks"), faixas);
        return estado;
    }

    // Waits because a menu may have to read the tracks before it shows. Asking for Menu::Nenhum is
    // satisfied at once when no menu is open.
    static bool abriu(TvPlayerScreenState* estado, Menu menu, QQuickItem* origem = nullptr)
    {
        estado->menus()->abrirMenu(menu, origem);
        return QTest::qWaitFor([&] { return estado->menus()->menu() == menu; }, 5000);
    }

    // Keeps the id that tela() gives the item, so preferenciaGuardada can look under both the
    // series and the item and see which one was written.
    TvPlayerScreen episodioDaSerie() const
    {
        TvPlayerScreen t = tela();
        t.item.type = QStringLiteral("Episode");
        t.item.seriesId = QStringLiteral("serie-menus");
        t.item.indexNumber = 2;
        return t;
    }

    // Three episodes; the one playing is the second.
    void encherEpisodios(TvPlayerScreenState* estado, int quantos = 3)
    {
        // Index 1 is the page's own item, the same id included, which is how the episodes menu
        // finds the one playing. The others get ids by position: with three entries the list is
        // "ep-1", the playing item, "ep-3".
        QList<JfItem> lista;
        for (int i = 0; i < quantos; ++i)
            lista << (i == 1 ? estado->argumentos().item : episodioDaLista(QStringLiteral("ep-%1").arg(i + 1), i + 1));
        estado->episodios()->definir(lista);
    }

private slots:
    // The listener is set up once for the whole run; the tests that expect a failure count what it
    // gathered in m_errosRelatados.
    void initTestCase() { ouvirErrosRelatados(); }
    void init() { prepararBancada(); }
    void cleanup() { desmontarBancada(); }

    // Each menu's title, rows and the row highlighted when it opens.
    void linhasDosMenus_data()
    {
        // The cursor column is the index of the ticked row where there is one, and 0 for the
        // more-options menu and for no menu.
        QTest::addColumn<Menu>("menu");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<int>("cursor");
        // The Brazilian track comes first, then the other Portuguese one, then English, although
        // the host lists them the other way round. Group 3 is tagged only "por"; its label
        // "Brazilian" is what makes it "Português (BR)".
        QTest::newRow("áudio") << Menu::Audio << "ÁUDIO"
                               << QStringList{"Português (BR) • 5.1", "Português • Stereo", "Inglês • 5.1 ✓"} << 2;
        // "Desligada" takes row 0, so the second English track, group 11, is on row 3. Two tracks
        // that would read the same are told apart by "#2" on the later one; the forced track is
        // "pt-BR" by its code and needs no label.
        QTest::newRow("legendas") << Menu::Legendas << "LEGENDAS"
                                  << QStringList{"Desligada", "Português (BR) • Forçada", "Inglês", "Inglês #2 ✓"} << 3;
        // The fit shows "Zoom" because the test stores "zoom" before the page opens.
        QTest::newRow("mais opções") << Menu::Mais << "MAIS OPÇÕES"
                                     << QStringList{"Velocidade = 1×", "Ajuste da tela = Zoom",
                                                    "Estatísticas = Desligadas"}
                                     << 0;
        QTest::newRow("velocidade") << Menu::Velocidade << "VELOCIDADE"
                                    << QStringList{"0,75×", "1× ✓", "1,25×", "1,5×", "2×"} << 1;
        QTest::newRow("ajuste da tela") << Menu::Tela << "AJUSTE DA TELA" << QStringList{"Original", "Zoom ✓", "Esticar"}
                                        << 1;
        // With no menu the title is empty, the rows are none and the cursor is 0, so a view bound
        // to these has nothing stale to draw.
        QTest::newRow("nenhum") << Menu::Nenhum << "" << QStringList{} << 0;
    }
    void linhasDosMenus()
    {
        QFETCH(Menu, menu);
        QFETCH(QString, titulo);
        QFETCH(QStringList, linhas);
        QFETCH(int, cursor);
        // The stored fit is what the player opens with.
        AppSettings::setVideoFit(QStringLiteral("zoom"));
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        // The view never sees the menu open with its cursor elsewhere.
        QStringList vistos;
        // Context object for the connection below. It is declared after vistos and so destroyed
        // before it, which ends the connection before the list the lambda writes to is gone.
        QObject ouvinte;
        // Notes the menu and cursor together at each change signal, as "menu@cursor", which is
        // what a bound view would read at that moment.
        connect(estado->menus(), &MenusTvPlayer::mudou, &ouvinte,
                [&] { vistos << QString::number(int(estado->menus()->menu())) + QLatin1Char('@') + QString::number(estado->menus()->cursorMenu()); });
        QVERIFY(abriu(estado, menu));
        QCOMPARE(estado->menus()->tituloMenu(), titulo);
        QCOMPARE(textoDoMenu(estado->menus()->opcoesMenuQml()), linhas);
        QCOMPARE(estado->menus()->cursorMenu(), cursor);
        // Only the notes taken while the wanted menu was open are judged; mudou also fires for
        // other changes, when the cursor may be anything. If the menu were set first and the
        // cursor moved in a second step, one of these notes would hold the old cursor and fail.
        for (const QString& visto : std::as_const(vistos)) {
            if (visto.startsWith(QString::number(int(menu)) + QLatin1Char('@')))
                QCOMPARE(visto, QString::number(int(menu)) + QLatin1Char('@') + QString::number(cursor));
        }
        // Without a single note the loop above would pass having checked nothing.
        QVERIFY(!vistos.isEmpty());
    }

    // Up and down go round the lists; left and right stop at the ends of the
    // episodes strip; the other arrows are kept from the video; other keys,
    // Back among them, go on to the screen; releases are not the menu's.
    void cursor_data()
    {
        // The starting row comes from how each menu opens: the speeds on 1 (1×), the episodes on 1
        // (the playing one), the subtitles on 3 and the more options on 0.
        QTest::addColumn<Menu>("menu");
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<bool>("ultimaTratada");
        // Five speeds, from row 1: the four Downs go 2, 3, 4 and then round to 0.
        QTest::newRow("baixo no fim volta ao começo")
            << Menu::Velocidade << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down} << 0 << true;
        // From row 1 the first Up reaches 0 and the second goes round to 4, the last speed.
        QTest::newRow("cima no começo vai ao fim") << Menu::Velocidade << QList<int>{Qt::Key_Up, Qt::Key_Up} << 4 << true;
        QTest::newRow("laterais engolidas") << Menu::Velocidade << QList<int>{Qt::Key_Left, Qt::Key_Right} << 1 << true;
        // From 1 the first Right reaches 2, the last of three; the next two stay there yet still
        // count as handled, so they do not leak to the video behind.
        QTest::newRow("direita no último fica") << Menu::Episodios << QList<int>{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << 2
                                                << true;
        QTest::newRow("esquerda no primeiro fica") << Menu::Episodios << QList<int>{Qt::Key_Left, Qt::Key_Left} << 0 << true;
        QTest::newRow("cima e baixo engolidos nos episódios") << Menu::Episodios << QList<int>{Qt::Key_Down, Qt::Key_Up} << 1
                                                              << true;
        // Back is not handled and the subtitles menu stays open on its row: closing or stepping
        // back is the screen's work, through voltarMenu.
        QTest::newRow("voltar segue para a tela") << Menu::Legendas << QList<int>{Qt::Key_Back} << 3 << false;
        QTest::newRow("esc segue para a tela") << Menu::Legendas << QList<int>{Qt::Key_Escape} << 3 << false;
        QTest::newRow("outra tecla segue") << Menu::Mais << QList<int>{Qt::Key_MediaPlay} << 0 << false;
    }
    void cursor()
    {
        QFETCH(Menu, menu);
        QFETCH(QList<int>, teclas);
        QFETCH(int, cursor);
        QFETCH(bool, ultimaTratada);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        // The list has to be filled before the menu opens, since the opening is what puts the
        // cursor on the playing episode. The rows for other menus do not use it.
        encherEpisodios(estado);
        QVERIFY(abriu(estado, menu));
        bool tratada = false;
        for (int tecla : teclas) {
            tratada = teclaNoMenu(estado, tecla);
            // The release of a moving key moves nothing and is left alone.
            QVERIFY(!teclaNoMenu(estado, tecla, QEvent::KeyRelease));
        }
        // Only the answer to the last key is compared, which is why the data rows put the key of
        // interest last.
        QCOMPARE(tratada, ultimaTratada);
        QCOMPARE(estado->menus()->cursorMenu(), cursor);
        // No key in this table closes the menu or switches to another one, the unhandled ones
        // included.
        QCOMPARE(estado->menus()->menu(), menu);
    }

    // OK on a row: the native call with its arguments, the menu after it, and
    // what the page keeps.
    void confirmar_data()
    {
        // Columns from menuDepois on describe the page after OK. Choosing a track closes the menu,
        // while choosing a speed or a fit goes back to the more options. Values the row does not
        // touch are expected at their start: audio 1, subtitle 11, speed 1.0, fit "original".
        QTest::addColumn<Menu>("menu");
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QVariant>("argumentos");
        QTest::addColumn<Menu>("menuDepois");
        QTest::addColumn<int>("audio");
        QTest::addColumn<int>("legenda");
        QTest::addColumn<double>("velocidade");
        QTest::addColumn<QString>("ajuste");
        // The menu opens on row 2, the playing English track; one Up lands on the stereo
        // Portuguese, group 2.
        QTest::newRow("áudio estéreo") << Menu::Audio << QList<int>{Qt::Key_Up} << int(Qt::Key_Return) << "setAudio"
                                       << QVariant(QVariantMap{{"group", i64(2)}}) << Menu::Nenhum << 2 << 11 << 1.0
                                       << "original";
        // From the last row, 3, Down goes round to "Desligada". Off has no group of its own and is
        // sent as -1, which is also what legendaSelecionada then gives.
        QTest::newRow("legendas desligadas") << Menu::Legendas << QList<int>{Qt::Key_Down} << int(Qt::Key_Select)
                                             << "setSubtitle" << QVariant(QVariantMap{{"group", i64(-1)}}) << Menu::Nenhum << 1
                                             << -1 << 1.0 << "original";
        // Two Ups go from row 3 to row 1, the forced Brazilian track, group 12.
        QTest::newRow("legenda forçada") << Menu::Legendas << QList<int>{Qt::Key_Up, Qt::Key_Up} << int(Qt::Key_Space)
                                         << "setSubtitle" << QVariant(QVariantMap{{"group", i64(12)}}) << Menu::Nenhum << 1 << 12
                                         << 1.0 << "original";
        // From 1× on row 1, two Downs reach row 3, "1,5×". The label has a decimal comma, but the
        // native call gets the number 1.5.
        QTest::newRow("velocidade 1,5") << Menu::Velocidade << QList<int>{Qt::Key_Down, Qt::Key_Down} << int(Qt::Key_Enter)
                                        << "setSpeed" << QVariant(QVariantMap{{"speed", 1.5}}) << Menu::Mais << 1 << 11
                                        << 1.5 << "original";
        // The fit list opens on "Original", row 0, so Up goes round to "Esticar" on row 2. The
        // native call and the stored setting both use the lower-case "esticar", not the row's
        // text.
        QTest::newRow("esticar") << Menu::Tela << QList<int>{Qt::Key_Up} << int(Qt::Key_Return) << "setResizeMode"
                                 << QVariant(QVariantMap{{"mode", "esticar"}}) << Menu::Mais << 1 << 11 << 1.0
                                 << "esticar";
    }
    void confirmar()
    {
        QFETCH(Menu, menu);
        QFETCH(QList<int>, teclas);
        QFETCH(int, tecla);
        QFETCH(QString, metodo);
        QFETCH(QVariant, argumentos);
        QFETCH(Menu, menuDepois);
        QFETCH(int, audio);
        QFETCH(int, legenda);
        QFETCH(double, velocidade);
        QFETCH(QString, ajuste);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        // Makes the page read the scripted tracks before the menu opens, so the speed and fit rows
        // too can expect audio 1 and subtitle 11 to be known and left alone.
        concluir(estado->atualizarFaixas());
        QVERIFY(abriu(estado, menu));
        // The page may already have made this call while opening, so the test looks for one more
        // and not for a total of one.
        const int antes = quantas(id, metodo);
        for (int t : teclas)
            QVERIFY(teclaNoMenu(estado, t));
        // The keypad's Enter is an OK key like the others.
        QVERIFY(teclaNoMenu(estado, tecla, QEvent::KeyPress,
                            tecla == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier));
        // The call reaches the host through the event loop, so it is waited for. The arguments are
        // read only after that, when there is a call to take them from.
        QTRY_COMPARE(quantas(id, metodo), antes + 1);
        QCOMPARE(*argumentosDe(id, metodo), argumentos);
        QCOMPARE(estado->menus()->menu(), menuDepois);
        QCOMPARE(estado->audioSelecionado(), std::optional<int>(audio));
        QCOMPARE(estado->legendaSelecionada(), legenda);
        QCOMPARE(estado->menus()->velocidade(), velocidade);
        QCOMPARE(estado->ajusteTela(), ajuste);
        // Checked in each row: only the "esticar" one changes the stored fit, the others must
        // leave it on "original".
        QCOMPARE(AppSettings::videoFit(), ajuste);
    }

    // The chosen track's language is kept for the series of an episode and
    // for the title otherwise; for the subtitles "off" or the code, forced
    // ones marked. None: the language is not written.
    void preferenciaGuardada_data()
    {
        // An empty optional means that half of the preference was never written, which is
        // different from an empty string or from "off".
        QTest::addColumn<bool>("episodio");
        QTest::addColumn<Menu>("menu");
        QTest::addColumn<QList<int>>("teclas");
        QTest::addColumn<std::optional<QString>>("audio");
        QTest::addColumn<std::optional<QString>>("sub");
        // Up goes to group 2 and its code "por" is what is kept.
        QTest::newRow("áudio do filme") << false << Menu::Audio << QList<int>{Qt::Key_Up} << std::optional<QString>("por")
                                        << std::optional<QString>();
        // No arrow at all: OK on the track already playing still records its language as the
        // user's choice.
        QTest::newRow("áudio do episódio") << true << Menu::Audio << QList<int>{} << std::optional<QString>("eng")
                                           << std::optional<QString>();
        QTest::newRow("legendas desligadas do episódio") << true << Menu::Legendas << QList<int>{Qt::Key_Down}
                                                         << std::optional<QString>() << std::optional<QString>("off");
        // The track's code is "pt-BR" but it is kept as "por-forced": the code is brought to its
        // three-letter form and the forced mark goes after it.
        QTest::newRow("legenda forçada") << true << Menu::Legendas << QList<int>{Qt::Key_Up, Qt::Key_Up}
                                         << std::optional<QString>() << std::optional<QString>("por-forced");
        // One Up from "Inglês #2" is the first English track, group 10. The stored text is just
        // "eng", which does not tell the two English tracks apart.
        QTest::newRow("legenda inglesa") << false << Menu::Legendas << QList<int>{Qt::Key_Up} << std::optional<QString>()
                                         << std::optional<QString>("eng");
    }
    void preferenciaGuardada()
    {
        QFETCH(bool, episodio);
        QFETCH(Menu, menu);
        QFETCH(QList<int>, teclas);
        QFETCH(std::optional<QString>, audio);
        QFETCH(std::optional<QString>, sub);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(episodio ? episodioDaSerie() : tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        QVERIFY(abriu(estado, menu));
        for (int t : teclas)
            QVERIFY(teclaNoMenu(estado, t));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        // Reads the store afresh at each call, so the wait below sees the preference as soon as it
        // is written.
        const auto guardada = [&] {
            return episodio ? LangPrefs::forSeries(QStringLiteral("serie-menus")) : LangPrefs::forItem(m_id);
        };
        // The write follows the native call's answer, as trocaDeFaixaQueFalha shows, so it is not
        // there yet when the key returns.
        QTRY_VERIFY(guardada().has_value());
        // Both halves are compared: choosing audio must not write a subtitle preference, nor the
        // other way round.
        QCOMPARE(guardada()->audio, audio);
        QCOMPARE(guardada()->sub, sub);
        // An episode's choice is the series', not the episode's own.
        if (episodio)
            QVERIFY(!LangPrefs::forItem(m_id));
    }

    // The choice shows and the menu closes before the native player answers;
    // a call that fails leaves the preference as it was.
    void trocaDeFaixaQueFalha()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        // Scripted before the key is pressed, so the only setAudio this test provokes is the one
        // that fails.
        m_anfitriao->falhar(id, QStringLiteral("setAudio"), PlatformError(QStringLiteral("erro"), QStringLiteral("não deu")));
        QVERIFY(abriu(estado, Menu::Audio));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Up));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        // Compared without waiting: the events have not run since OK, so the host's answer cannot
        // be what closed the menu or moved the selection.
        QCOMPARE(estado->menus()->menu(), Menu::Nenhum);
        QCOMPARE(estado->audioSelecionado(), std::optional<int>(2));
        // The report marks that the failure has been dealt with; checking the preference before it
        // would pass merely because the answer had not come yet.
        QTRY_COMPARE(m_errosRelatados.size(), 1);
        QVERIFY(!LangPrefs::forItem(m_id));
    }

    // In the more-options menu OK on "Velocidade" opens the speeds on the
    // current one; a choice comes back to "Velocidade" with its new value.
    // Back from the fit list comes back to "Ajuste da tela"; Back again
    // closes, and the more-options button has the focus again.
    void submenus()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        // The state's parent is the page's item. The button made under it is in the page's window,
        // and is destroyed with the page.
        auto* pagina = qobject_cast<QQuickItem*>(estado->parent());
        auto* botaoMais = new QQuickItem(pagina);
        botaoMais->setObjectName(QStringLiteral("botaoMaisDeTeste"));

        QVERIFY(abriu(estado, Menu::Mais, botaoMais));
        // The more options open on row 0, "Velocidade", so OK needs no arrow first.
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        QCOMPARE(estado->menus()->menu(), Menu::Velocidade);
        QCOMPARE(estado->menus()->cursorMenu(), 1);
        // From 1× on row 1 to "1,5×" on row 3.
        QVERIFY(teclaNoMenu(estado, Qt::Key_Down));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Down));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        QCOMPARE(estado->menus()->menu(), Menu::Mais);
        QCOMPARE(estado->menus()->cursorMenu(), 0);
        QCOMPARE(textoDoMenu(estado->menus()->opcoesMenuQml()).first(), QStringLiteral("Velocidade = 1,5×"));

        QVERIFY(teclaNoMenu(estado, Qt::Key_Down));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        QCOMPARE(estado->menus()->menu(), Menu::Tela);
        QCOMPARE(estado->menus()->cursorMenu(), 0);
        // Called directly because teclaMenu leaves Back to the screen; the test stands in for the
        // screen here.
        estado->menus()->voltarMenu();
        QCOMPARE(estado->menus()->menu(), Menu::Mais);
        QCOMPARE(estado->menus()->cursorMenu(), 1);
        // Going from a submenu to its parent is not a closing: the button must wait for the focus
        // until the last menu is gone.
        QVERIFY(!botaoMais->hasActiveFocus());
        estado->menus()->voltarMenu();
        QCOMPARE(estado->menus()->menu(), Menu::Nenhum);
        QVERIFY(botaoMais->hasActiveFocus());
    }

    // The focus goes back to the control that opened the menu only while
    // that control is still shown in the window.
    void focoAoFechar_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::newRow("mostrado") << "mostrado";
        QTest::newRow("escondido") << "escondido";
        QTest::newRow("fora da janela") << "fora";
        QTest::newRow("destruído") << "destruido";
    }
    void focoAoFechar()
    {
        // Opens the menu from a button, puts the button in the row's condition while the menu is
        // up, then closes. The button is held by a QPointer since one of the rows destroys it.
        QFETCH(QString, controle);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), QVariant(), id);
        QVERIFY(estado);
        auto* pagina = qobject_cast<QQuickItem*>(estado->parent());
        QPointer<QQuickItem> botao = new QQuickItem(pagina);
        QVERIFY(abriu(estado, Menu::Mais, botao));
        // Three ways of losing the button: still in the window but hidden; alive but without a
        // visual parent, hence in no window; and deleted, where a menu that kept a plain pointer
        // would touch freed memory. "mostrado" matches none and leaves it alone.
        if (controle == QLatin1String("escondido"))
            botao->setVisible(false);
        else if (controle == QLatin1String("fora"))
            botao->setParentItem(nullptr);
        else if (controle == QLatin1String("destruido"))
            delete botao.data();
        estado->menus()->voltarMenu();
        QCOMPARE(estado->menus()->menu(), Menu::Nenhum);
        // A destroyed button makes the left side false through the null QPointer, so all four rows
        // share one comparison.
        QCOMPARE(botao && botao->hasActiveFocus(), controle == QLatin1String("mostrado"));
        // Otherwise the video has it.
        if (controle != QLatin1String("mostrado"))
            QTRY_VERIFY(achar(estado, "focoTela")->hasActiveFocus());
        if (controle == QLatin1String("fora"))
            delete botao.data();
    }

    // The same through the remote's keys in the window: OK on "Velocidade",
    // a speed, "Ajuste da tela", then Back twice; the page stays open.
    void submenusPeloControle()
    {
        // Lets Escape act as Back in the navigator, so the Escape keys sent below take the same
        // way as the remote's Back.
        m_palco->navegador->definirVoltarComEsc(true);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        QQuickWindow* janela = m_palco->janela.get();
        // Active focus exists only in an active window; without this the keys would not reach the
        // focused item and activeFocusItem could not be trusted at the end.
        janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        // A stand-in for the more-options button, inside the screen's node as the control row is.
        auto* mais = new QQuickItem(achar(estado, "focoTela"));
        mais->setObjectName(QStringLiteral("mais"));
        // The button has the focus before the menu opens, as it would when pressed with the
        // remote. The keys then enter at the window and must find the menu's handler by way of the
        // focused item's ancestors.
        mais->forceActiveFocus();
        QVERIFY(abriu(estado, Menu::Mais, mais));

        teclaRemota(*janela, Qt::Key_Return);
        QCOMPARE(estado->menus()->menu(), Menu::Velocidade);
        QCOMPARE(estado->menus()->cursorMenu(), 1);
        teclaRemota(*janela, Qt::Key_Down);
        teclaRemota(*janela, Qt::Key_Down);
        teclaRemota(*janela, Qt::Key_Return);
        QCOMPARE(estado->menus()->menu(), Menu::Mais);
        QCOMPARE(estado->menus()->cursorMenu(), 0);
        QCOMPARE(textoDoMenu(estado->menus()->opcoesMenuQml()).first(), QStringLiteral("Velocidade = 1,5×"));
        // The menu has already gone back by now, but the native call may still be on its way.
        QTRY_VERIFY(argumentosDe(id, QStringLiteral("setSpeed")).has_value());
        QCOMPARE(*argumentosDe(id, QStringLiteral("setSpeed")), QVariant(QVariantMap{{"speed", 1.5}}));

        teclaRemota(*janela, Qt::Key_Down);
        teclaRemota(*janela, Qt::Key_Return);
        QCOMPARE(estado->menus()->menu(), Menu::Tela);
        teclaRemota(*janela, Qt::Key_Escape);
        QCOMPARE(estado->menus()->menu(), Menu::Mais);
        QCOMPARE(estado->menus()->cursorMenu(), 1);
        teclaRemota(*janela, Qt::Key_Escape);
        QCOMPARE(estado->menus()->menu(), Menu::Nenhum);
        // Both Escapes were used up by the menus: one for the fit list, one for the more options,
        // after which the focus is on the button that opened them.
        QTRY_COMPARE(janela->activeFocusItem(), mais);
        QVERIFY(estado->overlayVisivel());
        // The player is the second page on the stack. Had an Escape gone past the menu to the
        // navigator, the depth would have dropped.
        QCOMPARE(m_palco->navegador->profundidade(), 2);
    }

    // OK on another episode opens a player of that episode above this one,
    // as a switch the user asked for.
    void outroEpisodio()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), QVariant(), id);
        QVERIFY(estado);
        encherEpisodios(estado);
        QVERIFY(abriu(estado, Menu::Episodios));
        // From the playing episode on index 1 to index 2, which encherEpisodios gave the id
        // "ep-3".
        QVERIFY(teclaNoMenu(estado, Qt::Key_Right));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        // The new player goes on top of the two pages already there; the current one is not
        // replaced.
        QTRY_COMPARE(m_palco->navegador->profundidade(), 3);
        // Pages are counted from 0, so the third one is at 2.
        auto* novo = estadoDaTela<TvPlayerScreenState>(m_palco->navegador->pagina(2));
        QVERIFY(novo);
        QCOMPARE(novo->argumentos().item.id, QStringLiteral("ep-3"));
        QCOMPARE(novo->argumentos().seguidos, 0);
    }

    // Without tracks listed the audio menu has no rows and OK closes it; the
    // subtitles still offer "Desligada". A list that cannot be read still
    // opens the menu, and the failure is reported.
    void menusSemFaixas()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), QVariant(), id);
        QVERIFY(estado);
        QVERIFY(abriu(estado, Menu::Audio));
        // One read when the page opened and one more now: lists that came back empty are asked for
        // again when a menu needs them.
        QCOMPARE(quantas(id, QStringLiteral("tracks")), 2);
        QCOMPARE(estado->menus()->opcoesMenuQml(), QVariantList{});
        // With no rows there is nothing to go round, yet the arrow is still handled and so kept
        // from the video.
        QVERIFY(teclaNoMenu(estado, Qt::Key_Down));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        QCOMPARE(estado->menus()->menu(), Menu::Nenhum);

        QVERIFY(abriu(estado, Menu::Legendas));
        // Nothing is selected, so "off" is the current choice and carries the tick.
        QCOMPARE(textoDoMenu(estado->menus()->opcoesMenuQml()), QStringList{"Desligada ✓"});
        estado->menus()->fecharMenu();

        // The lists are still empty, so this opening reads again and meets the failure. The menu
        // shows the same single row as with an empty answer.
        m_anfitriao->falhar(id, QStringLiteral("tracks"), PlatformError(QStringLiteral("erro"), QStringLiteral("sem lista")));
        QVERIFY(abriu(estado, Menu::Legendas));
        QCOMPARE(textoDoMenu(estado->menus()->opcoesMenuQml()), QStringList{"Desligada ✓"});
        // Exactly one report: the earlier openings with empty lists are not errors.
        QTRY_COMPARE(m_errosRelatados.size(), 1);
    }

    // Lists already read are not asked for again when a menu opens.
    void faixasLidasUmaVez()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        QVERIFY(abriu(estado, Menu::Audio));
        estado->menus()->fecharMenu();
        QVERIFY(abriu(estado, Menu::Legendas));
        // The page's own empty read and the audio menu's. One answer brings both audio and
        // subtitles, so the subtitles menu adds no third.
        QCOMPARE(quantas(id, QStringLiteral("tracks")), 2);
    }

    // The episodes menu opens on the playing episode; OK on it only closes.
    // With no episodes OK closes too.
    void episodios()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), QVariant(), id);
        QVERIFY(estado);
        // The episodes are not filled in yet: the cursor is 0 and Right must not move it past a
        // list of no cards.
        QVERIFY(abriu(estado, Menu::Episodios));
        QCOMPARE(estado->menus()->cursorMenu(), 0);
        QVERIFY(teclaNoMenu(estado, Qt::Key_Right));
        QCOMPARE(estado->menus()->cursorMenu(), 0);
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        QCOMPARE(estado->menus()->menu(), Menu::Nenhum);

        encherEpisodios(estado);
        QVERIFY(abriu(estado, Menu::Episodios));
        // Once filled, the playing item is found at index 1 and not at the cursor left by the
        // earlier opening.
        QCOMPARE(estado->menus()->cursorMenu(), 1);
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        QCOMPARE(estado->menus()->menu(), Menu::Nenhum);
    }

    // The strip puts the highlighted card (150 wide, 11 apart) in its middle,
    // within its ends.
    void rolagemDosEpisodios_data()
    {
        // direitas is a signed count of presses from the playing card, index 1; contentX is where
        // the strip must end up. A card takes 150 + 11 = 161.
        QTest::addColumn<int>("direitas");
        QTest::addColumn<qreal>("contentX");
        // Index 1 + 4 = 5. The card starts at 805 and its middle is at 880; less half the 300 of
        // view that is 730, the same as 805 - 75.
        QTest::newRow("quinto cartão ao centro") << 4 << qreal(5 * 161 - 75);
        // Index 0 would give 0 - 75, before the beginning, so it is held at 0.
        QTest::newRow("primeiro: no começo") << -1 << qreal(0);
        // The cursor stops at 19 long before the 30th press. Centring it would give 19 * 161 - 75
        // = 2984, past the furthest scroll, 3220 - 300 = 2920, so it is held there.
        QTest::newRow("último: no fim") << 30 << qreal(20 * 161 - 300);
    }
    void rolagemDosEpisodios()
    {
        QFETCH(int, direitas);
        QFETCH(qreal, contentX);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), QVariant(), id);
        QVERIFY(estado);
        auto* pagina = qobject_cast<QQuickItem*>(estado->parent());
        // A real Flickable stands in for the strip. It starts scrolled to 400, which none of the
        // rows expects, so even the row ending at 0 proves that the menu moved it.
        QQmlComponent componente(qmlEngine(pagina));
        componente.setData("import QtQuick\nFlickable { width: 300; height: 100; contentWidth: 20 * 161; "
                           "contentX: 400; flickableDirection: Flickable.HorizontalFlick }",
                           QUrl());
        auto* faixa = qobject_cast<QQuickItem*>(componente.create());
        QVERIFY2(faixa, qPrintable(componente.errorString()));
        // The visual parent puts the strip in the scene; the QObject parent gives it an owner,
        // since what create() returns belongs to the caller. Setting one does not set the other.
        faixa->setParentItem(pagina);
        faixa->setParent(pagina);
        // Handed over before the menu opens, so that the opening and each key have a strip to
        // scroll.
        estado->menus()->definirRolagemEpisodios(faixa);
        encherEpisodios(estado, 20);
        QVERIFY(abriu(estado, Menu::Episodios));
        for (int i = 0; i < std::abs(direitas); ++i)
            QVERIFY(teclaNoMenu(estado, direitas > 0 ? Qt::Key_Right : Qt::Key_Left));
        // Waited for because the scroll need not have arrived when the last key returns.
        QTRY_COMPARE(faixa->property("contentX").toReal(), contentX);
    }

    // The pill says the chosen track's name; "Stereo" only while the audio
    // menu is open; a chosen group no longer listed reads "—".
    void rotuloDoAudio()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), faixasDoFilme(), id);
        QVERIFY(estado);
        // The host would now list the film's tracks, but the page has only its first, empty read,
        // so there is no name to show.
        QCOMPARE(estado->menus()->rotuloAudio(), QStringLiteral("Áudio"));
        // Started before the refresh: the view learns of a new label through mudou, and the new
        // text alone would not prove it was told.
        QSignalSpy mudancas(estado->menus(), &MenusTvPlayer::mudou);
        concluir(estado->atualizarFaixas());
        QCOMPARE(estado->menus()->rotuloAudio(), QStringLiteral("Áudio: Inglês • 5.1"));
        QVERIFY(mudancas.count() > 0);

        QVERIFY(abriu(estado, Menu::Audio));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Up));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        // The menu is closed, so "Stereo" is dropped; "5.1" was shown above with the menu closed
        // too, so only the plain layout is hidden.
        QCOMPARE(estado->menus()->rotuloAudio(), QStringLiteral("Áudio: Português"));
        QVERIFY(abriu(estado, Menu::Audio));
        QCOMPARE(estado->menus()->rotuloAudio(), QStringLiteral("Áudio: Português • Stereo"));
        estado->menus()->fecharMenu();

        // Neither new track is group 2, the one chosen above, and neither is marked as playing.
        // The choice is kept and has no name, which is what the dash stands for.
        m_anfitriao->responder(id, QStringLiteral("tracks"),
                               QVariantMap{{"audio", QVariantList{trilhaMenu(7, "jpn"), trilhaMenu(8, "kor")}}});
        concluir(estado->atualizarFaixas());
        QCOMPARE(estado->menus()->rotuloAudio(), QStringLiteral("Áudio: —"));
    }

    // The statistics rows from the native player's video details and the
    // last reading.
    void linhasDasStats_data()
    {
        QTest::addColumn<QVariant>("info");
        QTest::addColumn<QVariantMap>("lida");
        QTest::addColumn<QStringList>("linhas");
        // The first two rows are the same whatever the native player says, so they are written
        // once for the whole table.
        const QString reproducao = QStringLiteral("Reprodução: Direct Play nativo (ExoPlayer)");
        const QString motor = QStringLiteral("Motor: ExoPlayer (nativo, hardware direto)");
        // The frame rate is shown with three decimals and a point, unlike the speeds' comma.
        QTest::newRow("completas")
            << QVariant(QVariantMap{{"codec", "hevc"}, {"width", i64(3840)}, {"height", i64(2160)}, {"fps", 23.976}})
            << leitura(1000, true)
            << QStringList{reproducao, motor, "Vídeo: hevc", "Resolução: 3840×2160", "FPS: 23.976",
                           "Estado: reproduzindo"};
        // Without video details each part has its own placeholder: "?" for the codec and for each
        // side, "—" for the frame rate. The reading is both not playing and buffering, and
        // buffering wins over "pausado".
        QTest::newRow("nada carregado") << QVariant() << leitura(200, false, true)
                                        << QStringList{reproducao, motor, "Vídeo: ?", "Resolução: ?×?", "FPS: —",
                                                       "Estado: carregando buffer…"};
        // Each side of the resolution falls back alone: the width stays while the null height
        // becomes "?". A frame rate sent as an integer gets the decimals as well, 25 reading
        // "25.000".
        QTest::newRow("fps inteiro, sem altura")
            << QVariant(QVariantMap{{"codec", "h264"}, {"width", i64(1920)}, {"height", QVariant()}, {"fps", i64(25)}})
            << leitura(1000, false)
            << QStringList{reproducao, motor, "Vídeo: h264", "Resolução: 1920×?", "FPS: 25.000", "Estado: pausado"};
        // Zero is treated as unknown and not printed as "0.000". Buffering wins over playing here,
        // as it did over pause above.
        QTest::newRow("fps zero") << QVariant(QVariantMap{{"codec", "av1"}, {"fps", 0.0}}) << leitura(1000, true, true)
                                  << QStringList{reproducao, motor, "Vídeo: av1", "Resolução: ?×?", "FPS: —",
                                                 "Estado: carregando buffer…"};
    }
    void linhasDasStats()
    {
        QFETCH(QVariant, info);
        QFETCH(QVariantMap, lida);
        QFETCH(QStringList, linhas);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), QVariant(), id);
        QVERIFY(estado);
        // The reading has to be in place before the panel is turned on, because the "Estado" row
        // is made from it.
        ler(estado, id, lida);
        if (info.isValid())
            m_anfitriao->responder(id, QStringLiteral("videoInfo"), info);
        estado->menus()->toggleStats();
        // The rows are complete only after the host's videoInfo answer, so the whole list is tried
        // until it matches.
        QTRY_COMPARE(textoDasStats(estado->menus()->statsQml()), linhas);
    }

    // From the statistics row: shown at once and read every second while on;
    // the row's value follows; off stops the reads, and so does the page's end.
    void statsLigadasEDesligadas()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirCom(tela(), QVariant(), id);
        QVERIFY(estado);
        m_anfitriao->responder(id, QStringLiteral("videoInfo"), QVariantMap{{"codec", "vp9"}});
        QSignalSpy mudancas(estado->menus(), &MenusTvPlayer::statsMudaram);
        QVERIFY(abriu(estado, Menu::Mais));
        // The more options open on row 0, and Up goes round to the third and last row,
        // "Estatísticas".
        QVERIFY(teclaNoMenu(estado, Qt::Key_Up));
        QVERIFY(teclaNoMenu(estado, Qt::Key_Return));
        QCOMPARE(estado->menus()->menu(), Menu::Nenhum);
        QVERIFY(estado->menus()->mostrarStats());
        // The clock has not been moved, so this first read comes from turning the panel on and not
        // from the timer.
        QTRY_COMPARE(quantas(id, QStringLiteral("videoInfo")), 1);
        QTRY_COMPARE(estado->menus()->stats().size(), 6);
        // One signal is not enough: the panel has to appear and its rows have to be announced when
        // they come.
        QVERIFY(mudancas.count() >= 2);

        // The clock is the test's own, so a second passes only here. Each step waits for its read
        // before the next one, which keeps a read still in progress from hiding a tick.
        m_relogio->avancar(MenusTvPlayer::intervaloStats);
        QTRY_COMPARE(quantas(id, QStringLiteral("videoInfo")), 2);
        m_relogio->avancar(MenusTvPlayer::intervaloStats);
        QTRY_COMPARE(quantas(id, QStringLiteral("videoInfo")), 3);
        QVERIFY(abriu(estado, Menu::Mais));
        QCOMPARE(textoDoMenu(estado->menus()->opcoesMenuQml()).last(), QStringLiteral("Estatísticas = Ligadas"));
        estado->menus()->fecharMenu();

        estado->menus()->toggleStats();
        QVERIFY(!estado->menus()->mostrarStats());
        // Three whole intervals would bring three more reads if the timer were still going; the
        // count has to stay at 3 for a while, not just at the first look.
        m_relogio->avancar(3 * MenusTvPlayer::intervaloStats);
        TELVIO_CONTINUA_IGUAL(quantas(id, QStringLiteral("videoInfo")), 3);

        // Turned on again so that the page closes with the timer running, the case in which a
        // forgotten timer would go on reading.
        estado->menus()->toggleStats();
        QTRY_COMPARE(quantas(id, QStringLiteral("videoInfo")), 4);
        estado->navegacao()->fechar();
        // After this the state may be gone, so what follows asks only the host, by id.
        QVERIFY(fechado(estado));
        m_relogio->avancar(3 * MenusTvPlayer::intervaloStats);
        TELVIO_CONTINUA_IGUAL(quantas(id, QStringLiteral("videoInfo")), 4);
    }
};

// The tests need a GUI application for their windows, items and key events. The moc include after
// it is there because a class with Q_OBJECT is defined in a .cpp.
TELVIO_TESTE(QGuiApplication, TstTvPlayerMenus)
#include "tst_tvplayermenus.moc"
