/*
 * Drives the remote-control dialogs through a real window: a test opens one, sends keys or clicks,
 * then waits on the returned task for an answer or for none. The usual order is open, wait until
 * `aberto` says the input is live, act, and hand the task to `testes::concluir`. The helpers read
 * whatever page is on top of the stack in `m_palco`, which `init` builds and `cleanup` drops. The
 * language tests swap storage for an `Armazem` that records loads and saves. `galeria` throws the
 * shared stage away and builds its own window to capture three dialogs side by side.
 */
#include "support/ProgramaDeTestes.h"
#include "support/Capturas.h"
#include "support/ItemPorNome.h"
#include "support/Palco.h"
#include "app/dialogos/MostrarDialogoTv.h"
#include "app/dialogos/Opcao.h"
#include "app/dialogos/PainelTv.h"
#include "core/Globais.h"
#include "features/catalog/DialogoIdioma.h"
#include "support/Concluir.h"
#include "support/RedefinirProcesso.h"
#include "support/TeclaRemota.h"

#include <QRegularExpression>
#include <QTest>

using namespace telvio;

namespace {

// Texts of the dialog views the tests open.
const QByteArray dialogoDuasEscolhas = R"(
import QtQuick
import Telvio
import Telvio.Catalog
DialogoTv {
    id: d
    titulo: "Remover perfil?"
    descricao: "O perfil e o que ele assistiu somem deste aparelho."
    botoes: [
        BotaoDialogoTv { objectName: "cancelar"; text: "Cancelar"; onClicked: d.painel.responder("cancelar") },
        BotaoDialogoTv { objectName: "remover"; text: "Remover"; primario: true; focus: true; onClicked: d.painel.responder("remover") }
    ]
}
)";

// Neither button asks for the focus here, so it starts in the text field through the nested
// `focus: true` chain. "cancelar" comes first in the row, and it is where Down from the field
// lands.
const QByteArray dialogoComCampo = R"(
import QtQuick
import Telvio
import Telvio.Catalog
DialogoTv {
    id: d
    titulo: "Nome do perfil"
    CampoTv {
        objectName: "campoTv"
        focus: true
        width: parent.width
        CampoTexto { objectName: "campo"; width: parent.width; focus: true; text: "Ana" }
    }
    botoes: [
        BotaoDialogoTv { objectName: "cancelar"; text: "Cancelar"; onClicked: d.painel.responder("cancelar") },
        BotaoDialogoTv { objectName: "salvar"; text: "Salvar"; primario: true; onClicked: d.painel.responder("salvar") }
    ]
}
)";

// Answers with `valor` when Return is pressed. The default of 0 differs from the 42 the test
// passes, so an answer of 42 proves that the content's properties reached it.
const QByteArray conteudoQueResponde = R"(
import QtQuick
import Telvio
import Telvio.Catalog
Rectangle {
    property Item painel
    property int valor: 0
    implicitHeight: 120
    color: "#203040"
    focus: true
    Keys.onReturnPressed: painel.responder(valor)
}
)";

// Keys "a", "b" and "c" are what the picker answers with. "b" alone has " — " in its text, so it
// is the one row expected to show a grey label.
QList<Opcao> tresOpcoes()
{
    return {{QStringLiteral("a"), QStringLiteral("play_arrow"), QStringLiteral("Assistir")},
            {QStringLiteral("b"), QStringLiteral("playlist_add"), QStringLiteral("Minha lista — adicionar")},
            {QStringLiteral("c"), QStringLiteral("info"), QStringLiteral("Informações")}};
}

// What the language editor asked of its storage, in order.
struct Armazem {
    // What the next load hands out; empty means no preference. A save overwrites it, so an editor
    // that loads again would see its own last choice.
    std::optional<LangPref> guardada;
    // Goes up when the load body runs, not when `carregar` is called to make the function.
    int leituras = 0;
    // Saves in order, including repeated values. An empty entry is a save of "no preference",
    // which differs from a `LangPref` whose two halves are both empty.
    QList<std::optional<LangPref>> gravadas;

    // The function returned keeps a pointer to this object, so the `Armazem` must outlive the
    // dialog task using it. The tests declare it before the task, and locals are destroyed in
    // reverse order.
    CarregarIdioma carregar()
    {
        return [this]() -> QCoro::Task<std::optional<LangPref>> {
            ++leituras;
            co_return guardada;
        };
    }
    // Like `carregar`, bound to this object by pointer. Nothing in the body suspends, so the
    // record and the stored value change together, with no point in between where a test could see
    // one without the other.
    SalvarIdioma salvar()
    {
        return [this](std::optional<LangPref> p) -> QCoro::Task<void> {
            gravadas.append(p);
            guardada = p;
            co_return;
        };
    }
};

// `std::nullopt` for a half means that half follows the default: `pref("eng", nullopt)` is English
// audio with the subtitle left alone.
LangPref pref(std::optional<QString> audio, std::optional<QString> sub)
{
    return LangPref{std::move(audio), std::move(sub)};
}

// Leaves out both description and buttons, to check that their places in the dialog are hidden and
// not just empty.
const QByteArray dialogoSoTitulo = R"(
import QtQuick
import Telvio
import Telvio.Catalog
DialogoTv { titulo: "Baixando atualização" }
)";

// The buttons have no click handler, so this dialog can be ended just by dismissing it. The
// description is missing on purpose: the test passes a long one in as a property.
const QByteArray dialogoComIconeELongo = R"(
import QtQuick
import Telvio
import Telvio.Catalog
DialogoTv {
    titulo: "Aviso"
    botoes: [
        BotaoDialogoTv { objectName: "comIcone"; text: "Entrar"; icone: "login"; focus: true },
        BotaoDialogoTv { objectName: "longo"; text: "Um rótulo bem mais comprido que a largura" }
    ]
}
)";

// Three stacks of 640 pixels fill the 1920 width. Their first pages are not opaque, so the painted
// background shows behind the dialogs. The aliases on the root are how the C++ side reaches the
// stacks, by property name.
const QByteArray cenaGaleriaDialogos = R"(
import QtQuick
import Telvio
import Telvio.Catalog
Item {
    width: 1920; height: 1080
    property alias pilhaA: a
    property alias pilhaB: b
    property alias pilhaC: c
    Row { Repeater {
        model: 3
        Rectangle {
            width: 640; height: 1080
            gradient: Gradient {
                GradientStop { position: 0; color: ["#3a2a18", "#182838", "#2a1830"][index] }
                GradientStop { position: 1; color: "#07070C" }
            }
            Column {
                x: 48; y: 64; spacing: 18
                TextoSimples { text: ["Duna: Parte Dois", "Perfis", "Lupin"][index]; font.pixelSize: 44; font.weight: Font.ExtraBold; color: "#F2F2F5" }
                TextoSimples { text: ["2024 · 2h46 · Ficção científica", "Quem está assistindo?", "Série · 3 temporadas"][index]; font.pixelSize: 18; color: "#8A8A99" }
                Row {
                    spacing: 14
                    Repeater { model: 4; Rectangle { width: 120; height: 180; radius: 10; color: Qt.rgba(1, 1, 1, 0.08 + 0.04 * index) } }
                }
            }
        }
    } }
    Navegador { id: a; x: 0; width: 640; height: 1080; voltarComEsc: Globais.ehTv; paginaInicial: Component { Pagina { opaca: false } } }
    Navegador { id: b; x: 640; width: 640; height: 1080; paginaInicial: Component { Pagina { opaca: false } } }
    Navegador { id: c; x: 1280; width: 640; height: 1080; paginaInicial: Component { Pagina { opaca: false } } }
}
)";

} // namespace

// Each test function, and each data row of one, runs on a fresh `Palco` held in `m_palco`, so no
// open dialog or focus carries over from one to the next.
class TstDialogos : public QObject {
    Q_OBJECT
    std::unique_ptr<testes::Palco> m_palco;

    // Dereferences the stage unchecked, as `janela` does, so neither may be called once `m_palco`
    // is reset.
    Navegador& nav() { return *m_palco->navegador; }
    QQuickWindow& janela() { return *m_palco->janela; }
    // Looked up afresh at each call, because opening or closing a dialog changes the answer. A
    // pointer kept from before such a change refers to the older page.
    QQuickItem* topo() { return nav().topo(); }
    // Searches the top page alone, so an item of the same name in a page underneath is not picked
    // up by mistake.
    QQuickItem* noTopo(const QString& nome) { return testes::itemPorNome(topo(), nome); }
    // The dialog on top has finished coming in: its input is live.
    bool aberto(int profundidade) { return nav().profundidade() == profundidade && topo()->property("progresso").toReal() == 1.0; }

    // Compiles a view against the stage's engine. The test object owns the result, so it stays
    // alive while a dialog still builds from it.
    QQmlComponent* componente(const QByteArray& qml)
    {
        auto* c = new QQmlComponent(&m_palco->engine, this);
        // The bytes are the source; the address is just the base for relative names and the name
        // shown in error messages. No file has to exist there.
        c->setData(qml, QUrl(QStringLiteral("file:///testes/Dialogo.qml")));
        // A broken text is printed and the component still returned, so the QML errors appear in
        // the log ahead of the test's own failure.
        if (c->isError())
            qWarning() << c->errors();
        return c;
    }

    // A TV dialog or side panel around a view of the test's own, built as
    // `mostrarDialogoTv` and `abrirPainelTv` build a registered one.
    static QCoro::Task<std::optional<QVariant>> dialogoTvCom(Navegacao& de, QQmlComponent* vista,
                                                             const QVariantMap& propriedades = {})
    {
        // The view travels as a `QObject*`, the form in which QML can receive it. Its properties
        // go in a nested map of their own, so they cannot clash with the arguments of the dialog
        // around it.
        return de.abrirDialogo(QStringLiteral("dialogoTv"),
                               {{QStringLiteral("componenteConteudo"), QVariant::fromValue<QObject*>(vista)},
                                {QStringLiteral("propriedadesConteudo"), propriedades}});
    }
    // `titulo` belongs to the panel, while `propriedades` goes to the content inside it. Ownership
    // of `vista` stays with the caller.
    static QCoro::Task<std::optional<QVariant>> painelTvCom(Navegacao& de, const QString& titulo, QQmlComponent* vista,
                                                            const QVariantMap& propriedades = {})
    {
        return de.abrirDialogo(QStringLiteral("painelLateralTv"),
                               {{QStringLiteral("titulo"), titulo},
                                {QStringLiteral("componenteConteudo"), QVariant::fromValue<QObject*>(vista)},
                                {QStringLiteral("propriedadesConteudo"), propriedades}});
    }

    // Clicks are given in window coordinates, hence the mapping to the scene. The item must exist
    // and have its final place: one taken during the slide-in would soon be wrong.
    QPoint centro(QQuickItem* item) { return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint(); }

    // A missing item gives "<nenhum>", so a comparison fails with a readable value and does not
    // dereference null.
    static QString textoDe(QQuickItem* item) { return item ? item->property("text").toString() : QStringLiteral("<nenhum>"); }

    // The rows of the picker on top, by key, with their main and grey labels.
    QStringList linhasNoTopo()
    {
        // Reads the model, not the drawn rows, so it also covers rows scrolled out of view. A row
        // becomes for example "audio=Áudio|Inglês"; with no grey label the bar ends the string, as
        // in "limpar=Voltar ao padrão|".
        QStringList linhas;
        const QVariantList dados = topo()->property("linhas").toList();
        for (const QVariant& d : dados) {
            const QVariantMap m = d.toMap();
            linhas << m.value(QStringLiteral("chave")).toString() + QLatin1Char('=') + m.value(QStringLiteral("principal")).toString()
                    + QLatin1Char('|') + m.value(QStringLiteral("secundario")).toString();
        }
        return linhas;
    }
    // The language editor's main list and choice lists sit at the same depth, so the title is what
    // tells a test which of them is on top.
    QString tituloNoTopo() { return topo()->property("titulo").toString(); }
    QString focadaNoTopo()
    {
        // Asks the window which item has the keyboard, so a row that merely looks selected does
        // not count. "linha_" is 6 characters long: "linha_por-forced" gives "por-forced". With
        // the focus elsewhere the result is empty, and a retrying comparison keeps waiting.
        QQuickItem* f = janela().activeFocusItem();
        return f && f->objectName().startsWith(QLatin1String("linha_")) ? f->objectName().mid(6) : QString();
    }
    // The row must exist, since the item found is used unchecked.
    QString iconeDe(const QString& chave) { return noTopo(QStringLiteral("linha_") + chave)->property("icone").toString(); }
    void clicarLinha(const QString& chave, int profundidade = 2)
    {
        // Waits for the slide-in to end before working out the position, as the rows move until
        // then. The default depth of 2 is the base page plus one dialog; a test that pushed a page
        // of its own passes 3.
        QTRY_VERIFY(aberto(profundidade));
        QTest::mouseClick(&janela(), Qt::LeftButton, {}, centro(noTopo(QStringLiteral("linha_") + chave)));
    }

private slots:
    void init()
    {
        // Comes before the stage is built, so the stage starts from reset state and not from what
        // the previous test left.
        testes::redefinirProcesso();
        // The position checks depend on this size: 640 is the horizontal centre, 360 the vertical
        // one, and 1280 minus 18 the right edge of a side panel.
        m_palco = std::make_unique<testes::Palco>(QSize(1280, 720));
        nav().setFocus(true);
        janela().requestActivate();
        // Without an active window no item has active focus, and the key and focus checks in the
        // tests would fail for that reason alone.
        QVERIFY(QTest::qWaitForWindowActive(&janela()));
        // The base page must be in the stack first: the tests count from it, with 1 as no dialog
        // and 2 as one dialog open.
        QTRY_COMPARE(nav().profundidade(), 1);
    }
    // Qt Test runs this after a failed test too, so a dialog left open goes away with its stage.
    // After `galeria` the pointer is already empty, and resetting it again does nothing.
    void cleanup() { m_palco.reset(); }

    void rotuloDividido_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QString>("secundario");
        QTest::newRow("sem separador") << "Assistir" << "Assistir" << "";
        QTest::newRow("um") << "Áudio — Inglês" << "Áudio" << "Inglês";
        // The first separator alone splits the text; a later one stays in the second half, so this
        // gives "Versão" and "4K — HDR".
        QTest::newRow("dois") << "Versão — 4K — HDR" << "Versão" << "4K — HDR";
        // The spaces are part of the separator. A bare dash leaves the text whole, with an empty
        // second half.
        QTest::newRow("travessão sem espaços") << "A—B" << "A—B" << "";
    }
    void rotuloDividido()
    {
        QFETCH(QString, texto);
        QFETCH(QString, principal);
        QFETCH(QString, secundario);
        const RotuloOpcao r = dividirRotulo(texto);
        QCOMPARE(r.principal, principal);
        QCOMPARE(r.secundario, secundario);
    }

    void focoInicial_data()
    {
        QTest::addColumn<QVariant>("foco");
        QTest::addColumn<QString>("focada");
        QTest::newRow("chave da lista") << QVariant(QStringLiteral("c")) << "c";
        // A key that matches no row is treated like no key at all: the focus falls back to the
        // first row.
        QTest::newRow("chave fora da lista") << QVariant(QStringLiteral("z")) << "a";
        QTest::newRow("sem foco") << QVariant() << "a";
    }
    void focoInicial()
    {
        QFETCH(QVariant, foco);
        QFETCH(QString, focada);
        // An invalid variant stands for "no key given", because a data column has one type for all
        // its rows. An empty string would not do, being a key that matches nothing.
        const auto f = foco.isValid() ? std::optional<QString>(foco.toString()) : std::nullopt;
        auto escolha = escolherOpcao(m_palco->navegacao(), QStringLiteral("Mais ações"), tresOpcoes(), f);
        QTRY_COMPARE(focadaNoTopo(), focada);
        QTest::keyClick(&janela(), Qt::Key_Escape);
        // `concluir` takes the task over and hands back its result. Escape gives an empty one, not
        // the key of the row that had the focus.
        QVERIFY(!testes::concluir(std::move(escolha)));
    }

    void escolhaOuNenhuma_data()
    {
        QTest::addColumn<QString>("como");
        // An invalid variant means the picker must end without an answer.
        QTest::addColumn<QVariant>("esperada");
        QTest::newRow("enter") << "enter" << QVariant(QStringLiteral("a"));
        QTest::newRow("seleção do controle") << "select" << QVariant(QStringLiteral("a"));
        QTest::newRow("baixo e enter") << "baixo" << QVariant(QStringLiteral("b"));
        QTest::newRow("baixo, cima, baixo além do fim") << "vaivem" << QVariant(QStringLiteral("c"));
        QTest::newRow("clique") << "clique" << QVariant(QStringLiteral("c"));
        QTest::newRow("escape") << "escape" << QVariant();
        QTest::newRow("voltar do controle") << "voltar" << QVariant();
        QTest::newRow("backspace na TV") << "backspace" << QVariant();
        // The click goes to x = 100. The panel covers x from 902 to 1262 in the 1280 wide window,
        // so the click lands well outside it.
        QTest::newRow("toque na barreira") << "barreira" << QVariant();
    }
    void escolhaOuNenhuma()
    {
        QFETCH(QString, como);
        QFETCH(QVariant, esperada);
        // Set before the picker opens, and switched on in the "backspace" row alone. The "escape"
        // row therefore shows that Escape dismisses the picker without this setting.
        nav().definirVoltarComEsc(como == QLatin1String("backspace"));
        auto escolha = escolherOpcao(m_palco->navegacao(), QStringLiteral("Mais ações"), tresOpcoes());
        QTRY_VERIFY(aberto(2));
        // The keys below count from row "a", so the focus has to be there before the first of them
        // is sent.
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("a"));
        if (como == QLatin1String("enter"))
            QTest::keyClick(&janela(), Qt::Key_Return);
        else if (como == QLatin1String("select"))
            QTest::keyClick(&janela(), Qt::Key_Select);
        else if (como == QLatin1String("baixo")) {
            // Down goes to "b". The next key is `Key_Enter`, the keypad one, where other rows use
            // `Key_Return`; both must choose.
            QTest::keyClick(&janela(), Qt::Key_Down);
            QTest::keyClick(&janela(), Qt::Key_Enter);
        } else if (como == QLatin1String("vaivem")) {
            // The focus goes b, a, a, b, c, c, c: it stops at both ends. If the list wrapped
            // round, the same keys would give b, a, c, a, b, c, a, and the answer would be "a"
            // instead of "c".
            for (Qt::Key k : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down})
                QTest::keyClick(&janela(), k);
            QTest::keyClick(&janela(), Qt::Key_Return);
        } else if (como == QLatin1String("clique"))
            clicarLinha(QStringLiteral("c"));
        else if (como == QLatin1String("escape"))
            QTest::keyClick(&janela(), Qt::Key_Escape);
        else if (como == QLatin1String("voltar"))
            QTest::keyClick(&janela(), Qt::Key_Back);
        else if (como == QLatin1String("backspace"))
            QTest::keyClick(&janela(), Qt::Key_Backspace);
        else
            QTest::mouseClick(&janela(), Qt::LeftButton, {}, QPoint(100, 360));
        // The panel slides out before the answer arrives, and takes no second choice meanwhile.
        QCOMPARE(nav().profundidade(), 2);
        // In the rows that dismiss, a Return accepted here would answer "a" and break the check
        // for an empty result. In the "clique" row the answer must stay "c".
        QTest::keyClick(&janela(), Qt::Key_Return);
        const std::optional<QString> r = testes::concluir(std::move(escolha));
        // By the time the answer is delivered the panel has left the stack, so code that continues
        // after a choice finds the base page on top.
        QCOMPARE(nav().profundidade(), 1);
        if (esperada.isValid()) {
            // Checked first, because dereferencing an empty optional on the next line would be
            // undefined.
            QVERIFY(r);
            QCOMPARE(*r, esperada.toString());
        } else {
            QVERIFY(!r);
        }
    }

    void painelNaBordaDireitaComRotulosDivididos()
    {
        auto escolha = escolherOpcao(m_palco->navegacao(), QStringLiteral("Mais ações"), tresOpcoes(), QStringLiteral("a"));
        QTRY_VERIFY(aberto(2));
        auto* superficie = noTopo(QStringLiteral("superficiePainel"));
        const QRectF r = superficie->mapRectToScene(QRectF(0, 0, superficie->width(), superficie->height()));
        // The panel is 360 wide and ends 18 pixels short of the window's right edge, at x = 1262.
        // Its middle at y = 360 is half of 720, so it is centred vertically.
        QCOMPARE(r.width(), 360.0);
        QCOMPARE(r.right(), 1280.0 - 18);
        QCOMPARE(r.center().y(), 360.0);

        auto* b = noTopo(QStringLiteral("linha_b"));
        // The row's single text "Minha lista — adicionar" has become two labels, and the separator
        // is in neither.
        QCOMPARE(textoDe(testes::itemPorNome(b, QStringLiteral("rotuloPrincipal"))), QStringLiteral("Minha lista"));
        auto* extra = testes::itemPorNome(b, QStringLiteral("rotuloSecundario"));
        QCOMPARE(textoDe(extra), QStringLiteral("adicionar"));
        QVERIFY(extra->isVisible());
        // "Assistir" has no separator. The grey label still exists in that row, so it can be
        // looked up, but it is hidden.
        QVERIFY(!testes::itemPorNome(noTopo(QStringLiteral("linha_a")), QStringLiteral("rotuloSecundario"))->isVisible());

        // The pointer moved over another row brings the focus with it: one
        // row at a time is light.
        QTest::mouseMove(&janela(), centro(noTopo(QStringLiteral("linha_c"))) - QPoint(20, 0));
        // The pointer first arrives 20 pixels left of the centre and then moves on inside the same
        // row, so the row gets a real movement as well as an entry.
        QTest::mouseMove(&janela(), centro(noTopo(QStringLiteral("linha_c"))));
        QTRY_VERIFY(noTopo(QStringLiteral("linha_c"))->property("destacada").toBool());
        QVERIFY(noTopo(QStringLiteral("linha_c"))->hasActiveFocus());
        // "a" had the focus when the panel opened, so this shows that the highlight left it and
        // was not just added to "c".
        QVERIFY(!noTopo(QStringLiteral("linha_a"))->property("destacada").toBool());
        QVERIFY(!b->property("destacada").toBool());
        // The background is retried until it reaches its final colour. The lit row is dark text on
        // a light ground, while "b" below keeps light text and a grey second label.
        QTRY_COMPARE(testes::itemPorNome(noTopo(QStringLiteral("linha_c")), QStringLiteral("fundoLinha"))
                         ->property("color").value<QColor>(), QColor("#F2F2F5"));
        QCOMPARE(testes::itemPorNome(noTopo(QStringLiteral("linha_c")), QStringLiteral("rotuloPrincipal"))
                     ->property("color").value<QColor>(), QColor("#111118"));
        QCOMPARE(testes::itemPorNome(b, QStringLiteral("rotuloPrincipal"))->property("color").value<QColor>(),
                 QColor("#F2F2F5"));
        QCOMPARE(extra->property("color").value<QColor>(), QColor("#8A8A99"));
        QTest::keyClick(&janela(), Qt::Key_Escape);
        QVERIFY(!testes::concluir(std::move(escolha)));
    }

    void listaLongaRolaDentroDoPainel()
    {
        QList<Opcao> muitas;
        for (int i = 0; i < 40; ++i)
            muitas.append({QString::number(i), QStringLiteral("movie"), QStringLiteral("Versão %1").arg(i)});
        // Starting on key "39" puts the focus on the last of 40 rows, which cannot be seen unless
        // the list scrolls by itself.
        auto escolha = escolherOpcao(m_palco->navegacao(), QStringLiteral("Versões"), muitas, QStringLiteral("39"));
        QTRY_VERIFY(aberto(2));
        auto* superficie = noTopo(QStringLiteral("superficiePainel"));
        // 720 minus 36 leaves 18 pixels free above and below, so the height stops at 684. The
        // lower bound of 600 makes sure that the panel grows towards that limit and does not stay
        // small.
        QVERIFY(superficie->height() <= 720 - 36);
        QVERIFY(superficie->height() > 600);
        // The focused last row is scrolled into the panel.
        auto* lista = noTopo(QStringLiteral("listaOpcoes"));
        auto* ultima = noTopo(QStringLiteral("linha_39"));
        // A content offset above zero means the list has scrolled. The check that follows asks for
        // more: the whole last row must lie inside the visible part, not just its edge.
        QTRY_VERIFY(lista->property("contentY").toReal() > 0);
        const QRectF visivel = lista->mapRectToScene(QRectF(0, 0, lista->width(), lista->height()));
        QVERIFY(visivel.contains(ultima->mapRectToScene(QRectF(0, 0, ultima->width(), ultima->height()))));
        QTest::keyClick(&janela(), Qt::Key_Return);
        // No arrow key was sent, so the answer "39" also confirms that the starting row had the
        // keyboard.
        QCOMPARE(testes::concluir(std::move(escolha)), std::optional<QString>(QStringLiteral("39")));
    }

    void listaVaziaSoSeDispensa()
    {
        auto escolha = escolherOpcao(m_palco->navegacao(), QStringLiteral("Nada aqui"), {});
        QTRY_VERIFY(aberto(2));
        // With no row to act on, neither Return nor Down may end the picker or give an answer. The
        // click on the barrier is what ends it, with an empty result.
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTest::keyClick(&janela(), Qt::Key_Down);
        QCOMPARE(nav().profundidade(), 2);
        QTest::mouseClick(&janela(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(!testes::concluir(std::move(escolha)));
    }

    void painelComConteudoProprio()
    {
        QQmlComponent* c = componente(conteudoQueResponde);
        // The panel's title and the content's `valor` go in by separate routes. The content sends
        // the number back through its `painel` property, which this test never sets itself.
        auto resposta = painelTvCom(m_palco->navegacao(), QStringLiteral("Informações"), c, {{QStringLiteral("valor"), 42}});
        QTRY_VERIFY(aberto(2));
        QTest::keyClick(&janela(), Qt::Key_Return);
        const auto r = testes::concluir(std::move(resposta));
        QVERIFY(r);
        QCOMPARE(r->toInt(), 42);
    }

    void dialogoRegistradoAbrePeloNome_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QVariant>("esperada");   // invalid: none
        // "excluir" is both the name of the case and the `objectName` of the button to click.
        QTest::newRow("responde") << "excluir" << QVariant(true);
        QTest::newRow("dispensa") << "escape" << QVariant();
        // An empty `como` selects the unregistered name, so no dialog opens and there is nothing
        // to click.
        QTest::newRow("nome que não há") << "" << QVariant();
    }
    void dialogoRegistradoAbrePeloNome()
    {
        QFETCH(QString, como);
        QFETCH(QVariant, esperada);
        // For the unknown name the warning is announced before the call, as Qt Test requires. An
        // announced message that never comes fails the test, so the warning is part of what is
        // checked.
        const QString nome = como.isEmpty() ? QStringLiteral("dialogoQueNaoHa") : QStringLiteral("dialogoExcluir");
        if (como.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, "no screen named \"dialogoQueNaoHa\"");
        // Even an unknown name gives back a task. It ends with no answer, so a caller waiting on
        // it is not left hanging.
        auto resposta = m_palco->navegacao().abrirDialogo(nome, {{QStringLiteral("titulo"), QStringLiteral("Excluir \"Lupin\"?")}});
        if (!como.isEmpty()) {
            QTRY_VERIFY(aberto(2));
            // Built with the properties it was given.
            QCOMPARE(textoDe(noTopo(QStringLiteral("tituloExcluir"))), QStringLiteral("Excluir \"Lupin\"?"));
            if (como == QLatin1String("escape"))
                QTest::keyClick(&janela(), Qt::Key_Escape);
            else
                QTest::mouseClick(&janela(), Qt::LeftButton, {}, centro(noTopo(como)));
        }
        const std::optional<QVariant> r = testes::concluir(std::move(resposta));
        // No answer turns into an invalid variant, so a single comparison serves the row that
        // answers and the two that do not.
        QCOMPARE(r.value_or(QVariant()), esperada);
        QCOMPARE(nav().profundidade(), 1);
    }

    void paginaForaDaPilhaNaoAbreDialogo()
    {
        // A page not (or no longer) in a stack: no dialog and nothing to warn of.
        QQmlComponent c(&m_palco->engine);
        // Created straight from a component and given to no stack. The `unique_ptr` is its owner,
        // since it has no parent.
        c.setData("import Telvio\nPagina {}", QUrl());
        std::unique_ptr<QObject> pagina(c.create());
        auto* fora = qobject_cast<Pagina*>(pagina.get());
        QVERIFY(fora);
        // The pattern "." matches any warning with text in it. It applies until the end of this
        // test function.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        // The name is a registered one that opens in `dialogoRegistradoAbrePeloNome`, so the
        // missing dialog is due to the page and not to the name.
        auto resposta = fora->navegacao()->abrirDialogo(QStringLiteral("dialogoExcluir"));
        QVERIFY(!testes::concluir(std::move(resposta)));
        QCOMPARE(nav().profundidade(), 1);
    }

    void dialogoTvMostraAVistaRegistrada()
    {
        // Goes through the public function and a registered view name, where `dialogoTvCom` hands
        // over a component of the test's own. The title given here must reach the view inside, and
        // its `true` must come back out.
        auto resposta = mostrarDialogoTv(m_palco->navegacao(), QStringLiteral("dialogoRemoverPerfil"),
                                         {{QStringLiteral("titulo"), QStringLiteral("Remover \"Ana\"?")}});
        QTRY_VERIFY(aberto(2));
        QCOMPARE(textoDe(noTopo(QStringLiteral("tituloDialogo"))), QStringLiteral("Remover \"Ana\"?"));
        QTest::mouseClick(&janela(), Qt::LeftButton, {}, centro(noTopo(QStringLiteral("remover"))));
        QCOMPARE(testes::concluir(std::move(resposta)), std::optional<QVariant>(true));
    }

    void corDoBotaoDoDialogo_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("focado");
        QTest::addColumn<QColor>("fundo");
        QTest::addColumn<QColor>("rotulo");
        QTest::newRow("primário focado") << "remover" << true << QColor("#F5C542") << QColor("#1A1206");
        QTest::newRow("primário sem foco") << "remover" << false << QColor("#E5A00D") << QColor("#1A1206");
        QTest::newRow("outro focado") << "cancelar" << true << QColor("#F2F2F5") << QColor("#1A1206");
        // White at 10 percent opacity, so this colour is compared with its alpha and not as a
        // solid grey.
        QTest::newRow("outro sem foco") << "cancelar" << false << QColor::fromRgbF(1, 1, 1, 0.10) << QColor("#F2F2F5");
    }
    void corDoBotaoDoDialogo()
    {
        QFETCH(QString, botao);
        QFETCH(bool, focado);
        QFETCH(QColor, fundo);
        QFETCH(QColor, rotulo);
        auto resposta = dialogoTvCom(m_palco->navegacao(), componente(dialogoDuasEscolhas));
        QTRY_VERIFY(aberto(2));
        // The primary one starts with the focus; the arrow keys of a desktop
        // keyboard do not move it, Tab does.
        QTRY_VERIFY(noTopo(QStringLiteral("remover"))->hasActiveFocus());
        // True when "cancelar" has to hold the focus: either it is the button under test and
        // focused, or "remover" is under test and must be without it. Backtab then goes from
        // "remover" to the button before it.
        const bool focarOutro = botao == QLatin1String("cancelar") ? focado : !focado;
        if (focarOutro)
            QTest::keyClick(&janela(), Qt::Key_Backtab);
        auto* b = noTopo(botao);
        QTRY_COMPARE(b->hasActiveFocus(), focado);
        QCOMPARE(testes::itemPorNome(b, QStringLiteral("fundoBotao"))->property("color").value<QColor>(), fundo);
        QCOMPARE(testes::itemPorNome(b, QStringLiteral("rotuloBotao"))->property("color").value<QColor>(), rotulo);
        // Return presses whichever button has the focus, so the answer confirms that the colours
        // were read with the focus where the row wanted it.
        QTest::keyClick(&janela(), Qt::Key_Return);
        const auto r = testes::concluir(std::move(resposta));
        QVERIFY(r);
        QCOMPARE(r->toString(), focarOutro ? QStringLiteral("cancelar") : QStringLiteral("remover"));
    }

    void dialogoRespondeOuDispensa_data()
    {
        QTest::addColumn<QString>("como");
        // An empty text means that the dialog must end without an answer.
        QTest::addColumn<QString>("esperada");
        QTest::newRow("clique") << "clique" << "cancelar";
        QTest::newRow("escape") << "escape" << "";
        QTest::newRow("voltar") << "voltar" << "";
        // The click goes to (20, 700), near the bottom left corner and away from the centred
        // dialog.
        QTest::newRow("toque fora") << "fora" << "";
        // The tap itself must change nothing. The "remover" expected here comes from the Return
        // sent afterwards, which also shows that the tap did not take the focus from that button.
        QTest::newRow("toque no corpo") << "corpo" << "remover";
    }
    void dialogoRespondeOuDispensa()
    {
        QFETCH(QString, como);
        QFETCH(QString, esperada);
        auto resposta = dialogoTvCom(m_palco->navegacao(), componente(dialogoDuasEscolhas));
        QTRY_VERIFY(aberto(2));
        QTRY_VERIFY(noTopo(QStringLiteral("remover"))->hasActiveFocus());
        auto* titulo = noTopo(QStringLiteral("tituloDialogo"));
        // Centred on the page.
        QCOMPARE(titulo->mapToScene(QPointF(titulo->width() / 2, 0)).x(), 640.0);
        if (como == QLatin1String("clique"))
            QTest::mouseClick(&janela(), Qt::LeftButton, {}, centro(noTopo(QStringLiteral("cancelar"))));
        else if (como == QLatin1String("escape"))
            QTest::keyClick(&janela(), Qt::Key_Escape);
        else if (como == QLatin1String("voltar"))
            QTest::keyClick(&janela(), Qt::Key_Back);
        else if (como == QLatin1String("fora"))
            QTest::mouseClick(&janela(), Qt::LeftButton, {}, QPoint(20, 700));
        else {
            // A tap on the dialog's own text is no tap outside.
            QTest::mouseClick(&janela(), Qt::LeftButton, {}, centro(titulo));
            // Still open after the tap. Had the tap dismissed the dialog, the result would come
            // back empty and the comparison at the end would fail as well.
            QCOMPARE(nav().profundidade(), 2);
            QTest::keyClick(&janela(), Qt::Key_Return);
        }
        const auto r = testes::concluir(std::move(resposta));
        // Ties the two together: an answer must exist exactly when the row names one. Without
        // this, a missing answer would skip the text comparison and go unnoticed.
        QCOMPARE(r.has_value(), !esperada.isEmpty());
        if (r)
            QCOMPARE(r->toString(), esperada);
    }

    void dialogoSemExtrasEMensagemLonga()
    {
        auto resposta = dialogoTvCom(m_palco->navegacao(), componente(dialogoSoTitulo));
        QTRY_VERIFY(aberto(2));
        // Both parts exist even when the view sets neither, so they can be looked up; they are
        // just not shown.
        QVERIFY(!noTopo(QStringLiteral("descricaoDialogo"))->isVisible());
        QVERIFY(!noTopo(QStringLiteral("botoesDialogo"))->isVisible());
        QTest::keyClick(&janela(), Qt::Key_Escape);
        // The first dialog is finished before the second opens, so depth 2 below can only mean the
        // second one.
        QVERIFY(!testes::concluir(std::move(resposta)));

        QString longa;
        // Sixty times eight characters makes 480, far more than four lines of the dialog hold, so
        // the text has to be cut.
        for (int i = 0; i < 60; ++i)
            longa += QStringLiteral("palavra ");
        // The description is passed as a property because the view's own text does not set one.
        auto outra = dialogoTvCom(m_palco->navegacao(), componente(dialogoComIconeELongo), {{QStringLiteral("descricao"), longa}});
        QTRY_VERIFY(aberto(2));
        auto* mensagem = noTopo(QStringLiteral("descricaoDialogo"));
        QCOMPARE(mensagem->property("lineCount").toInt(), 4);
        QVERIFY(mensagem->property("truncated").toBool());
        // 150 acts as a minimum width: the short label is given exactly that, while the long one
        // below makes its button wider. Its height of 44 shows that the long label does not make
        // the button taller.
        QCOMPARE(noTopo(QStringLiteral("comIcone"))->width(), 150.0);
        QCOMPARE(textoDe(testes::itemPorNome(noTopo(QStringLiteral("comIcone")), QStringLiteral("rotuloBotao"))),
                 QStringLiteral("Entrar"));
        QVERIFY(noTopo(QStringLiteral("longo"))->width() > 150.0);
        QCOMPARE(noTopo(QStringLiteral("longo"))->height(), 44.0);
        QTest::keyClick(&janela(), Qt::Key_Escape);
        QVERIFY(!testes::concluir(std::move(outra)));
    }

    void campoTvDesceSoComPressaoReal()
    {
        auto resposta = dialogoTvCom(m_palco->navegacao(), componente(dialogoComCampo));
        QTRY_VERIFY(aberto(2));
        auto* campo = noTopo(QStringLiteral("campo"));
        QTRY_VERIFY(campo->hasActiveFocus());
        // The cursor in the middle, where the field itself would take the arrow.
        campo->setProperty("cursorPosition", 1);

        // Sent through `enviarTecla` with `true` as its last argument, Down must not leave the
        // field, neither on press nor on release. The plain press further down does leave it.
        testes::enviarTecla(janela(), QEvent::KeyPress, Qt::Key_Down, true);
        QVERIFY(campo->hasActiveFocus());
        testes::enviarTecla(janela(), QEvent::KeyRelease, Qt::Key_Down, true);
        QVERIFY(campo->hasActiveFocus());
        // Other keys stay the field's.
        QTest::keyClick(&janela(), Qt::Key_A);
        // The cursor was placed after the first letter, so "Ana" becomes "A", "a", "na". Had the
        // earlier Down moved the cursor to the end, the text would read "Anaa".
        QCOMPARE(campo->property("text").toString(), QStringLiteral("Aana"));

        // Press and release are sent apart to show that the focus moves on the press already. It
        // goes to "cancelar", the first button, and not to the primary one.
        QTest::keyPress(&janela(), Qt::Key_Down);
        QVERIFY(noTopo(QStringLiteral("cancelar"))->hasActiveFocus());
        QTest::keyRelease(&janela(), Qt::Key_Down);
        // Outside the field the wrapper does nothing.
        QTest::keyClick(&janela(), Qt::Key_Down);
        // The focus is on a button now, so a further Down leaves it there, and Return then answers
        // "cancelar".
        QVERIFY(noTopo(QStringLiteral("cancelar"))->hasActiveFocus());
        QTest::keyClick(&janela(), Qt::Key_Return);
        QCOMPARE(testes::concluir(std::move(resposta)), std::optional<QVariant>(QStringLiteral("cancelar")));
    }

    void idiomaSemPreferencia()
    {
        Armazem a;
        // No fifth argument is given, so the default row gets its standard text, checked below as
        // "Padrão (das Configurações)".
        auto dialogo = showLangPrefDialog(m_palco->navegacao(), a.carregar(), a.salvar(), QStringLiteral("Idioma — Duna"));
        QTRY_VERIFY(aberto(2));
        // One load is made by the time the list is open, and the list is built from its result.
        QCOMPARE(a.leituras, 1);
        QCOMPARE(tituloNoTopo(), QStringLiteral("Idioma — Duna"));
        // With nothing stored there is no "limpar" row, as there is nothing to go back from.
        QCOMPARE(linhasNoTopo(), (QStringList{"audio=Áudio|Padrão", "legenda=Legenda|Padrão"}));
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("audio"));

        // Audio: the default row first, checked and focused.
        QTest::keyClick(&janela(), Qt::Key_Return);
        // The title comes first, then the depth: both lists sit at depth 2, so `aberto(2)` alone
        // could still be true of the list being left.
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Áudio"));
        QTRY_VERIFY(aberto(2));
        QCOMPARE(linhasNoTopo().first(), QStringLiteral("padrao=Padrão (das Configurações)|"));
        // The default row and five languages.
        QCOMPARE(linhasNoTopo().size(), 6);
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("padrao"));
        QCOMPARE(iconeDe(QStringLiteral("padrao")), QStringLiteral("check"));
        QCOMPARE(iconeDe(QStringLiteral("eng")), QStringLiteral("radio_button_unchecked"));
        clicarLinha(QStringLiteral("eng"));

        // Saved at once; the main list comes back on the row just used.
        QTRY_COMPARE(a.gravadas.size(), 1);
        QCOMPARE(a.gravadas[0], std::optional<LangPref>(pref(QStringLiteral("eng"), std::nullopt)));
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Idioma — Duna"));
        // With a preference stored, the audio row shows the language's name instead of its code
        // "eng", and the "limpar" row appears.
        QCOMPARE(linhasNoTopo(), (QStringList{"audio=Áudio|Inglês", "legenda=Legenda|Padrão", "limpar=Voltar ao padrão|"}));
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("audio"));

        // The subtitle's default row while the audio is "eng": audio kept, no subtitle.
        clicarLinha(QStringLiteral("legenda"));
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Legenda"));
        clicarLinha(QStringLiteral("padrao"));
        QTRY_COMPARE(a.gravadas.size(), 2);
        // The same pair as the save before it. Picking the default for the subtitle clears that
        // half alone and must not touch the audio.
        QCOMPARE(a.gravadas[1], std::optional<LangPref>(pref(QStringLiteral("eng"), std::nullopt)));
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("legenda"));

        // "Voltar ao padrão": saved as none; the focus back on audio, the row gone.
        clicarLinha(QStringLiteral("limpar"));
        QTRY_COMPARE(a.gravadas.size(), 3);
        // An empty optional, not a `LangPref` with two empty halves: storage is told that there is
        // no preference any more.
        QCOMPARE(a.gravadas[2], std::optional<LangPref>());
        QTRY_COMPARE(linhasNoTopo(), (QStringList{"audio=Áudio|Padrão", "legenda=Legenda|Padrão"}));
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("audio"));

        // Dismissing the main list ends it without another save.
        QTRY_VERIFY(aberto(2));
        QTest::keyClick(&janela(), Qt::Key_Escape);
        // Waiting for the task to end comes before the count, so a save made on the way out would
        // be noticed.
        testes::concluir(std::move(dialogo));
        QCOMPARE(a.gravadas.size(), 3);
        QCOMPARE(nav().profundidade(), 1);
    }

    void idiomaListaDispensadaOuMesmoValor()
    {
        Armazem a;
        // Set directly and not through `salvar`, so `gravadas` starts empty and counts the
        // editor's own saves.
        a.guardada = pref(QStringLiteral("jpn"), QStringLiteral("por-forced"));
        // The fifth argument replaces the text of the default row in the choice lists. The row
        // that clears the preference keeps its own wording.
        auto dialogo = showLangPrefDialog(m_palco->navegacao(), a.carregar(), a.salvar(), QStringLiteral("Idioma padrão"),
                                          QStringLiteral("Automático"));
        QTRY_VERIFY(aberto(2));
        QCOMPARE(linhasNoTopo(), (QStringList{"audio=Áudio|Japonês", "legenda=Legenda|Português (forçada)",
                                              "limpar=Voltar ao padrão|"}));
        clicarLinha(QStringLiteral("legenda"));
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Legenda"));
        QCOMPARE(linhasNoTopo().first(), QStringLiteral("padrao=Automático|"));
        // The list opens on the stored code, not on the first row, and that row carries the check
        // mark.
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("por-forced"));
        QCOMPARE(iconeDe(QStringLiteral("por-forced")), QStringLiteral("check"));
        QCOMPARE(iconeDe(QStringLiteral("padrao")), QStringLiteral("radio_button_unchecked"));
        // Dismissed: nothing saved, back on the row that opened it.
        QTRY_VERIFY(aberto(2));
        // Escape in a choice list goes back one level, to the main list, and does not end the
        // editor.
        QTest::keyClick(&janela(), Qt::Key_Escape);
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Idioma padrão"));
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("legenda"));
        QVERIFY(a.gravadas.isEmpty());

        // The value already current is saved again.
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Legenda"));
        QTRY_VERIFY(aberto(2));
        // The focus already stands on the stored code, so Return picks the same value again. The
        // save must contain the audio "jpn" too, although only the subtitle list was used.
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(a.gravadas.size(), 1);
        QCOMPARE(a.gravadas[0], std::optional<LangPref>(pref(QStringLiteral("jpn"), QStringLiteral("por-forced"))));
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Idioma padrão"));
        QTRY_VERIFY(aberto(2));
        QTest::keyClick(&janela(), Qt::Key_Escape);
        testes::concluir(std::move(dialogo));
    }

    void idiomaComCodigoForaDasTabelas()
    {
        Armazem a;
        // Neither code has a row in the lists. The main list then shows the raw codes, "fra" and
        // "ita-forced", in place of a language name.
        a.guardada = pref(QStringLiteral("fra"), QStringLiteral("ita-forced"));
        auto dialogo = showLangPrefDialog(m_palco->navegacao(), a.carregar(), a.salvar(), QStringLiteral("Idioma — Lupin"));
        QTRY_VERIFY(aberto(2));
        QCOMPARE(linhasNoTopo(), (QStringList{"audio=Áudio|fra", "legenda=Legenda|ita-forced", "limpar=Voltar ao padrão|"}));
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Áudio"));
        // No row is checked and the focus starts on the first.
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("padrao"));
        // The part before "=" is the row's key. No row may carry the check mark, the default one
        // included, because the stored value is not the default.
        for (const QString& linha : linhasNoTopo())
            QCOMPARE(iconeDe(linha.section(QLatin1Char('='), 0, 0)), QStringLiteral("radio_button_unchecked"));
        clicarLinha(QStringLiteral("por"));
        QTRY_COMPARE(a.gravadas.size(), 1);
        // The subtitle code that has no row survives an audio change as it was; editing one half
        // does not drop the other.
        QCOMPARE(a.gravadas[0], std::optional<LangPref>(pref(QStringLiteral("por"), QStringLiteral("ita-forced"))));
        QTRY_VERIFY(aberto(2));
        QTest::keyClick(&janela(), Qt::Key_Escape);
        testes::concluir(std::move(dialogo));
    }

    void idiomaTerminaQuandoAPaginaSai()
    {
        Armazem a;
        // The extra page makes depth 2, so the editor's lists are at depth 3 in this test. It is
        // made from a component of the test's own, with no registered name involved.
        QQuickItem* tela = nav().criar(QVariant::fromValue<QObject*>(componente("import Telvio\nPagina {}")));
        auto aberta = nav().empurrar(tela);
        // The editor is opened from the pushed page's own navigation and not from the base page's,
        // so it depends on a page that can be taken away beneath it.
        auto* navegacaoDaTela = qobject_cast<Pagina*>(tela)->navegacao();
        auto dialogo = showLangPrefDialog(*navegacaoDaTela, a.carregar(), a.salvar(), QStringLiteral("Idioma — Duna"));
        clicarLinha(QStringLiteral("audio"), 3);
        QTRY_COMPARE(tituloNoTopo(), QStringLiteral("Áudio"));
        QTRY_VERIFY(aberto(3));
        // The screen is left with the choice list open: nothing more is saved or shown.
        m_palco->navegacao().fecharAcima();
        // Closing everything above the base page takes the depth from 3 to 1 while the editor is
        // waiting for a choice. Its task must then end by itself; if it kept waiting, `concluir`
        // would have nothing to return.
        testes::concluir(std::move(dialogo));
        QVERIFY(a.gravadas.isEmpty());
        QCOMPARE(nav().profundidade(), 1);
        Q_UNUSED(aberta);
    }

    // Supplies the `tv` column that the test fetches, so the gallery is drawn once for each
    // presentation.
    void galeria_data() { testes::porApresentacao(); }
    void galeria()
    {
        QFETCH(bool, tv);
        // The shared stage goes first, before the global flag changes. From here on `nav`,
        // `janela` and the helpers built on them must not be used.
        m_palco.reset();
        // Set before the scene is created, because the first stack binds `voltarComEsc` to it.
        globais().ehTv = tv;
        const QSize tamanho(1920, 1080);
        QQmlEngine engine;
        // This engine is the test's own, so it has to be told where the modules imported by the
        // scene are found.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQuickWindow janelaGaleria;
        janelaGaleria.setColor(QColor("#07070C"));
        janelaGaleria.resize(tamanho);
        // Three stacks side by side, each over a make-believe page, each with one dialog.
        QQmlComponent cena(&engine);
        cena.setData(cenaGaleriaDialogos, QUrl(QStringLiteral("file:///testes/Galeria.qml")));
        // If creation fails the cast gives null, and the check below reports the QML errors
        // instead of crashing further on.
        std::unique_ptr<QQuickItem> raiz(qobject_cast<QQuickItem*>(cena.create()));
        QVERIFY2(raiz, qPrintable(cena.errorString()));
        // Sets the visual parent and not the owner: `raiz` still deletes the scene, and does so
        // below while window and engine are alive.
        raiz->setParentItem(janelaGaleria.contentItem());
        janelaGaleria.show();
        janelaGaleria.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&janelaGaleria));
        // Opens dialogs in the stack with that alias by way of the navigation of its first page,
        // so that page must exist when this is called.
        auto navDe = [&](const char* nome) -> Navegacao& {
            auto* pilha = raiz->property(nome).value<Navegador*>();
            return *qobject_cast<Pagina*>(pilha->pagina(0))->navegacao();
        };
        QTRY_VERIFY(raiz->property("pilhaC").value<Navegador*>()->profundidade() == 1);

        QList<Opcao> acoes{{QStringLiteral("assistir"), QStringLiteral("play_arrow"), QStringLiteral("Assistir")},
                           {QStringLiteral("lista"), QStringLiteral("playlist_add"), QStringLiteral("Minha lista — adicionar")},
                           {QStringLiteral("visto"), QStringLiteral("check_circle"), QStringLiteral("Marcar como assistido")},
                           {QStringLiteral("versao"), QStringLiteral("hd"), QStringLiteral("Versão — 4K · Dolby Vision")},
                           {QStringLiteral("baixar"), QStringLiteral("download"), QStringLiteral("Baixar")},
                           {QStringLiteral("info"), QStringLiteral("info"), QStringLiteral("Informações da mídia")}};
        auto escolha = escolherOpcao(navDe("pilhaA"), QStringLiteral("Duna: Parte Dois"), acoes, QStringLiteral("lista"));
        // Built on the local engine. The `componente` helper would reach for the stage's engine,
        // which is gone by now.
        QQmlComponent dialogo(&engine);
        dialogo.setData(dialogoComCampo, QUrl(QStringLiteral("file:///testes/Dialogo.qml")));
        auto resposta = dialogoTvCom(navDe("pilhaB"), &dialogo);
        Armazem a;
        // With a preference stored, the captured list shows language names and the row for going
        // back to the default.
        a.guardada = pref(QStringLiteral("jpn"), QStringLiteral("por"));
        auto idioma = showLangPrefDialog(navDe("pilhaC"), a.carregar(), a.salvar(), QStringLiteral("Idioma — Lupin"));

        auto* pilhaA = raiz->property("pilhaA").value<Navegador*>();
        auto* pilhaC = raiz->property("pilhaC").value<Navegador*>();
        // The depth is checked before the progress, so that `topo()` in the loop below is the
        // dialog and not the page under it.
        QTRY_COMPARE(pilhaC->profundidade(), 2);
        for (Navegador* p : {pilhaA, raiz->property("pilhaB").value<Navegador*>(), pilhaC})
            QTRY_COMPARE(p->topo()->property("progresso").toReal(), 1.0);
        // The picker holds the window's focus; the pointer moves over another row.
        pilhaA->forceActiveFocus();
        QTRY_VERIFY(testes::itemPorNome(pilhaA->topo(), QStringLiteral("linha_lista"))->hasActiveFocus());
        auto* versao = testes::itemPorNome(pilhaA->topo(), QStringLiteral("linha_versao"));
        // The pointer starts in a corner outside the panels, then enters the row and moves on by
        // 20 pixels, so hovering begins inside this test and not from some earlier position.
        QTest::mouseMove(&janelaGaleria, QPoint(1, 1));
        QTest::mouseMove(&janelaGaleria, versao->mapToScene(QPointF(40, versao->height() / 2)).toPoint());
        QTest::mouseMove(&janelaGaleria, versao->mapToScene(QPointF(60, versao->height() / 2)).toPoint());
        // On the desktop the pointer takes the focus to it; the TV has none.
        if (!tv) {
            QTRY_VERIFY(versao->property("destacada").toBool());
            QTRY_COMPARE(testes::itemPorNome(versao, QStringLiteral("fundoLinha"))->property("color").value<QColor>(),
                         QColor("#F2F2F5"));
        }
        // One file name per presentation, so the second run does not overwrite the capture of the
        // first.
        QVERIFY(testes::salvarCaptura(janelaGaleria, tv ? QStringLiteral("widgets_dialogos_tv.png")
                                                 : QStringLiteral("widgets_dialogos_desktop.png")));
        // Takes the three stacks away with their dialogs still open. The tasks must nonetheless
        // end, the first two with no answer, and the stack pointers taken above are not to be used
        // after this.
        raiz.reset();
        QVERIFY(!testes::concluir(std::move(escolha)));
        QVERIFY(!testes::concluir(std::move(resposta)));
        testes::concluir(std::move(idioma));
    }
};

// Runs the class under a `QGuiApplication`, which the windows need. The include that follows
// brings in the code moc generates, as a `Q_OBJECT` class defined in a .cpp file requires.
TELVIO_TESTE(QGuiApplication, TstDialogos)
#include "tst_dialogos.moc"
