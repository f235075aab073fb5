/*
 * Checks the plain rules behind the library screens: matching and ranking search text, choosing
 * suggestions, wording counts and download lines, and sizing grids. Most cases are tables: a slot
 * ending in `_data` adds named rows, and the slot of the same name runs once per row, reading its
 * columns with `QFETCH`, so column names and types must agree in both. The rules take values and
 * callables, so no server or window is needed; the suggestion rule is a coroutine, fed a scripted
 * search and driven to its end by `testes::concluir`. The slots share no state, so their order
 * does not matter.
 */
#include "support/ProgramaDeTestes.h"
#include "support/Concluir.h"
#include "core/downloads/DownloadEntry.h"
#include "features/library/Grades.h"
#include "features/library/RegrasBiblioteca.h"
#include "features/library/RegrasBusca.h"
#include "features/library/TextoBusca.h"
#include "features/library/TextosDownloads.h"

#include <QTest>
#include <stdexcept>

using namespace telvio;

namespace {

// Only id, name and type are filled, so a rule under test can be steered by nothing else; people
// are made by passing "Person" as the type.
JfItem itemJf(const QString& id, const QString& nome, const QString& tipo = QStringLiteral("Movie"))
{
    JfItem i;
    i.id = id;
    i.name = nome;
    i.type = tipo;
    return i;
}

// The names never contain "matrix", so in the person rule these titles count by their number
// alone. Ids start at "t0", which `sugestoes` uses to tell search results from the fallback list.
QList<JfItem> titulos(int n)
{
    QList<JfItem> lista;
    for (int i = 0; i < n; ++i)
        lista.append(itemJf(QStringLiteral("t%1").arg(i), QStringLiteral("Outro %1").arg(i)));
    return lista;
}

// Reduces a list to its ids in order, so one comparison checks which items stayed, which were
// dropped and how they were sorted.
QStringList ids(const QList<JfItem>& lista)
{
    QStringList saida;
    for (const JfItem& i : lista)
        saida.append(i.id);
    return saida;
}

} // namespace

class TstRegras : public QObject {
    Q_OBJECT
private slots:
    // Both sides of a search are compared in this form: ends trimmed, letters lower-cased, accents
    // removed.
    void normalizar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("acentos e pontas") << "  Ação Épica  " << "acao epica";
        QTest::newRow("ñ") << "Peña" << "pena";
        QTest::newRow("todas as vogais") << "ÁÀÂÃÄéèêëÍÌÎÏóòôõöÚÙÛÜç" << "aaaaaeeeeiiiiooooouuuuc";
        // Letters that are not a base letter plus an accent are only lower-cased: Ø becomes ø, not
        // o, and ß stays.
        QTest::newRow("fora da tabela") << "Øß" << "øß";
        QTest::newRow("só brancos") << "   " << "";
    }
    void normalizar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(busca::normalizar(texto), esperado);
    }

    // A lower score is a better match: 0 for the whole name, 1 for its beginning, 2 for a word
    // further in, 3 for text found elsewhere inside. Case and accents do not count.
    void nota_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("termo");
        QTest::addColumn<int>("esperada");
        QTest::newRow("igual") << "Matrix" << "matrix" << 0;
        QTest::newRow("começa") << "Matrix Reloaded" << "matrix" << 1;
        QTest::newRow("palavra") << "The Matrix" << "matrix" << 2;
        QTest::newRow("dentro") << "Animatrix" << "matrix" << 3;
        // The hyphen separates words here, so both halves of "Matrix-Edition" score 2; `nomeBate`
        // below splits names differently.
        QTest::newRow("dois-pontos e hífen") << "Star Wars: Matrix-Edition" << "matrix" << 2;
        QTest::newRow("depois do hífen") << "Star Wars: Matrix-Edition" << "edition" << 2;
        // The words match one at a time, so a term with a space in it cannot equal a single word
        // and falls to 3, although the phrase is in the name.
        QTest::newRow("termo de duas palavras") << "The Star Wars Saga" << "star wars" << 3;
        QTest::newRow("acentos") << "Ação" << "acao" << 0;
    }
    void nota()
    {
        QFETCH(QString, nome);
        QFETCH(QString, termo);
        QFETCH(int, esperada);
        QCOMPARE(busca::nota(nome, termo), esperada);
    }

    // The scores in server order are 3, 2, 1, 0, 2, 1. Sorting must be stable: c stays before f
    // (both 1) and b before e (both 2), which keeps the server's own order among equals.
    void ordenarMantemEmpates()
    {
        const QList<JfItem> servidor{itemJf("a", "Animatrix"), itemJf("b", "The Matrix"), itemJf("c", "Matrix Reloaded"),
                                     itemJf("d", "Matrix"),    itemJf("e", "Neo Matrix"), itemJf("f", "Matrix Revolutions")};
        QCOMPARE(ids(busca::ordenar(servidor, QStringLiteral("matrix"))), (QStringList{"d", "c", "f", "b", "e", "a"}));
    }

    // Each word of the term must begin some word of the name, in any order: "mar ana" matches
    // because "mar" begins Maria and "ana" is Ana. One word left over, as the "x", fails the whole
    // match, and a blank term matches nobody.
    void nomeBate_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("termo");
        QTest::addColumn<bool>("bate");
        QTest::newRow("uma palavra") << "Ana Maria" << "ana" << true;
        QTest::newRow("fora de ordem") << "Ana Maria" << "mar ana" << true;
        QTest::newRow("uma sobra") << "Ana Maria" << "maria ana x" << false;
        QTest::newRow("só brancos") << "Ana Maria" << "   " << false;
        // Names are split at spaces only here, so "Jean-Luc" is one word and "luc" does not begin
        // it.
        QTest::newRow("hífen não separa") << "Jean-Luc Picard" << "luc" << false;
        QTest::newRow("acentos") << "José Wilker" << "jose wil" << true;
    }
    void nomeBate()
    {
        QFETCH(QString, nome);
        QFETCH(QString, termo);
        QFETCH(bool, bate);
        QCOMPARE(busca::nomeBate(nome, termo), bate);
    }

    // With up to five titles the first person is taken whatever the name; from six on, that
    // person's name must match the term. The 5 and 6 rows pin both sides of the limit.
    void regraDaPessoa_data()
    {
        QTest::addColumn<int>("quantos");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("escolhida");
        QTest::newRow("5 títulos, nome não bate") << 5 << "Keanu Reeves" << true;
        QTest::newRow("6 títulos, nome não bate") << 6 << "Keanu Reeves" << false;
        QTest::newRow("6 títulos, nome bate") << 6 << "Carrie Matrix" << true;
        QTest::newRow("nenhum título") << 0 << "Keanu Reeves" << true;
    }
    void regraDaPessoa()
    {
        QFETCH(int, quantos);
        QFETCH(QString, nome);
        QFETCH(bool, escolhida);
        // The second person always matches "matrix", yet the row with six titles and Keanu Reeves
        // expects no one: only the first person is considered, and the rule does not go looking
        // further down the list.
        const QList<JfItem> pessoas{itemJf("p1", nome, "Person"), itemJf("p2", "Matrix Fulano", "Person")};
        const auto pessoa = busca::pessoaEscolhida(pessoas, titulos(quantos), QStringLiteral("matrix"));
        QCOMPARE(pessoa.has_value(), escolhida);
        if (escolhida)
            QCOMPARE(pessoa->id, QStringLiteral("p1"));
        QVERIFY(!busca::pessoaEscolhida({}, {}, QStringLiteral("matrix")));
    }

    // A person's title is dropped when it is already shown, either by its own id (m1) or as one of
    // the versions of a shown title (m1-4k). What remains keeps its order.
    void extrasSemRepetir()
    {
        JfItem comCopia = itemJf("m1", "Matrix");
        comCopia.versions = {itemJf("m1", "Matrix"), itemJf("m1-4k", "Matrix 4K")};
        const QList<JfItem> daPessoa{itemJf("m1-4k", "Matrix 4K"), itemJf("x", "John Wick"), itemJf("m1", "Matrix"),
                                     itemJf("y", "Speed")};
        QCOMPARE(ids(busca::titulosExtras(daPessoa, {comCopia})), (QStringList{"x", "y"}));
    }

    // Lists the terms to retry when a search finds nothing. A term of several words first gives
    // its words whole, the longer before the shorter; then the longest word loses one letter at a
    // time, down to three letters.
    void candidatos_data()
    {
        QTest::addColumn<QString>("termo");
        QTest::addColumn<QStringList>("esperados");
        // Thirteen letters give ten candidates, from 12 letters down to 3. The term itself is not
        // among them, as it has already been searched.
        QTest::newRow("interestelarr")
            << "interestelarr" << QStringList{"interestelar", "interestela", "interestel", "intereste", "interest",
                                              "interes", "intere", "inter", "inte", "int"};
        QTest::newRow("the matrixx") << "the matrixx" << QStringList{"matrixx", "the", "matrix", "matri", "matr", "mat"};
        QTest::newRow("palavras curtas") << "ab cd" << QStringList{};
        // Cutting a three-letter word would leave two letters, below the minimum, so nothing is
        // left to try.
        QTest::newRow("uma de 3") << "abc" << QStringList{};
        // The repeated word counts once, which makes this a one-word term: "casa" is not offered
        // whole, only its cut "cas".
        QTest::newRow("repetida uma vez") << "casa casa" << QStringList{"cas"};
    }
    void candidatos()
    {
        QFETCH(QString, termo);
        QFETCH(QStringList, esperados);
        QCOMPARE(busca::candidatosSugestao(termo), esperados);
    }

    // The injected search: what was asked, and what each term answers.
    void sugestoes_data()
    {
        // Candidates are searched one after another until one finds titles; `pedidos` is the exact
        // sequence expected, so an extra or missing request fails the row.
        QTest::addColumn<QString>("termo");
        QTest::addColumn<QString>("achaEm");     // the term that finds titles; "falha" fails the second
        QTest::addColumn<QStringList>("pedidos");
        QTest::addColumn<QString>("origem");     // "busca" or "alta"
        QTest::newRow("interestelarr, quinta tentativa")
            << "interestelarr" << "interest"
            << QStringList{"interestelar", "interestela", "interestel", "intereste", "interest"} << "busca";
        // Of the ten candidates only the first five are asked for; after that the fallback list is
        // used.
        QTest::newRow("interestelarr, nada") << "interestelarr" << ""
                                             << QStringList{"interestelar", "interestela", "interestel", "intereste", "interest"}
                                             << "alta";
        QTest::newRow("the matrixx, primeira") << "the matrixx" << "matrixx" << QStringList{"matrixx"} << "busca";
        // The second request throws, and the third candidate is never tried: a failure ends the
        // search, but the caller still gets the fallback list instead of the error.
        QTest::newRow("uma falha para") << "interestelarr" << "falha" << QStringList{"interestelar", "interestela"} << "alta";
        QTest::newRow("palavras curtas: em alta") << "ab cd" << "" << QStringList{} << "alta";
    }
    void sugestoes()
    {
        QFETCH(QString, termo);
        QFETCH(QString, achaEm);
        QFETCH(QStringList, pedidos);
        QFETCH(QString, origem);
        QStringList feitos;
        // The lambda is itself a coroutine, so its captures live in the closure and not in the
        // coroutine's frame: the closure must outlive the tasks it starts. The term is taken by
        // value for the same reason.
        busca::BuscaTitulos buscar = [&](QString t, int limite) -> QCoro::Task<QList<JfItem>> {
            feitos.append(t);
            // A wrong limit is turned into a failed request, which ends the search early and
            // breaks the rows that expect titles from it.
            if (limite != 12)
                throw std::runtime_error("limite");
            // The term is recorded before this check, so a size of 2 means the second call, and
            // the failed request still counts among those made.
            if (achaEm == QLatin1String("falha") && feitos.size() == 2)
                throw std::runtime_error("rede");
            co_return t == achaEm ? titulos(8) : QList<JfItem>();
        };
        // Seven items here and eight from the search, both more than the six expected below, so
        // each source is shown to be cut to six.
        const QList<JfItem> alta{itemJf("a1", "A"), itemJf("a2", "B"), itemJf("a3", "C"), itemJf("a4", "D"),
                                 itemJf("a5", "E"), itemJf("a6", "F"), itemJf("a7", "G")};
        const auto achadas = testes::concluir(
            busca::sugestoes(termo, buscar, [] { return true; }, [&alta] { return alta; }));
        QVERIFY(achadas);
        QCOMPARE(feitos, pedidos);
        QCOMPARE(achadas->size(), 6);
        QCOMPARE(achadas->first().id, origem == QLatin1String("busca") ? QStringLiteral("t0") : QStringLiteral("a1"));
    }

    // The caller no longer wants the answer. The question is asked after the first search returns,
    // hence exactly one request, and the result is absent rather than empty: the fallback's three
    // titles must not be delivered either.
    void sugestoesAbandonadas()
    {
        int pedidos = 0;
        busca::BuscaTitulos buscar = [&](QString, int) -> QCoro::Task<QList<JfItem>> {
            ++pedidos;
            co_return QList<JfItem>();
        };
        const auto achadas = testes::concluir(
            busca::sugestoes(QStringLiteral("interestelarr"), buscar, [] { return false; }, [] { return titulos(3); }));
        QVERIFY(!achadas);
        QCOMPARE(pedidos, 1);
    }

    // Without the 4K filter the server's total is worded, not what has been loaded: 60 loaded of
    // 12345 reads "12.345 séries", and a total of zero gives no text. With the filter the loaded
    // matches are counted, and a "+" is added while fewer items were read than the total.
    void contagem_data()
    {
        QTest::addColumn<bool>("so4k");
        QTest::addColumn<int>("carregados");
        QTest::addColumn<int>("lidos");
        QTest::addColumn<int>("total");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("zero") << false << 0 << 0 << 0 << "movies" << "";
        QTest::newRow("1 filme") << false << 1 << 1 << 1 << "movies" << "1 filme";
        QTest::newRow("séries") << false << 60 << 60 << 12345 << "tvshows" << "12.345 séries";
        QTest::newRow("1 série") << false << 1 << 1 << 1 << "tvshows" << "1 série";
        QTest::newRow("coleção") << false << 3 << 3 << 3 << "" << "3 títulos";
        QTest::newRow("1 título") << false << 1 << 1 << 1 << "" << "1 título";
        QTest::newRow("milhão") << false << 0 << 0 << 1234567 << "movies" << "1.234.567 filmes";
        QTest::newRow("4K com mais") << true << 4 << 100 << 250 << "movies" << "4+ em 4K";
        QTest::newRow("4K tudo lido") << true << 4 << 250 << 250 << "movies" << "4 em 4K";
        // Unlike the unfiltered count, zero is written out here.
        QTest::newRow("4K zero") << true << 0 << 0 << 0 << "movies" << "0 em 4K";
    }
    void contagem()
    {
        QFETCH(bool, so4k);
        QFETCH(int, carregados);
        QFETCH(int, lidos);
        QFETCH(int, total);
        QFETCH(QString, tipo);
        QFETCH(QString, esperada);
        // The table column cannot hold an absent value, so an empty type stands for none, which is
        // worded as "títulos".
        const std::optional<QString> colecao = tipo.isEmpty() ? std::nullopt : std::optional<QString>(tipo);
        QCOMPARE(biblioteca::contagem(so4k, carregados, lidos, total, colecao), esperada);
    }

    // A collection opens in its own ranking, an order without a sort key; a library opens with the
    // latest additions first. The years run downwards with both ends included: 2025 - 1950 + 1 =
    // 76.
    void ordens()
    {
        const auto colecao = biblioteca::ordens(true);
        QCOMPARE(colecao.first().rotulo, QStringLiteral("Ranking"));
        QVERIFY(!colecao.first().chave);
        const auto bib = biblioteca::ordens(false);
        QCOMPARE(bib.size(), 4);
        QCOMPARE(bib.first().chave, std::optional<QString>(QStringLiteral("DateCreated,SortName")));
        QVERIFY(bib.first().descendente);
        QCOMPARE(biblioteca::anosPadrao(2025).first(), 2025);
        QCOMPARE(biblioteca::anosPadrao(2025).last(), 1950);
        QCOMPARE(biblioteca::anosPadrao(2025).size(), 76);
    }

    // The 4K search goes on by how much it has found for the requests spent: with nothing found it
    // continues at 24 requests and stops at 25, with one found it stops at 6, and with 14 found it
    // stops even after a single request.
    void busca4k_data()
    {
        QTest::addColumn<int>("achados");
        QTest::addColumn<int>("pedidos");
        QTest::addColumn<bool>("continua");
        QTest::newRow("nada em 24") << 0 << 24 << true;
        QTest::newRow("nada em 25") << 0 << 25 << false;
        QTest::newRow("um em 5") << 1 << 5 << true;
        QTest::newRow("um em 6") << 1 << 6 << false;
        QTest::newRow("13 em 1") << 13 << 1 << true;
        QTest::newRow("14 em 1") << 14 << 1 << false;
    }
    void busca4k()
    {
        QFETCH(int, achados);
        QFETCH(int, pedidos);
        QFETCH(bool, continua);
        QCOMPARE(biblioteca::continuarBusca4k(achados, pedidos), continua);
    }

    // The text rules of the search: the 40-character cut and the keys.
    void cortar_data()
    {
        // One character held as two `QChar`s, a surrogate pair. The limit counts characters, so 39
        // letters plus this one are 41 `QChar`s but still fit, and a pair must never be cut in
        // half.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("40") << QString(40, u'a') << QString(40, u'a');
        QTest::newRow("41º caractere") << QString(41, u'a') << QString(40, u'a');
        QTest::newRow("par no 40º") << QString(39, u'a') + emoji + u'b' << QString(39, u'a') + emoji;
        QTest::newRow("par no 41º") << QString(40, u'a') + emoji << QString(40, u'a');
        // 41 pairs are 82 `QChar`s; 40 characters, or 80 `QChar`s, must remain.
        QTest::newRow("só pares") << QString(emoji).repeated(41) << QString(emoji).repeated(40);
        QTest::newRow("brancos") << QStringLiteral("   ") << QStringLiteral("   ");
    }
    void cortar()
    {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        QCOMPARE(busca::cortar(texto), esperado);
    }

    // The space key does nothing on an empty text or after another space. The delete key removes
    // one whole character, both halves of a pair included, and leaves an empty text empty.
    void teclas_data()
    {
        const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("espaco");   // "-" nothing
        QTest::addColumn<QString>("apagado");
        QTest::newRow("vazio") << "" << "-" << "";
        QTest::newRow("a") << "a" << "a " << "";
        QTest::newRow("ab") << "ab" << "ab " << "a";
        QTest::newRow("ab ") << "ab " << "-" << "ab";
        QTest::newRow("par no fim") << QStringLiteral("a") + emoji << QStringLiteral("a") + emoji + u' ' << "a";
    }
    void teclas()
    {
        QFETCH(QString, texto);
        QFETCH(QString, espaco);
        QFETCH(QString, apagado);
        const std::optional<QString> comEspaco = busca::comEspaco(texto);
        QCOMPARE(comEspaco.value_or(QStringLiteral("-")), espaco);
        QCOMPARE(busca::semUltimo(texto), apagado);
    }

    // Terms are trimmed and need at least two characters. A term equal to a stored one, ignoring
    // case and accents, replaces it and moves to the front in its new spelling.
    void recentes_data()
    {
        QTest::addColumn<QStringList>("antes");
        QTest::addColumn<QString>("termo");
        QTest::addColumn<QStringList>("depois");   // empty: nothing changes
        const QStringList oito{"h", "g2", "f2", "e2", "d2", "c2", "b2", "a2"};
        QTest::newRow("a nunca") << QStringList{} << "a" << QStringList{};
        QTest::newRow("a com brancos") << QStringList{} << "  a  " << QStringList{};
        QTest::newRow("ab") << QStringList{} << "ab" << QStringList{"ab"};
        QTest::newRow("Matrix depois de matrix") << QStringList{"duna", "matrix"} << "Matrix"
                                                 << QStringList{"Matrix", "duna"};
        QTest::newRow("mesmo acento") << QStringList{"acao"} << "Ação" << QStringList{"Ação"};
        // Trimmed, the term is already at the front in the same spelling, so there is nothing to
        // save.
        QTest::newRow("o mesmo de novo") << QStringList{"ab", "cd"} << " ab " << QStringList{};
        // Eight are kept: the ninth goes in front and the oldest, "a1", drops off the end.
        QTest::newRow("nono") << QStringList{"h8", "g7", "f6", "e5", "d4", "c3", "b2", "a1"} << "i9"
                              << QStringList{"i9", "h8", "g7", "f6", "e5", "d4", "c3", "b2"};
    }
    void recentes()
    {
        QFETCH(QStringList, antes);
        QFETCH(QString, termo);
        QFETCH(QStringList, depois);
        const std::optional<QStringList> nova = busca::recentesCom(antes, termo);
        QCOMPARE(nova.value_or(QStringList()), depois);
    }

    // The desktop list drops from 5 to 4 columns at a width of 700 and stays between 3 and 10 at
    // the extremes tested, while TV has 7.
    void colunas_data()
    {
        QTest::addColumn<QString>("grade");
        QTest::addColumn<double>("largura");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<double>("cartao");   // below 0: not checked
        QTest::newRow("lista 699") << "lista" << 699.0 << false << 5 << -1.0;
        QTest::newRow("lista 700") << "lista" << 700.0 << false << 4 << -1.0;
        QTest::newRow("lista estreita") << "lista" << 300.0 << false << 3 << -1.0;
        QTest::newRow("lista larga") << "lista" << 4000.0 << false << 10 << -1.0;
        QTest::newRow("lista TV") << "lista" << 1920.0 << true << 7 << -1.0;
        // Six cards of 155 take 930 of the 1000, leaving 70 for the gaps between them.
        QTest::newRow("busca 1000") << "busca" << 1000.0 << false << 6 << 155.0;
        // Eight cards of 110 take only 880 of the 2000: on TV the cards do not stretch to fill the
        // row.
        QTest::newRow("busca TV 2000") << "busca" << 2000.0 << true << 8 << 110.0;
        // Three cards of 90 need 270, more than the 200 available: the minimum number and size win
        // over the width.
        QTest::newRow("busca estreita") << "busca" << 200.0 << false << 3 << 90.0;
        QTest::newRow("biblioteca 1000") << "biblioteca" << 1000.0 << false << 6 << -1.0;
        // 1044 splits into six cells of 174. The 1000 row gets six narrower ones, as the cell size
        // passed in is a maximum; an exact fit must not add a seventh column.
        QTest::newRow("biblioteca justa") << "biblioteca" << 1044.0 << false << 6 << -1.0;
        QTest::newRow("biblioteca TV") << "biblioteca" << 1834.0 << true << 14 << -1.0;
        // A grid not yet laid out has width 0 and must still report one column.
        QTest::newRow("biblioteca vazia") << "biblioteca" << 0.0 << false << 1 << -1.0;
    }
    void colunas()
    {
        QFETCH(QString, grade);
        QFETCH(double, largura);
        QFETCH(bool, tv);
        QFETCH(int, colunas);
        QFETCH(double, cartao);
        if (grade == QLatin1String("lista"))
            QCOMPARE(Grades::colunasMinhaLista(largura, tv), colunas);
        if (grade == QLatin1String("busca")) {
            QCOMPARE(Grades::colunasBusca(largura, tv), colunas);
            QCOMPARE(Grades::larguraBusca(largura, tv), cartao);
        }
        if (grade == QLatin1String("biblioteca"))
            QCOMPARE(Grades::colunasBiblioteca(largura, biblioteca::celulaMaxima(tv, false)), colunas);
    }

    void textosDownloads()
    {
        DownloadEntry filme;
        filme.itemId = QStringLiteral("f1");
        filme.name = QStringLiteral("O Farol");
        filme.type = QStringLiteral("Movie");
        // Exactly 1.5 × 1024³ bytes, so the sizes are in binary gigabytes. The desktop writes a
        // decimal point, TV a comma, and the TV summary one decimal place instead of two.
        filme.sizeBytes = 1610612736;
        QCOMPARE(downloads::subtituloDesktop(filme), QStringLiteral("1.50 GB"));
        QCOMPARE(downloads::subtituloTv(filme), QStringLiteral("Filme · 1,50 GB"));
        QCOMPARE(downloads::resumoTv({filme}), QStringLiteral("Assista sem internet. 1 item · 1,5 GB"));

        DownloadEntry a = filme;
        // With no size known, the subtitles leave the size out, and the summary still counts the
        // item but adds zero for it.
        a.sizeBytes.reset();
        DownloadEntry b = a;
        b.type = QStringLiteral("Episode");
        QCOMPARE(downloads::resumoTv({a, b}), QStringLiteral("Assista sem internet. 2 itens · 0,0 GB"));
        QCOMPARE(downloads::subtituloTv(a), QStringLiteral("Filme"));
        QCOMPARE(downloads::subtituloTv(b), QStringLiteral("Episódio"));
        QCOMPARE(downloads::subtituloDesktop(a), QString());
        QCOMPARE(downloads::resumoTv({}), QStringLiteral("Assista sem internet."));

        // Percentages round to the nearest whole number, halves upwards: 12.5 gives 13 and 0.5
        // gives 1.
        QCOMPARE(downloads::progresso(0.125), QStringLiteral("Baixando… 13%"));
        QCOMPARE(downloads::progresso(0.005), QStringLiteral("Baixando… 1%"));
        QCOMPARE(downloads::progresso(0), QStringLiteral("Baixando… 0%"));
        QCOMPARE(downloads::progresso(1), QStringLiteral("Baixando… 100%"));

        // The season number is left unset, so the title shows "?" in its place while keeping the
        // episode number.
        DownloadEntry ep;
        ep.name = QStringLiteral("Volta");
        ep.type = QStringLiteral("Episode");
        ep.seriesName = QStringLiteral("Terra Alta");
        ep.indexNumber = 3;
        QCOMPARE(ep.titulo(), QStringLiteral("Terra Alta — T?E3 Volta"));
    }
};

TELVIO_TESTE(QCoreApplication, TstRegras)
#include "tst_regras.moc"
