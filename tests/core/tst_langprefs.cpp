/*
 * Checks how a stored audio and subtitle choice is written, read back, picked for a title and
 * updated from playback. A test puts keys in the store through Preferencias or LangPrefs, calls
 * the code, and compares the result or the stored text. The store is one ini file that init()
 * deletes and opens again before each data row, so each row starts without keys. The tests of
 * resolve() pass in BibliotecaFalsa as the library lookup, wait for the coroutine with concluir,
 * and then read its list of calls to see whether the library was asked.
 */
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "core/async/Relogio.h"
#include "core/settings/LangPrefs.h"
#include "core/settings/Preferencias.h"
#include "support/Concluir.h"

#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace telvio;

// Lets QVariant carry this type, which Qt Test needs for the table columns and QFETCH. It has to
// stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<telvio::LangPref>)

namespace {

// An absent value, which the tables keep apart from the present but empty text of t("").
const std::optional<QString> nenhum;
// The result always holds a value, even for an empty text.
std::optional<QString> t(const char* texto) { return QString::fromUtf8(texto); }

// Gives a choice that exists even when both languages are absent. That differs from an empty
// optional<LangPref>, which means no choice at all, and several tables depend on the difference.
std::optional<LangPref> escolha(std::optional<QString> audio, std::optional<QString> sub)
{
    return LangPref{std::move(audio), std::move(sub)};
}

// The stored form, for tables: an empty cell is a key that is not there.
void guardar(const QString& chave, const QString& json)
{
    // Because empty text removes the key, this helper cannot store an empty string; leitura()
    // writes directly for that reason.
    if (json.isEmpty())
        Preferencias::remover(chave);
    else
        Preferencias::definirTexto(chave, json);
}

// A library lookup that answers after a turn of the event loop, like the
// media server would, and counts its calls.
struct BibliotecaFalsa {
    // "" answers none; "!" fails the lookup.
    QString resposta;
    // Item ids in the order they were asked for. An empty list shows that the lookup was never
    // called.
    QStringList pedidos;

    // The returned function keeps a pointer to this object, so the object has to outlive every
    // task it starts. The id arrives by reference and is copied into the list before the first
    // suspension, so it is not read after the caller may have moved on.
    BibliotecaDe funcao()
    {
        return [this](const QString& itemId) -> QCoro::Task<std::optional<QString>> {
            pedidos << itemId;
            co_await esperar(std::chrono::milliseconds(0));
            // Thrown after the suspension, so the failure reaches the caller through the awaited
            // task and not from the call itself.
            if (resposta == QLatin1String("!"))
                throw std::runtime_error("library lookup failed");
            if (resposta.isEmpty())
                co_return std::nullopt;
            co_return resposta;
        };
    }
};

} // namespace

namespace QTest {
// Makes a failed QCOMPARE print the two choices. Qt Test frees the returned text with delete[],
// which is why it is allocated with qstrdup.
template <>
char* toString(const std::optional<telvio::LangPref>& valor)
{
    // An absent choice prints as none, so it cannot be mistaken for a choice whose two languages
    // are null.
    if (!valor)
        return qstrdup("none");
    return qstrdup(valor->toJson().toUtf8().constData());
}
} // namespace QTest

// The temporary directory lives as long as the test object, while the file in it is replaced
// before each row, so tests can run in any order or alone.
class TstLangPrefs : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    // The old file is removed before the store is pointed at the path again, so that the keys of
    // the previous row are not read back in.
    void init()
    {
        QFile::remove(m_dir.filePath("p.ini"));
        Preferencias::usarArquivo(m_dir.filePath("p.ini"));
    }

    void resolve_data()
    {
        // The noItem, naSerie, naBiblioteca and global columns hold the JSON stored under the keys
        // of item I, series S, library L and the global choice. An empty cell leaves that key out.
        // The biblioteca column is what the lookup answers, not what is stored.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<std::optional<QString>>("serie");
        QTest::addColumn<QString>("noItem");
        QTest::addColumn<QString>("naSerie");
        QTest::addColumn<QString>("biblioteca"); // the lookup's answer
        QTest::addColumn<QString>("naBiblioteca");
        QTest::addColumn<QString>("global");
        QTest::addColumn<std::optional<LangPref>>("esperado");
        QTest::addColumn<bool>("perguntaBiblioteca");

        const QString eng_off = R"({"audio":"eng","sub":"off"})";
        const QString jpn_por = R"({"audio":"jpn","sub":"por"})";
        const QString spa_nada = R"({"audio":"spa","sub":null})";
        // Leaves the audio key out altogether, whereas the texts ending in nada write an explicit
        // null; both have to count as a language that was not chosen.
        const QString so_sub_por = R"({"sub":"por"})";
        const QString por_off = R"({"audio":"por","sub":"off"})";
        const QString eng_nada = R"({"audio":"eng","sub":null})";
        const QString danificado = QStringLiteral("{audio: eng");

        // The item names both languages, so nothing is taken from the other scopes and the lookup
        // is not called.
        QTest::newRow("item vence série, biblioteca e global")
            << "Episode" << t("S") << eng_off << jpn_por << "L" << spa_nada << por_off
            << escolha(t("eng"), t("off")) << false;
        // The first scope with a choice wins, and just the global one fills its gaps. The item
        // gives the subtitle por, the global gives the audio por, and the library's jpn is not
        // used. The global off does not replace the item's subtitle.
        QTest::newRow("item só com legenda completa-se do global, não da biblioteca")
            << "Movie" << nenhum << so_sub_por << "" << "L" << jpn_por << por_off
            << escolha(t("por"), t("por")) << false;
        // With no global choice the audio stays absent, even though the library has one.
        QTest::newRow("item só com legenda, sem global")
            << "Movie" << nenhum << so_sub_por << "" << "L" << jpn_por << ""
            << escolha(nenhum, t("por")) << false;
        // The series gives eng and a null subtitle, and the global off fills that gap, so the
        // result is eng with off.
        QTest::newRow("episódio usa a série e não pergunta a biblioteca")
            << "Episode" << t("S") << "" << eng_nada << "L" << jpn_por << por_off
            << escolha(t("eng"), t("off")) << false;
        QTest::newRow("série sem global fica como está")
            << "Episode" << t("S") << "" << eng_nada << "L" << jpn_por << ""
            << escolha(t("eng"), nenhum) << false;
        // A series id on a film is ignored: the eng stored for S is passed over and the library's
        // spa is used.
        QTest::newRow("filme ignora chave de série")
            << "Movie" << t("S") << "" << eng_off << "L" << spa_nada << ""
            << escolha(t("spa"), nenhum) << true;
        // A choice is stored for S, but without a series id the episode cannot reach it and goes
        // on to the library.
        QTest::newRow("episódio sem série vai à biblioteca")
            << "Episode" << nenhum << "" << eng_off << "L" << spa_nada << ""
            << escolha(t("spa"), nenhum) << true;
        // An empty series id counts as no series. The library gives spa and the global fills the
        // subtitle with off.
        QTest::newRow("episódio com série vazia vai à biblioteca")
            << "Episode" << t("") << "" << "" << "L" << spa_nada << por_off
            << escolha(t("spa"), t("off")) << true;
        QTest::newRow("série sem chave vai à biblioteca")
            << "Episode" << t("S") << "" << "" << "L" << spa_nada << por_off
            << escolha(t("spa"), t("off")) << true;
        QTest::newRow("biblioteca sem chave dá o global")
            << "Movie" << nenhum << "" << "" << "L" << "" << por_off
            << escolha(t("por"), t("off")) << true;
        // A choice is stored for L, but the lookup names no library, so that key is not read.
        QTest::newRow("sem biblioteca dá o global")
            << "Movie" << nenhum << "" << "" << "" << spa_nada << por_off
            << escolha(t("por"), t("off")) << true;
        // The lookup's exception must not escape from resolve(); the library is treated as unknown
        // and the global choice applies.
        QTest::newRow("busca da biblioteca falha: global")
            << "Movie" << nenhum << "" << "" << "!" << spa_nada << por_off
            << escolha(t("por"), t("off")) << true;
        // With nothing found the result is an empty optional, not a choice with two absent
        // languages.
        QTest::newRow("busca da biblioteca falha, sem global: nada")
            << "Movie" << nenhum << "" << "" << "!" << spa_nada << ""
            << std::optional<LangPref>() << true;
        QTest::newRow("nada guardado")
            << "Movie" << nenhum << "" << "" << "L" << "" << ""
            << std::optional<LangPref>() << true;
        // Text that cannot be read counts as absent, so the search goes on to the series instead
        // of ending with no choice.
        QTest::newRow("item danificado cai para a série")
            << "Episode" << t("S") << danificado << eng_nada << "L" << spa_nada << ""
            << escolha(t("eng"), nenhum) << false;
        // A damaged global has nothing to fill the gap with, so the subtitle stays absent and the
        // series' audio is kept.
        QTest::newRow("global danificado conta como ausente")
            << "Episode" << t("S") << "" << eng_nada << "L" << "" << danificado
            << escolha(t("eng"), nenhum) << false;
    }

    void resolve()
    {
        QFETCH(QString, tipo);
        QFETCH(std::optional<QString>, serie);
        QFETCH(QString, noItem);
        QFETCH(QString, naSerie);
        QFETCH(QString, biblioteca);
        QFETCH(QString, naBiblioteca);
        QFETCH(QString, global);
        QFETCH(std::optional<LangPref>, esperado);
        QFETCH(bool, perguntaBiblioteca);

        guardar("langpref_item_I", noItem);
        guardar("langpref_series_S", naSerie);
        guardar("langpref_lib_L", naBiblioteca);
        guardar("langpref_global", global);

        BibliotecaFalsa falsa{biblioteca, {}};
        const auto resultado = testes::concluir(LangPrefs::resolve({"I", tipo, serie}, falsa.funcao()));

        QCOMPARE(resultado, esperado);
        // Comparing the whole list checks three things: whether the lookup ran, that it got the
        // item's id and not the series', and that it ran just once.
        QCOMPARE(falsa.pedidos, perguntaBiblioteca ? QStringList{"I"} : QStringList{});
    }

    void resolveSemBuscaDeBiblioteca()
    {
        // Both scopes have a choice, but the empty function passed to resolve() gives it no way to
        // learn the library. The result is therefore the global por, and the jpn stored for L is
        // not reached.
        LangPrefs::setGlobal(escolha(t("por"), nenhum));
        LangPrefs::setLibrary("L", escolha(t("jpn"), t("eng")));
        QCOMPARE(testes::concluir(LangPrefs::resolve({"I", "Movie", {}}, {})), escolha(t("por"), nenhum));
    }

    void json_data()
    {
        QTest::addColumn<std::optional<LangPref>>("valor");
        QTest::addColumn<QString>("texto");

        QTest::newRow("os dois") << escolha(t("eng"), t("por-forced")) << R"({"audio":"eng","sub":"por-forced"})";
        QTest::newRow("só áudio") << escolha(t("original"), nenhum) << R"({"audio":"original","sub":null})";
        QTest::newRow("só legenda") << escolha(nenhum, t("off")) << R"({"audio":null,"sub":"off"})";
        QTest::newRow("nenhum") << escolha(nenhum, nenhum) << R"({"audio":null,"sub":null})";
        // Quotes and commas have to be escaped or kept by the JSON, while the equals sign,
        // semicolon and brackets have a meaning in ini files. The row checks that both layers
        // bring them back unchanged.
        QTest::newRow("aspas e acentos") << escolha(t("a\"b,c"), t("çã=;[x]")) << "{\"audio\":\"a\\\"b,c\",\"sub\":\"çã=;[x]\"}";
    }
    void json()
    {
        QFETCH(std::optional<LangPref>, valor);
        QFETCH(QString, texto);
        // An exact text comparison fixes the form: audio before sub, no spaces, and an absent
        // language written as null.
        QCOMPARE(valor->toJson(), texto);
        QCOMPARE(LangPref::fromJson(texto), valor);

        // And through the store's file, which has its own quoting.
        LangPrefs::setItem("I", valor);
        // A choice without languages is not stored, so reading it back would give no choice and
        // not this value; the test checks for the missing key instead.
        if (valor->vazia()) {
            QVERIFY(!Preferencias::contem("langpref_item_I"));
        } else {
            QCOMPARE(Preferencias::texto("langpref_item_I"), texto);
            QCOMPARE(LangPrefs::forItem("I"), valor);
        }
    }

    void leitura_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<LangPref>>("lido");

        // An empty object is a readable choice that names no language. The JSON null further down
        // is not an object and gives no choice.
        QTest::newRow("objeto vazio") << "{}" << escolha(nenhum, nenhum);
        QTest::newRow("sem sub") << R"({"audio":"por"})" << escolha(t("por"), nenhum);
        QTest::newRow("nulos") << R"({"audio":null,"sub":null})" << escolha(nenhum, nenhum);
        QTest::newRow("campo a mais") << R"({"audio":"eng","sub":"off","x":1})" << escolha(t("eng"), t("off"));
        // An empty string is kept as a present value and is not turned into an absent language.
        QTest::newRow("texto vazio é texto") << R"({"audio":""})" << escolha(t(""), nenhum);
        QTest::newRow("não é JSON") << "eng" << std::optional<LangPref>();
        QTest::newRow("cortado") << R"({"audio":"eng")" << std::optional<LangPref>();
        QTest::newRow("vazio") << "" << std::optional<LangPref>();
        // Valid JSON is not enough: the outermost value has to be an object, so lists, strings and
        // null are refused.
        QTest::newRow("lista") << R"(["eng","off"])" << std::optional<LangPref>();
        QTest::newRow("texto JSON") << R"("eng")" << std::optional<LangPref>();
        QTest::newRow("null") << "null" << std::optional<LangPref>();
        // One field of the wrong type discards the whole choice, including the valid off beside
        // it.
        QTest::newRow("áudio número") << R"({"audio":1,"sub":"off"})" << std::optional<LangPref>();
        QTest::newRow("legenda booleana") << R"({"audio":"eng","sub":false})" << std::optional<LangPref>();
        QTest::newRow("áudio objeto") << R"({"audio":{}})" << std::optional<LangPref>();
        // Text after a complete object makes the whole text unreadable; the part before it is not
        // used.
        QTest::newRow("lixo depois") << R"({"audio":"eng"} x)" << std::optional<LangPref>();
    }
    void leitura()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<LangPref>, lido);
        QCOMPARE(LangPref::fromJson(texto), lido);

        // Written directly and not through guardar(), which would remove the key for the empty
        // text row instead of storing it.
        Preferencias::definirTexto("langpref_global", texto);
        QCOMPARE(LangPrefs::global(), lido);
        // Reading never repairs nor drops what is stored.
        QCOMPARE(Preferencias::texto("langpref_global"), texto);
    }

    void escopos_data()
    {
        // The same steps run for each scope, so the rows differ just in the functions called and
        // the key expected. All but the global key end in the id 42.
        QTest::addColumn<QString>("escopo");
        QTest::addColumn<QString>("chave");
        QTest::newRow("global") << "global" << "langpref_global";
        QTest::newRow("biblioteca") << "lib" << "langpref_lib_42";
        QTest::newRow("série") << "series" << "langpref_series_42";
        QTest::newRow("item") << "item" << "langpref_item_42";
    }
    void escopos()
    {
        QFETCH(QString, escopo);
        QFETCH(QString, chave);
        // The return type is deduced, so all the branches have to return the same type. A scope
        // that matches no name falls through to the item.
        const auto ler = [&] {
            if (escopo == "global") return LangPrefs::global();
            if (escopo == "lib") return LangPrefs::forLibrary("42");
            if (escopo == "series") return LangPrefs::forSeries("42");
            return LangPrefs::forItem("42");
        };
        const auto gravar = [&](const std::optional<LangPref>& e) {
            if (escopo == "global") LangPrefs::setGlobal(e);
            else if (escopo == "lib") LangPrefs::setLibrary("42", e);
            else if (escopo == "series") LangPrefs::setSeries("42", e);
            else LangPrefs::setItem("42", e);
        };

        // The store was emptied by init(), so a value here would mean that a scope reads some
        // other key.
        QCOMPARE(ler(), std::optional<LangPref>());
        gravar(escolha(t("jpn"), t("por")));
        QCOMPARE(Preferencias::texto(chave), QString(R"({"audio":"jpn","sub":"por"})"));
        QCOMPARE(ler(), escolha(t("jpn"), t("por")));

        // A choice with neither language is no choice: the key goes.
        gravar(escolha(nenhum, nenhum));
        QVERIFY(!Preferencias::contem(chave));
        QCOMPARE(ler(), std::optional<LangPref>());

        // A choice is stored first so that the key exists; otherwise its absence after writing
        // nullopt would prove nothing.
        gravar(escolha(t("eng"), nenhum));
        gravar(std::nullopt);
        QVERIFY(!Preferencias::contem(chave));
    }

    void idsNaoSeMisturam()
    {
        // Ids come from the server; one with a "/" must not open a group nor
        // reach another id's key.
        LangPrefs::setItem("a/b", escolha(t("eng"), nenhum));
        // This id is the part of the other one before the slash. If the slash opened a group in
        // the ini file, the two could get in each other's way.
        LangPrefs::setItem("a", escolha(t("jpn"), nenhum));
        LangPrefs::setSeries("a/b", escolha(t("spa"), nenhum));
        QCOMPARE(LangPrefs::forItem("a/b"), escolha(t("eng"), nenhum));
        QCOMPARE(LangPrefs::forItem("a"), escolha(t("jpn"), nenhum));
        QCOMPARE(LangPrefs::forSeries("a/b"), escolha(t("spa"), nenhum));
        // The part after the slash must not work as an id of its own.
        QCOMPARE(LangPrefs::forItem("b"), std::optional<LangPref>());
    }

    void copiasDaSerieDividemAEscolha_data()
    {
        // The rows differ in how and when the choice arrives: stored before the copies are linked,
        // set on one copy afterwards, or remembered from an episode of that copy. The checks that
        // follow are the same for all three.
        QTest::addColumn<QString>("como");
        QTest::newRow("chave guardada antes das cópias") << "antiga";
        QTest::newRow("diálogo da série") << "dialogo";
        QTest::newRow("reprodução de um episódio") << "reproducao";
    }
    void copiasDaSerieDividemAEscolha()
    {
        QFETCH(QString, como);
        // "A" and "B" are one series in two catalogue copies; "C" is another.
        if (como == "antiga")
            guardar("langpref_series_A", R"({"audio":"jpn","sub":null})");
        // Comes after the old key is stored and before the other two ways of choosing, so the link
        // has to cover both choices that already exist and later ones.
        LangPrefs::ligarCopiasDaSerie({"A", "B"});
        if (como == "dialogo")
            LangPrefs::setSeries("A", escolha(t("jpn"), nenhum));
        else if (como == "reproducao")
            LangPrefs::rememberFromPlayback(ItemIdioma{"EA", "Episode", "A"}, t("jpn"), nenhum);

        // The list of copies leaves out the id that was asked about.
        QCOMPARE(LangPrefs::copiasDaSerie("B"), QStringList{"A"});
        // The lookup names no library and no global choice is stored, so the result below can come
        // only from the series.
        BibliotecaFalsa falsa{"", {}};
        QCOMPARE(testes::concluir(LangPrefs::resolve({"EB", "Episode", "B"}, falsa.funcao())),
                 escolha(t("jpn"), nenhum));
        QCOMPARE(LangPrefs::forSeries("B"), escolha(t("jpn"), nenhum));
        // A series that was not linked must not pick up the choice.
        QCOMPARE(LangPrefs::forSeries("C"), std::optional<LangPref>());

        // A change from the other copy keeps the language it does not name, and reaches both.
        LangPrefs::rememberFromPlayback(ItemIdioma{"EB", "Episode", "B"}, nenhum, t("por"));
        // The audio was passed as absent, so jpn stays, and por is added as the subtitle: both
        // copies now give jpn with por.
        QCOMPARE(LangPrefs::forSeries("A"), escolha(t("jpn"), t("por")));
        QCOMPARE(LangPrefs::forSeries("B"), escolha(t("jpn"), t("por")));
        // Cleared on one copy, cleared on all: no key is left behind.
        LangPrefs::setSeries("B", std::nullopt);
        QVERIFY(!Preferencias::contem("langpref_series_A"));
        QVERIFY(!Preferencias::contem("langpref_series_B"));
    }

    void lembrar_data()
    {
        // The antes and depois columns are the stored text before and after the call, and chave is
        // where the change is expected to land.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<std::optional<QString>>("serie");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<std::optional<QString>>("audio");
        QTest::addColumn<std::optional<QString>>("sub");
        QTest::addColumn<QString>("depois"); // empty: no key

        // For an episode with a series the choice goes to the series. Stored jpn and por with just
        // the subtitle off given become jpn and off.
        QTest::newRow("legenda num episódio guarda na série e mantém o áudio")
            << "Episode" << t("S") << "langpref_series_S" << R"({"audio":"jpn","sub":"por"})"
            << nenhum << t("off") << R"({"audio":"jpn","sub":"off"})";
        QTest::newRow("áudio num episódio sem nada guardado")
            << "Episode" << t("S") << "langpref_series_S" << ""
            << t("eng") << nenhum << R"({"audio":"eng","sub":null})";
        // A film saves under its own item even when a series id is given.
        QTest::newRow("filme guarda no item e mantém a legenda")
            << "Movie" << t("S") << "langpref_item_I" << R"({"audio":null,"sub":"por-forced"})"
            << t("eng") << nenhum << R"({"audio":"eng","sub":"por-forced"})";
        QTest::newRow("episódio sem série guarda no item")
            << "Episode" << nenhum << "langpref_item_I" << ""
            << nenhum << t("spa") << R"({"audio":null,"sub":"spa"})";
        QTest::newRow("os dois dados")
            << "Movie" << nenhum << "langpref_item_I" << R"({"audio":"jpn","sub":"por"})"
            << t("original") << t("off") << R"({"audio":"original","sub":"off"})";
        // Damaged text cannot supply the language that was not given, so the audio becomes null
        // and the new text replaces the damaged one.
        QTest::newRow("guardado danificado conta como vazio")
            << "Episode" << t("S") << "langpref_series_S" << "{{"
            << nenhum << t("off") << R"({"audio":null,"sub":"off"})";
        // With no language given and none stored there is nothing to save, and no empty entry may
        // be created.
        QTest::newRow("nada dado e nada guardado não grava")
            << "Movie" << nenhum << "langpref_item_I" << ""
            << nenhum << nenhum << "";
    }
    void lembrar()
    {
        QFETCH(QString, tipo);
        QFETCH(std::optional<QString>, serie);
        QFETCH(QString, chave);
        QFETCH(QString, antes);
        QFETCH(std::optional<QString>, audio);
        QFETCH(std::optional<QString>, sub);
        QFETCH(QString, depois);

        guardar(chave, antes);
        LangPrefs::rememberFromPlayback({"I", tipo, serie}, audio, sub);

        if (depois.isEmpty())
            QVERIFY(!Preferencias::contem(chave));
        else
            QCOMPARE(Preferencias::texto(chave), depois);
        // The other scope of the title stays untouched.
        const QString outra = chave == "langpref_item_I" ? "langpref_series_S" : "langpref_item_I";
        // This key was never written by the test, so finding it would mean that the call saved in
        // the wrong scope.
        QVERIFY(!Preferencias::contem(outra));
    }

    void lembradoValeNaProximaReproducao()
    {
        LangPrefs::setGlobal(escolha(t("por"), t("off")));
        const ItemIdioma episodio{"E1", "Episode", "S"};
        // The code PT-BR becomes por, and with the suffix por-forced is saved for the series. The
        // audio is left out, so the stored choice has a gap for the global one to fill.
        LangPrefs::rememberFromPlayback(episodio, std::nullopt, LangPrefs::canonical(t("PT-BR")) + "-forced");
        // Another episode of the same series.
        BibliotecaFalsa falsa{"L", {}};
        // The subtitle comes from the series and the audio por from the global choice, whose off
        // must not replace the remembered subtitle.
        QCOMPARE(testes::concluir(LangPrefs::resolve({"E2", "Episode", "S"}, falsa.funcao())),
                 escolha(t("por"), t("por-forced")));
        // The series had a choice, though an incomplete one, so the library is not asked to
        // complete it.
        QVERIFY(falsa.pedidos.isEmpty());
    }

    void canonico_data()
    {
        QTest::addColumn<std::optional<QString>>("codigo");
        QTest::addColumn<QString>("canonico");

        // Letter case does not matter, and the different spellings of one language have to end in
        // the same code.
        QTest::newRow("pt") << t("pt") << "por";
        QTest::newRow("PT") << t("PT") << "por";
        QTest::newRow("pob") << t("pob") << "por";
        QTest::newRow("pt-br") << t("pt-br") << "por";
        QTest::newRow("PT-BR") << t("PT-BR") << "por";
        QTest::newRow("PtBr") << t("PtBr") << "por";
        // A regional code without a mapping of its own is just put in lower case. Here pt-pt stays
        // apart from por, although plain pt becomes por.
        QTest::newRow("pt-pt fica") << t("pt-PT") << "pt-pt";
        QTest::newRow("por") << t("por") << "por";
        QTest::newRow("en") << t("en") << "eng";
        QTest::newRow("EN") << t("EN") << "eng";
        QTest::newRow("en-US fica") << t("en-US") << "en-us";
        QTest::newRow("ja") << t("ja") << "jpn";
        QTest::newRow("JP") << t("JP") << "jpn";
        QTest::newRow("es") << t("es") << "spa";
        QTest::newRow("ESP") << t("ESP") << "spa";
        // A three-letter code that needs no mapping changes only in case.
        QTest::newRow("FRE") << t("FRE") << "fre";
        QTest::newRow("und") << t("und") << "und";
        // An empty code and an absent one both give und, so callers get a usable text without
        // checking first.
        QTest::newRow("vazio") << t("") << "und";
        QTest::newRow("nenhum") << nenhum << "und";
    }
    void canonico()
    {
        QFETCH(std::optional<QString>, codigo);
        QFETCH(QString, canonico);
        QCOMPARE(LangPrefs::canonical(codigo), canonico);
    }
};

TELVIO_TESTE(QCoreApplication, TstLangPrefs)
#include "tst_langprefs.moc"
