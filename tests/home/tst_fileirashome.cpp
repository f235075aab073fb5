/*
 * Checks the home's rules as plain functions over hand-made items: what enters the resume row,
 * which library a collection falls under, the order of the rows, the highlights, and the texts and
 * sizes shown. No server or window takes part. Small builders make the items, most results are
 * flattened into comma-separated ids, and one comparison then covers both content and order.
 * Nearly all tables are QTest data functions paired with the slot of the same name. Time is a
 * fixed instant handed to the functions, so results do not depend on the day the tests run.
 */
#include "support/ProgramaDeTestes.h"
#include "features/catalog/DuracaoTv.h"
#include "features/home/CartaoContinuar.h"
#include "features/home/Destaque.h"
#include "features/home/FileirasHome.h"
#include "features/home/NovaHome.h"
#include "features/home/OpcoesConfiguracao.h"

#include <QTest>
#include <QTimeZone>

using namespace telvio;

namespace {

// The reference instant for every age in the tables. comData() counts back from it and the
// functions under test receive it as the current time.
const QDateTime agora = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);

// The name repeats the id, so a test that cares about names has to set its own, as biblioteca()
// and colecao() do.
JfItem item(const QString& id, const QString& tipo = QStringLiteral("Movie"))
{
    JfItem i;
    i.id = id;
    i.name = id;
    i.type = tipo;
    return i;
}

JfItem episodio(const QString& id, const QString& serie, int temporada, int numero)
{
    JfItem i = item(id, QStringLiteral("Episode"));
    i.seriesId = serie;
    i.parentIndexNumber = temporada;
    i.indexNumber = numero;
    return i;
}

// Takes the item by value and returns the changed copy, so the builders can be nested in a table
// row: revisto(comData(episodio(...), 22)).
JfItem comData(JfItem i, int diasAtras)
{
    i.lastPlayedDate = agora.addDays(-diasAtras);
    return i;
}

JfItem revisto(JfItem i)
{
    i.rewatching = true;
    return i;
}

JfItem biblioteca(const QString& id, const QString& nome, const QString& tipo = QStringLiteral("movies"))
{
    JfItem i = item(id, QStringLiteral("CollectionFolder"));
    i.name = nome;
    i.collectionType = tipo;
    return i;
}

// Without `marca` the optional stays empty, which leaves the name as the only way to find the
// collection's library.
JfItem colecao(const QString& id, const QString& nome, std::optional<QString> marca = {})
{
    JfItem i = item(id, QStringLiteral("BoxSet"));
    i.name = nome;
    i.telvioLib = marca;
    return i;
}

// Keeps the order of the list, and an empty list gives an empty string, which is how the tables
// write "nothing".
QString ids(const QList<JfItem>& itens)
{
    QStringList l;
    for (const JfItem& i : itens)
        l << i.id;
    return l.join(QLatin1Char(','));
}

} // namespace

Q_DECLARE_METATYPE(QList<JfItem>)

class TstFileirasHome : public QObject {
    Q_OBJECT

private slots:
    // The lists are, in order, titles to resume, next episodes, and episodes already seen that
    // lend their dates; `ocultos` holds ids to hide. Each row isolates one rule.
    void resume_data()
    {
        QTest::addColumn<QList<JfItem>>("retomar");
        QTest::addColumn<QList<JfItem>>("proximos");
        QTest::addColumn<QList<JfItem>>("vistos");
        QTest::addColumn<QStringList>("ocultos");
        QTest::addColumn<QString>("esperado");

        QTest::newRow("vazio") << QList<JfItem>{} << QList<JfItem>{} << QList<JfItem>{} << QStringList{} << "";
        // Pairs with the next row: age alone removes nothing, only a rewatched title expires.
        QTest::newRow("não revisto de 30 dias fica") << QList<JfItem>{comData(item("a"), 30)} << QList<JfItem>{}
                                                     << QList<JfItem>{} << QStringList{} << "a";
        // The limit lies between 20 and 22 days. The episodes belong to different series so that
        // neither can affect the other.
        QTest::newRow("revisto de 22 dias sai, de 20 fica")
            << QList<JfItem>{revisto(comData(episodio("e1", "s1", 1, 1), 22)),
                             revisto(comData(episodio("e2", "s2", 1, 1), 20))}
            << QList<JfItem>{} << QList<JfItem>{} << QStringList{} << "e2";
        // In a rewatch the next episode takes the place of the one being resumed when it lies
        // ahead of it, so e3 leaves and e4 is the series' single entry.
        QTest::newRow("revisto S1E3 com S1E4 a seguir: S1E4 entra")
            << QList<JfItem>{revisto(comData(episodio("e3", "s", 1, 3), 1))}
            << QList<JfItem>{episodio("e4", "s", 1, 4)} << QList<JfItem>{} << QStringList{} << "e4";
        // The suggested episode lies behind the rewatched one, so the resume entry keeps its
        // place.
        QTest::newRow("revisto S1E3 com S1E2 a seguir: fica, S1E2 não entra")
            << QList<JfItem>{revisto(comData(episodio("e3", "s", 1, 3), 1))}
            << QList<JfItem>{episodio("e2", "s", 1, 2)} << QList<JfItem>{} << QStringList{} << "e3";
        // Outside a rewatch the title in progress wins, even though the next episode is ahead of
        // it.
        QTest::newRow("série com retomada não repete o próximo")
            << QList<JfItem>{comData(episodio("e3", "s", 1, 3), 1)} << QList<JfItem>{episodio("e4", "s", 1, 4)}
            << QList<JfItem>{} << QStringList{} << "e3";
        // The hidden id is the series', and it removes both the resumed e3 and the next episode
        // x4. The film has no series and stays.
        QTest::newRow("série oculta some inteira")
            << QList<JfItem>{comData(episodio("e3", "s", 1, 3), 1), comData(item("f"), 2)}
            << QList<JfItem>{episodio("x4", "s", 1, 4)} << QList<JfItem>{} << QStringList{"s"} << "f";
        // The next episode has no date of its own. It takes the latest one seen in its series, 1
        // day ago from v2 and not 9 from v1, and so comes before the film of 5 days ago.
        QTest::newRow("próximo datado pela série")
            << QList<JfItem>{comData(item("f"), 5)} << QList<JfItem>{episodio("p", "s", 2, 1)}
            << QList<JfItem>{comData(episodio("v2", "s", 1, 9), 1), comData(episodio("v1", "s", 1, 8), 9)}
            << QStringList{} << "p,f";
        // Undated titles go after the dated one and keep the order they came in, n1 before n2.
        QTest::newRow("sem data por último, na ordem")
            << QList<JfItem>{item("n1"), comData(item("d"), 3), item("n2")} << QList<JfItem>{} << QList<JfItem>{}
            << QStringList{} << "d,n1,n2";
        // The film and the episode both lack a series. If two missing ids counted as equal, the
        // episode would be dropped as a repeat of the film's series.
        QTest::newRow("sem série não casa com nada")
            << QList<JfItem>{comData(item("f"), 1)} << QList<JfItem>{item("solto", "Episode")} << QList<JfItem>{}
            << QStringList{} << "f,solto";
    }
    void resume()
    {
        QFETCH(QList<JfItem>, retomar);
        QFETCH(QList<JfItem>, proximos);
        QFETCH(QList<JfItem>, vistos);
        QFETCH(QStringList, ocultos);
        QFETCH(QString, esperado);
        QCOMPARE(ids(resumeContinuar(retomar, proximos, vistos, QSet<QString>(ocultos.begin(), ocultos.end()), agora)),
                 esperado);
    }

    // Dates of other zones compare as instants, not as written.
    void resumeComparaInstantes()
    {
        // As written, 10:00 comes before 14:00; as instants, 15:00 UTC is later than 14:00 UTC, so
        // `a` is the most recent. The current time is moved one day on because both dates fall
        // after `agora`.
        JfItem a = item("a");
        a.lastPlayedDate = QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone(-5 * 3600));   // 15:00 UTC
        JfItem b = item("b");
        b.lastPlayedDate = QDateTime(QDate(2026, 3, 1), QTime(14, 0), Qt::UTC);
        QCOMPARE(ids(resumeContinuar({b, a}, {}, {}, {}, agora.addDays(1))), QStringLiteral("a,b"));
    }

    void agrupamento_data()
    {
        QTest::addColumn<QList<JfItem>>("views");
        QTest::addColumn<QList<JfItem>>("colecoes");
        QTest::addColumn<QString>("esperado");   // library id or "-" per collection
        const QList<JfItem> duas{biblioteca("l1", "Filmes"), biblioteca("l2", "Filmes Infantis")};
        // The name "Outra" matches neither library, so only the mark can lead to l2.
        QTest::newRow("marca de biblioteca") << duas << QList<JfItem>{colecao("c", "Outra", "l2")} << "l2";
        // No library has the id "zz", so the name decides: "Filmes de 2020" contains "Filmes" but
        // not "Filmes Infantis".
        QTest::newRow("marca desconhecida: pelo nome") << duas << QList<JfItem>{colecao("c", "Filmes de 2020", "zz")}
                                                       << "l1";
        // Both library names are found in the collection's name, and the longer one is the closer
        // match.
        QTest::newRow("o nome mais longo ganha") << duas << QList<JfItem>{colecao("c", "Clássicos Filmes Infantis")}
                                                 << "l2";
        // Both names have five letters and both match. The order of the libraries breaks the tie,
        // not the position inside the collection's name, where "Drama" comes first.
        QTest::newRow("mesmo tamanho: o primeiro") << QList<JfItem>{biblioteca("a", "Anime"), biblioteca("b", "Drama")}
                                                   << QList<JfItem>{colecao("c", "Drama e Anime")} << "a";
        QTest::newRow("acentos e caixa") << QList<JfItem>{biblioteca("l", "Séries")}
                                         << QList<JfItem>{colecao("c", "MELHORES SERIES")} << "l";
        // An empty text is contained in any other, so an unnamed library would otherwise collect
        // whatever no one else claimed.
        QTest::newRow("nome vazio nunca ganha") << QList<JfItem>{biblioteca("v", "")}
                                                << QList<JfItem>{colecao("c", "Qualquer")} << "-";
    }
    void agrupamento()
    {
        QFETCH(QList<JfItem>, views);
        QFETCH(QList<JfItem>, colecoes);
        QFETCH(QString, esperado);
        const Agrupamento g = colecoesAgrupadas(views, colecoes);
        QStringList onde;
        // Walks the groups backwards, from collection to library. A collection found in no group
        // keeps "-", which makes the ungrouped case visible in the result.
        for (const JfItem& c : colecoes) {
            QString lib = QStringLiteral("-");
            for (auto i = g.grupos.cbegin(); i != g.grupos.cend(); ++i) {
                if (ids(i.value()).split(',').contains(c.id))
                    lib = i.key();
            }
            onde << lib;
        }
        QCOMPARE(onde.join(','), esperado);
    }

    void ordem_data()
    {
        QTest::addColumn<QStringList>("salva");
        QTest::addColumn<QStringList>("bibliotecas");
        QTest::addColumn<QString>("esperado");
        // With nothing saved, each library is followed by its own collections, and the collection
        // without a library closes the list.
        QTest::newRow("padrão") << QStringList{} << QStringList{} << "lib:f,col:c1,col:c2,lib:s,col:solta";
        // This list holds bare library ids, without the "lib:" prefix of the saved order. The
        // library it does not name comes after the named one and still brings its collections.
        QTest::newRow("ordem das bibliotecas") << QStringList{} << QStringList{"s"}
                                               << "lib:s,lib:f,col:c1,col:c2,col:solta";
        // c1 and c2 are not in the saved order. Each goes directly beneath lib:f, so the second
        // pushes the first down and c2 ends up above c1. The one without a library goes to the
        // end.
        QTest::newRow("salva, novas sob a biblioteca em ordem inversa")
            << QStringList{"lib:s", "lib:f"} << QStringList{} << "lib:s,lib:f,col:c2,col:c1,col:solta";
        // An entry whose library no longer exists is dropped, and the remaining entries keep their
        // saved places.
        QTest::newRow("biblioteca apagada sai") << QStringList{"lib:apagada", "col:solta", "lib:s", "lib:f", "col:c1",
                                                               "col:c2"}
                                                << QStringList{} << "col:solta,lib:s,lib:f,col:c1,col:c2";
    }
    void ordem()
    {
        QFETCH(QStringList, salva);
        QFETCH(QStringList, bibliotecas);
        QFETCH(QString, esperado);
        // The names do the grouping: "Filmes A" and "Filmes B" contain "Filmes", while "Outra"
        // matches no library.
        DadosHome d;
        d.views = {biblioteca("f", "Filmes"), biblioteca("s", "Séries", "tvshows")};
        d.colecoes = {colecao("c1", "Filmes A"), colecao("c2", "Filmes B"), colecao("solta", "Outra")};
        d.ordemSalva = salva;
        d.ordemBibliotecas = bibliotecas;
        QCOMPARE(ordemHome(d).join(','), esperado);
    }

    void fileiras()
    {
        DadosHome d;
        d.views = {biblioteca("f", "Filmes"), biblioteca("s", "Séries", "tvshows"), biblioteca("m", "Música", "music")};
        d.colecoes = {colecao("c", "Outra")};
        QStringList linhas;
        // Each row becomes "id|subtitle|id to see all|c", where the last part is set only for the
        // resume row. Missing optionals leave their part empty, as in "view-m||m|". No titles are
        // given, so the list also shows that the rows are made before they have content.
        for (const TvFileira& f : fileirasTv(d, agora))
            linhas << f.id + '|' + f.subtitulo.value_or("") + '|' + (f.verTodos ? f.verTodos->id : "") + '|'
                          + (f.continuar ? "c" : "");
        QCOMPARE(linhas, (QStringList{"continuar|||c", "minha-lista|||", "novos-f|Novos filmes||",
                                      "view-f|Adicionados recentemente|f|", "eps-f|Novos episódios||",
                                      "view-s|Adicionados recentemente|s|", "eps-s|Novos episódios||", "view-m||m|",
                                      "eps-m|Novos episódios||", "col-c||c|"}));
    }

    void destaques_data()
    {
        QTest::addColumn<QList<TvFileira>>("fileiras");
        QTest::addColumn<QString>("esperado");
        const QList<JfItem> dez{item("1"), item("2"), item("3"), item("4"), item("5"),
                                item("6"), item("7"), item("8"), item("9"), item("10")};
        // Uses the id as the title as well, since only the id, the items and the resume flag
        // matter to these cases.
        const auto fileira = [](QString id, QList<JfItem> itens, bool continuar = false) {
            return TvFileira{id, id, std::nullopt, itens, std::nullopt, continuar};
        };
        QTest::newRow("dez filmes: os seis primeiros") << QList<TvFileira>{fileira("view-a", dez)} << "1,2,3,4,5,6";
        // Episodes do not count, which leaves x and y, too few for the highlights. The next row is
        // then used alone, and the two films are not mixed into it.
        QTest::newRow("dois filmes e episódios: a próxima")
            << QList<TvFileira>{fileira("view-a", {item("x"), episodio("e1", "s", 1, 1), episodio("e2", "s", 1, 2),
                                                   item("y")}),
                                fileira("col-b", {item("p"), item("q"), item("r")})}
            << "p,q,r";
        // Both rows have ten films, so the empty result comes from which rows they are and not
        // from a lack of titles.
        QTest::newRow("continuar e minha lista nunca")
            << QList<TvFileira>{fileira("continuar", dez, true), fileira("minha-lista", dez)} << "";
    }
    void destaques()
    {
        QFETCH(QList<TvFileira>, fileiras);
        QFETCH(QString, esperado);
        QCOMPARE(ids(destaquesDe(fileiras)), esperado);
    }

    // The meaning of `b` depends on the operation: for "arrastar" it is the final index, for
    // "mover" it is a step up (-1) or down (1).
    void editorDeOrdem_data()
    {
        QTest::addColumn<QString>("operacao");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("esperado");   // "-" when nothing changes
        // The target is the index after the entry is taken out: removing "1" leaves 2,3 and
        // inserting it at 1 gives 2,1,3.
        QTest::newRow("arrastar o primeiro para baixo do segundo") << "arrastar" << 0 << 1 << "2,1,3";
        QTest::newRow("arrastar o primeiro para o fim") << "arrastar" << 0 << 2 << "2,3,1";
        QTest::newRow("soltar no lugar") << "arrastar" << 1 << 1 << "-";
        // 0 - 1 falls before the start, and in the next row 2 + 1 falls past the end. Both give no
        // new order, so a caller can tell that there is nothing to save.
        QTest::newRow("subir o primeiro") << "mover" << 0 << -1 << "-";
        QTest::newRow("descer o último") << "mover" << 2 << 1 << "-";
        QTest::newRow("descer o primeiro") << "mover" << 0 << 1 << "2,1,3";
    }
    void editorDeOrdem()
    {
        QFETCH(QString, operacao);
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, esperado);
        const QStringList ordem{"1", "2", "3"};
        const auto nova = operacao == "mover" ? moverFileira(ordem, a, b) : reordenarFileira(ordem, a, b);
        QCOMPARE(nova ? nova->join(',') : QStringLiteral("-"), esperado);
    }

    void nomeDaFileira()
    {
        const QList<JfItem> views{biblioteca("f", "Filmes")};
        const QList<JfItem> colecoes{colecao("c", "Clássicos")};
        QCOMPARE(nomeFileira("lib:f", views, colecoes), QStringLiteral("Filmes"));
        QCOMPARE(nomeFileira("col:c", views, colecoes), QStringLiteral("Clássicos"));
        // The prefix chooses the list to search. The id "c" exists, but as a collection, so asking
        // for it as a library finds nothing.
        QCOMPARE(nomeFileira("lib:c", views, colecoes), QStringLiteral("?"));
        QCOMPARE(nomeFileira("col:sumiu", views, colecoes), QStringLiteral("?"));
    }

    void linhaDoContinuar_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QVariant>("temporada");
        QTest::addColumn<QVariant>("episodio");
        QTest::addColumn<qint64>("restanteSegundos");   // -1: no run time
        QTest::addColumn<QVariant>("percentual");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<double>("fracao");
        QTest::newRow("episódio sem números") << "Episode" << QVariant() << QVariant() << qint64(-1) << QVariant()
                                              << "T?:E?" << 0.0;
        // 90 seconds show as 1 minute: only whole minutes count.
        QTest::newRow("faltam 1 min") << "Episode" << QVariant(1) << QVariant(2) << qint64(90) << QVariant(50.0)
                                      << "T1:E2 · faltam 1 min" << 0.5;
        // Less than a whole minute leaves the text out, but the bar is still drawn at 99 / 100.
        QTest::newRow("59 s: sem tempo") << "Movie" << QVariant() << QVariant() << qint64(59) << QVariant(99.0) << ""
                                         << 0.99;
        // There are 600 seconds left by the ticks, yet without a percentage the text stays empty.
        QTest::newRow("sem percentual: sem tempo") << "Movie" << QVariant() << QVariant() << qint64(600) << QVariant()
                                                   << "" << 0.0;
        // The bar stops at 1.0, while the text comes from the ticks and is unaffected: 600 / 60
        // gives 10 minutes.
        QTest::newRow("120 %: barra cheia") << "Movie" << QVariant() << QVariant() << qint64(600) << QVariant(120.0)
                                            << "faltam 10 min" << 1.0;
    }
    void linhaDoContinuar()
    {
        QFETCH(QString, tipo);
        QFETCH(QVariant, temporada);
        QFETCH(QVariant, episodio);
        QFETCH(qint64, restanteSegundos);
        QFETCH(QVariant, percentual);
        QFETCH(QString, linha);
        QFETCH(double, fracao);
        JfItem i = item("x", tipo);
        // An invalid variant leaves the field unset, which is not the same as season or episode 0.
        if (temporada.isValid())
            i.parentIndexNumber = temporada.toInt();
        if (episodio.isValid())
            i.indexNumber = episodio.toInt();
        if (restanteSegundos >= 0) {
            // Ticks run at 10,000,000 a second. The title lasts one hour and the position is
            // worked back from what should remain: 90 seconds left puts it at 3510.
            i.runTimeTicks = qint64(3600) * 10000000;
            i.playbackPositionTicks = (3600 - restanteSegundos) * 10000000;
        }
        if (percentual.isValid())
            i.playedPercentage = percentual.toDouble();
        QCOMPARE(linhaContinuar(i), linha);
        QCOMPARE(fracaoAssistida(i), fracao);
    }

    void alturaDoDestaque_data()
    {
        QTest::addColumn<double>("janela");
        QTest::addColumn<double>("altura");
        // The three rows show the lower limit, the proportional range and the upper limit. 528 is
        // 0.66 of 800; the same share would give 330 for 500 and 792 for 1200, outside 420 to 640.
        QTest::newRow("500") << 500.0 << 420.0;
        QTest::newRow("800") << 800.0 << 528.0;
        QTest::newRow("1200") << 1200.0 << 640.0;
    }
    void alturaDoDestaque()
    {
        QFETCH(double, janela);
        QFETCH(double, altura);
        QCOMPARE(alturaDestaque(janela), altura);
    }

    void informacaoDoDestaque()
    {
        JfItem serie = item("s", "Series");
        serie.productionYear = 2020;
        // 600,000,000 ticks make a minute. The series has a run time of 45 minutes, which does not
        // appear in its line, and only three of its four genres do.
        serie.runTimeTicks = qint64(45) * 600000000;
        serie.genres = {"Drama", "Crime", "Mistério", "Ação"};
        QCOMPARE(informacaoDestaque(serie), QStringLiteral("2020  ·  Drama  ·  Crime  ·  Mistério"));
        JfItem filme = item("f");
        filme.runTimeTicks = qint64(135) * 600000000;
        // 135 minutes are 2 hours and 15 minutes; below one hour, as in the 59-minute check
        // further down, the hour part is left out.
        QCOMPARE(informacaoDestaque(filme), QStringLiteral("2 h 15 min"));
        QCOMPARE(informacaoDestaque(item("vazio")), QString());
        QCOMPARE(duracaoTv(qint64(59) * 600000000), QStringLiteral("59 min"));
    }

    void perfilDoMenuLateral()
    {
        const Perfil ana{"a", "Ana", 1, false};
        const Perfil bia{"b", "Bia", 2, true};
        // Bia carries the flag and comes first in the list, so finding Ana shows that the id has
        // priority over both.
        QCOMPARE(perfilDoMenu(QStringLiteral("a"), {bia, ana}), std::optional<Perfil>(ana));
        QCOMPARE(perfilDoMenu(QStringLiteral("sumiu"), {ana, bia}), std::optional<Perfil>(bia));
        // Without a match and without a flagged profile the answer is empty, and the first profile
        // is not used as a substitute.
        QCOMPARE(perfilDoMenu(QStringLiteral("sumiu"), {ana}), std::nullopt);
    }

    void configuracoes()
    {
        // A value the options do not know shows itself.
        QCOMPARE(rotuloCurto(opcoes::idiomaAudio(), "jpn"), QStringLiteral("jpn"));
        // -1 means that no option is selected; the label above still shows the raw value.
        QCOMPARE(indiceValor(opcoes::idiomaAudio(), "jpn"), -1);
        QCOMPARE(rotuloCurto(opcoes::qualidade(), "720"), QStringLiteral("720p"));
        QCOMPARE(nota4k(true, {}), QStringLiteral("Este aparelho toca 4K: o automático escolhe a 4K"));
        // Only the capability reported as false is named in the note. With an empty map, as in the
        // next check, all three are listed.
        QCOMPARE(nota4k(false, {{"tela4k", true}, {"hevc4k", false}, {"hdr10", true}}),
                 QStringLiteral("Este aparelho não toca 4K nativo (decodificador): o automático escolhe Full HD"));
        QCOMPARE(nota4k(false, {}),
                 QStringLiteral("Este aparelho não toca 4K nativo (tela, decodificador, HDR): o automático escolhe Full HD"));
    }
};

// Nothing here creates a window or an image, so a core application is enough.
TELVIO_TESTE(QCoreApplication, TstFileirasHome)
#include "tst_fileirashome.moc"
