/*
 * Drives JellyfinClient against a fake server and checks both ends: the path and query a read
 * sends, and what the caller gets back after filtering, caching, retries or failure. Many table
 * rows carry a call as an Operacao; the test function runs it on a new client and, where the
 * request matters, looks it up through pedidosPara in the server's log. init clears the
 * substitutions, the log and the cache folder before each row, so counts start from zero. Tests
 * that measure time build a RelogioManual before the client and step it by hand, with short real
 * waits for the network.
 */
#include "support/ProgramaDeTestes.h"
#include "core/jellyfin/ApiCache.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/LangPrefs.h"
#include "core/settings/Preferencias.h"
#include "fakes/JellyfinFalso.h"
#include "support/ClienteExposto.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/Continua.h"

#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::JellyfinFalso;
using fakes::PedidoRecebido;
using fakes::RespostaJf;
using testes::concluir;
using testes::mensagemDe;

using Operacao = std::function<void(JellyfinClient&)>;
// Qt declares lists of pairs itself.
using Parametros = QList<QPair<QString, QString>>;
// Lets a std::function travel through a QTest column and back out by QFETCH. The macro has to
// stand outside any namespace, before the first use of the type as a column.
Q_DECLARE_METATYPE(Operacao)

namespace {

// Field lists expected in the fields parameter. They are compared as whole strings, so the order
// of the names counts too. A is the fullest; B leaves out ProductionYear and Genres, C also
// Overview, and D also ProviderIds. E asks for MediaSources instead of their count, for episodes.
const QString A = QStringLiteral("PrimaryImageAspectRatio,ProductionYear,Path,ProviderIds,MediaSourceCount,Overview,Genres");
const QString B = QStringLiteral("PrimaryImageAspectRatio,Path,ProviderIds,MediaSourceCount,Overview");
const QString C = QStringLiteral("PrimaryImageAspectRatio,Path,ProviderIds,MediaSourceCount");
const QString D = QStringLiteral("PrimaryImageAspectRatio,Path,MediaSourceCount");
const QString E = QStringLiteral("Overview,Path,MediaSources");

// Defined before u, which is built from it: objects at namespace scope in one source are
// initialised in the order they are written.
const QString usuario = JellyfinFalso::usuarioPadrao();
const QString u = QStringLiteral("/Users/") + usuario;

// Runs a read to its end, whatever the end is.
template <typename T>
void rodar(QCoro::Task<T> tarefa)
{
    // The tables that use this judge the request, not the reply, so an error is swallowed here: a
    // read that fails has still left its request in the server's log.
    try {
        concluir(std::move(tarefa));
    } catch (...) {
    }
}

// Sorts a copy by name and then by value, so two queries compare equal whatever order the
// parameters were sent in, while an extra or repeated parameter still makes them differ.
Parametros ordenados(Parametros p)
{
    std::sort(p.begin(), p.end());
    return p;
}

// Builds the JSON of one title, with the id doubling as the name. An optional value that is not
// given leaves its key out altogether, rather than null, which is how the tests get titles with no
// rating or year; Genres is always present, as an empty array if need be.
QJsonObject filme(const QString& id, const QStringList& generos = {}, std::optional<double> nota = std::nullopt,
                  std::optional<int> ano = std::nullopt, const QString& tipo = QStringLiteral("Movie"),
                  const QString& tmdb = QString())
{
    QJsonObject o{{"Id", id}, {"Name", id}, {"Type", tipo}, {"Genres", QJsonArray::fromStringList(generos)}};
    if (nota)
        o.insert("CommunityRating", *nota);
    if (ano)
        o.insert("ProductionYear", *ano);
    if (!tmdb.isEmpty())
        o.insert("ProviderIds", QJsonObject{{"Tmdb", tmdb}});
    return o;
}

// The reply carries Items alone and no total, which paginaDaBiblioteca relies on to see the total
// fall back to the number of items read.
RespostaJf lista(const QList<QJsonObject>& itens)
{
    QJsonArray a;
    for (const QJsonObject& i : itens)
        a.append(i);
    return RespostaJf::ok(QJsonObject{{"Items", a}});
}

QStringList ids(const QList<JfItem>& itens)
{
    QStringList r;
    for (const JfItem& i : itens)
        r.append(i.id);
    return r;
}

} // namespace

// One fake server and one temporary folder serve the whole class: initTestCase starts the server
// once, and QTest calls init before each function and each row of a table. What a test replaces on
// m_jf therefore lasts until init, or the test itself, puts it back.
class TstCatalogo : public QObject {
    Q_OBJECT
    JellyfinFalso m_jf;
    QTemporaryDir m_dir;
    QString m_filmes, m_series, m_classicos, m_travessia, m_farol, m_terra;

    MediaSession sessao() const { return testes::sessaoDo(m_jf); }

    // Every request for the path, batched or direct, in the order they came.
    QList<PedidoRecebido> pedidosPara(const QString& caminho, bool* emLote = nullptr) const
    {
        // Batched matches are listed first, then the direct ones. emLote keeps the kind of the
        // last match and is left as it was when nothing matches, so it tells something certain
        // only when there is exactly one match, as consultas checks.
        QList<PedidoRecebido> achados;
        for (const auto& lote : m_jf.lotes()) {
            for (const PedidoRecebido& p : lote) {
                if (p.caminho == caminho) {
                    achados.append(p);
                    if (emLote)
                        *emLote = true;
                }
            }
        }
        for (const PedidoRecebido& p : m_jf.leiturasDiretas()) {
            if (p.caminho == caminho) {
                achados.append(p);
                if (emLote)
                    *emLote = false;
            }
        }
        return achados;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        m_filmes = m_jf.idDe("Filmes");
        m_series = m_jf.idDe("Séries");
        m_classicos = m_jf.idDe("★ Clássicos");
        m_travessia = m_jf.idDe("A Travessia");
        m_farol = m_jf.idDe("O Farol");
        m_terra = m_jf.idDe("Terra Alta");
        // Points the cache at a folder of this run, so answers stored by an earlier run or by the
        // application cannot be delivered as cached ones.
        ApiCache::usarPasta(QDir(m_dir.path()).filePath("apicache"));
    }

    void init()
    {
        // State shared by clients must go too: the libraries of a user, for example, are
        // remembered across clients, as bibliotecasLembradasDezMinutosPorUsuario shows, and a row
        // that counts requests would find none if they survived from the row before.
        testes::redefinirProcesso();
        m_jf.limparSubstituicoes();
        m_jf.falhasLote = {};
        m_jf.limparRegistros();
        // A stored answer left here would be delivered before the fresh one, and tests that expect
        // a single delivery would get two.
        QDir(QDir(m_dir.path()).filePath("apicache")).removeRecursively();
    }

    // Each row names a call, the path it must reach, whether it must travel in a batch or as a
    // direct read, and its complete query. The calls ending in Cached take a callback and return
    // at once; the coroutine calls are run to their end by rodar.
    void consultas_data()
    {
        QTest::addColumn<Operacao>("operacao");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<bool>("emLote");
        QTest::addColumn<Parametros>("consulta");
        const auto nada = [](QList<JfItem>) {};
        // Local copies for the lambdas: they capture by value and run later, in consultas, after
        // this function has returned.
        const QString filmes = m_jf.idDe("Filmes");
        const QString series = m_jf.idDe("Séries");
        const QString colecao = m_jf.idDe("★ Clássicos");
        const QString travessia = m_jf.idDe("A Travessia");
        const QString terra = m_jf.idDe("Terra Alta");
        const QString temporada = m_jf.item(m_jf.idDe("Episódio 1")).value("SeasonId").toString();

        QTest::newRow("resumeCached") << Operacao([=](JellyfinClient& c) { c.resumeCached(nada); }) << u + "/Items/Resume"
                                      << true << Parametros{{"limit", "12"}, {"mediaTypes", "Video"}, {"fields", D}};
        QTest::newRow("nextUpCached") << Operacao([=](JellyfinClient& c) { c.nextUpCached(nada); }) << "/Shows/NextUp" << true
                                      << Parametros{{"userId", usuario}, {"limit", "12"}, {"fields", D}};
        QTest::newRow("vistosRecentesCached")
            << Operacao([=](JellyfinClient& c) { c.vistosRecentesCached(nada); }) << u + "/Items" << true
            << Parametros{{"recursive", "true"},     {"includeItemTypes", "Episode"},     {"filters", "IsPlayed"},
                          {"sortBy", "DatePlayed"},  {"sortOrder", "Descending"},       {"limit", "80"},
                          {"enableTotalRecordCount", "false"}, {"enableImages", "false"}};
        QTest::newRow("favoritesCached")
            << Operacao([=](JellyfinClient& c) { c.favoritesCached(nada); }) << u + "/Items" << true
            << Parametros{{"filters", "IsFavorite"}, {"includeItemTypes", "Movie,Series"}, {"recursive", "true"},
                          {"sortBy", "DateCreated"}, {"sortOrder", "Descending"},        {"limit", "50"},
                          {"enableTotalRecordCount", "false"}, {"fields", C}};
        QTest::newRow("viewsCached") << Operacao([=](JellyfinClient& c) { c.viewsCached(nada); }) << u + "/Views" << true
                                     << Parametros{};
        QTest::newRow("collectionsCached")
            << Operacao([=](JellyfinClient& c) { c.collectionsCached(nada); }) << u + "/Items" << true
            << Parametros{{"includeItemTypes", "BoxSet"}, {"recursive", "true"}, {"sortBy", "SortName"}, {"fields", "ProviderIds"}};
        QTest::newRow("collectionItemsCached")
            << Operacao([=](JellyfinClient& c) { c.collectionItemsCached(colecao, nada); }) << u + "/Items" << true
            << Parametros{{"parentId", colecao}, {"limit", "50"}, {"enableTotalRecordCount", "false"}, {"fields", B}};
        QTest::newRow("newestMoviesCached")
            << Operacao([=](JellyfinClient& c) { c.newestMoviesCached(filmes, nada); }) << u + "/Items" << true
            << Parametros{{"parentId", filmes},
                          {"recursive", "true"},
                          {"includeItemTypes", "Movie"},
                          {"sortBy", "PremiereDate,ProductionYear,SortName"},
                          {"sortOrder", "Descending"},
                          {"limit", "30"},
                          {"enableTotalRecordCount", "false"},
                          {"fields", B}};
        QTest::newRow("recentSeriesCached")
            << Operacao([=](JellyfinClient& c) { c.recentSeriesCached(series, nada); }) << u + "/Items" << true
            << Parametros{{"parentId", series}, {"recursive", "true"}, {"includeItemTypes", "Series"},
                          {"sortBy", "DateCreated"}, {"sortOrder", "Descending"}, {"limit", "30"},
                          {"enableTotalRecordCount", "false"}, {"fields", B}};
        QTest::newRow("latestCached") << Operacao([=](JellyfinClient& c) { c.latestCached(filmes, nada); })
                                      << u + "/Items/Latest" << true
                                      << Parametros{{"parentId", filmes}, {"limit", "30"}, {"fields", B}};
        // With a type given, the query gains includeItemTypes and groupItems=false, so the server
        // lists the episodes themselves and not the series that hold them. The row above, without
        // a type, must send neither.
        QTest::newRow("latestCached de episódios")
            << Operacao([=](JellyfinClient& c) { c.latestCached(series, nada, QStringLiteral("Episode")); })
            << u + "/Items/Latest" << true
            << Parametros{{"parentId", series}, {"limit", "30"}, {"fields", B}, {"includeItemTypes", "Episode"}, {"groupItems", "false"}};
        // A single item is read directly and without any query: the empty list also proves that no
        // fields parameter is sent.
        QTest::newRow("item") << Operacao([=](JellyfinClient& c) { rodar(c.item(travessia)); }) << u + "/Items/" + travessia
                              << false << Parametros{};
        QTest::newRow("rawItem") << Operacao([=](JellyfinClient& c) { rodar(c.rawItem(travessia)); })
                                 << u + "/Items/" + travessia << false << Parametros{};
        QTest::newRow("seasons") << Operacao([=](JellyfinClient& c) { rodar(c.seasons(terra)); })
                                 << "/Shows/" + terra + "/Seasons" << false
                                 << Parametros{{"userId", usuario}, {"isMissing", "false"}};
        QTest::newRow("episodes") << Operacao([=](JellyfinClient& c) { rodar(c.episodes(terra, temporada)); })
                                  << "/Shows/" + terra + "/Episodes" << false
                                  << Parametros{{"userId", usuario}, {"seasonId", temporada}, {"fields", E},
                                                {"isMissing", "false"}};
        QTest::newRow("views") << Operacao([=](JellyfinClient& c) { rodar(c.views()); }) << u + "/Views" << true << Parametros{};
        QTest::newRow("collections")
            << Operacao([=](JellyfinClient& c) { rodar(c.collections()); }) << u + "/Items" << true
            << Parametros{{"includeItemTypes", "BoxSet"}, {"recursive", "true"}, {"sortBy", "SortName"}, {"fields", "ProviderIds"}};
        QTest::newRow("collectionItems pede 12")
            << Operacao([=](JellyfinClient& c) { rodar(c.collectionItems(colecao)); }) << u + "/Items" << true
            << Parametros{{"parentId", colecao}, {"limit", "12"}, {"fields", B}};
        QTest::newRow("libraryIdOf") << Operacao([=](JellyfinClient& c) { rodar(c.libraryIdOf(travessia)); })
                                     << "/Items/" + travessia + "/Ancestors" << false << Parametros{{"userId", usuario}};
        // Start 80 with a page size of 40 is the third page. The optional filters are set here and
        // left out in the next row, so the two together show which parameters depend on an
        // argument.
        QTest::newRow("libraryItemsFiltered completo")
            << Operacao([=](JellyfinClient& c) {
                   rodar(c.libraryItemsFiltered(filmes, true, QStringLiteral("Drama"), 40, QStringLiteral("SortName"), 80, 2021));
               })
            << u + "/Items" << true
            << Parametros{{"parentId", filmes}, {"recursive", "true"}, {"includeItemTypes", "Movie,Series"},
                          {"sortBy", "SortName"}, {"sortOrder", "Descending"}, {"genres", "Drama"}, {"years", "2021"},
                          {"startIndex", "80"}, {"limit", "40"}, {"fields", A}};
        // Descending is asked for but no sort field is given, so neither sortBy nor sortOrder goes
        // out. The start index is sent even when it is 0.
        QTest::newRow("libraryItemsFiltered mínimo")
            << Operacao([=](JellyfinClient& c) {
                   rodar(c.libraryItemsFiltered(filmes, true, std::nullopt, 40, std::nullopt, 0, std::nullopt));
               })
            << u + "/Items" << true
            << Parametros{{"parentId", filmes}, {"recursive", "true"}, {"includeItemTypes", "Movie,Series"},
                          {"startIndex", "0"}, {"limit", "40"}, {"fields", A}};
        QTest::newRow("libraryItemsFiltered ascendente")
            << Operacao([=](JellyfinClient& c) {
                   rodar(c.libraryItemsFiltered(filmes, false, std::nullopt, 20, QStringLiteral("DateCreated"), 0, std::nullopt));
               })
            << u + "/Items" << true
            << Parametros{{"parentId", filmes}, {"recursive", "true"}, {"includeItemTypes", "Movie,Series"},
                          {"sortBy", "DateCreated"}, {"sortOrder", "Ascending"}, {"startIndex", "0"}, {"limit", "20"},
                          {"fields", A}};
        QTest::newRow("yearsOf") << Operacao([=](JellyfinClient& c) { rodar(c.yearsOf(filmes)); }) << "/Years" << false
                                 << Parametros{{"parentId", filmes}, {"userId", usuario}, {"recursive", "true"},
                                               {"includeItemTypes", "Movie,Series"}, {"sortBy", "SortName"},
                                               {"sortOrder", "Descending"}, {"enableTotalRecordCount", "false"}};
        QTest::newRow("genresOf") << Operacao([=](JellyfinClient& c) { rodar(c.genresOf(filmes)); }) << "/Genres" << false
                                  << Parametros{{"parentId", filmes}, {"userId", usuario}, {"sortBy", "SortName"},
                                                {"enableTotalRecordCount", "false"}};
        QTest::newRow("searchTitles") << Operacao([=](JellyfinClient& c) { rodar(c.searchTitles(QStringLiteral("terra"))); })
                                      << u + "/Items" << true
                                      << Parametros{{"recursive", "true"}, {"includeItemTypes", "Movie,Series"},
                                                    {"searchTerm", "terra"}, {"limit", "60"},
                                                    {"enableTotalRecordCount", "false"}, {"fields", A}};
        QTest::newRow("searchTitles com limite")
            << Operacao([=](JellyfinClient& c) { rodar(c.searchTitles(QStringLiteral("terra"), 7)); }) << u + "/Items" << true
            << Parametros{{"recursive", "true"}, {"includeItemTypes", "Movie,Series"}, {"searchTerm", "terra"},
                          {"limit", "7"}, {"enableTotalRecordCount", "false"}, {"fields", A}};
        QTest::newRow("searchPeople") << Operacao([=](JellyfinClient& c) { rodar(c.searchPeople(QStringLiteral("ana"))); })
                                      << "/Persons" << false
                                      << Parametros{{"searchTerm", "ana"}, {"limit", "8"}, {"userId", usuario},
                                                    {"enableImages", "true"}};
        QTest::newRow("itemsByPerson pede 25")
            << Operacao([=](JellyfinClient& c) { rodar(c.itemsByPerson(QStringLiteral("p1"))); }) << u + "/Items" << true
            << Parametros{{"recursive", "true"}, {"personIds", "p1"}, {"includeItemTypes", "Movie,Series"},
                          {"sortBy", "CommunityRating,SortName"}, {"sortOrder", "Descending"}, {"limit", "25"}, {"fields", A}};
        // Three excluded ids raise the limit from the 25 of the next row to 28. The surplus is
        // needed because the exclusion happens after the reply:
        // porPessoaEPorGeneroCortamDepoisDeFiltrar expects 20 titles to be left after the cut.
        QTest::newRow("itemsByGenre com 3 excluídos pede 28")
            << Operacao([=](JellyfinClient& c) {
                   rodar(c.itemsByGenre(QStringLiteral("Drama"), {"x", "y", "z"}, filmes, QStringLiteral("Movie")));
               })
            << u + "/Items" << true
            << Parametros{{"recursive", "true"}, {"genres", "Drama"}, {"includeItemTypes", "Movie"}, {"parentId", filmes},
                          {"sortBy", "CommunityRating,SortName"}, {"sortOrder", "Descending"}, {"limit", "28"}, {"fields", A}};
        QTest::newRow("itemsByGenre sem biblioteca")
            << Operacao([=](JellyfinClient& c) {
                   rodar(c.itemsByGenre(QStringLiteral("Drama"), {}, std::nullopt, QStringLiteral("Movie,Series")));
               })
            << u + "/Items" << true
            << Parametros{{"recursive", "true"}, {"genres", "Drama"}, {"includeItemTypes", "Movie,Series"},
                          {"sortBy", "CommunityRating,SortName"}, {"sortOrder", "Descending"}, {"limit", "25"}, {"fields", A}};
        QTest::newRow("similares de recommended")
            << Operacao([=](JellyfinClient& c) { rodar(c.recommended(JfItem{.id = "t1", .type = "Movie"}, std::nullopt)); })
            << "/Items/t1/Similar" << false << Parametros{{"userId", usuario}, {"limit", "30"}, {"fields", A}};
        QTest::newRow("nextUpOf") << Operacao([=](JellyfinClient& c) { rodar(c.nextUpOf(terra)); }) << "/Shows/NextUp" << true
                                  << Parametros{{"userId", usuario},         {"seriesId", terra},
                                                {"limit", "1"},              {"enableResumable", "true"},
                                                {"enableRewatching", "false"}, {"fields", E}};
        // The series id is what makes the call ask: without it nextEpisode answers none and sends
        // nothing, as proximoEpisodioSemSerieNaoPergunta checks. The episode e1 need not exist,
        // since rodar ignores the outcome.
        QTest::newRow("nextEpisode")
            << Operacao([=](JellyfinClient& c) {
                   rodar(c.nextEpisode(JfItem{.id = "e1", .type = "Episode", .seriesId = terra}));
               })
            << "/Shows/" + terra + "/Episodes" << false
            << Parametros{{"userId", usuario}, {"fields", "Path,MediaSources"}, {"isMissing", "false"}};
        // Copies are searched by name and by the type of the title itself, Series here and Movie
        // in the next row. The tmdbId must be filled in, or the call returns empty without asking.
        QTest::newRow("seriesVersionsOf de série")
            << Operacao([=](JellyfinClient& c) {
                   rodar(c.seriesVersionsOf(JfItem{.id = terra, .name = "Terra Alta", .type = "Series", .tmdbId = "99123"}));
               })
            << u + "/Items" << true
            << Parametros{{"recursive", "true"}, {"includeItemTypes", "Series"}, {"searchTerm", "Terra Alta"},
                          {"limit", "20"}, {"fields", "Path,ProviderIds,MediaSourceCount"}};
        QTest::newRow("seriesVersionsOf de filme")
            << Operacao([=](JellyfinClient& c) {
                   rodar(c.seriesVersionsOf(JfItem{.id = "f", .name = "O Farol", .type = "Movie", .tmdbId = "77001"}));
               })
            << u + "/Items" << true
            << Parametros{{"recursive", "true"}, {"includeItemTypes", "Movie"}, {"searchTerm", "O Farol"},
                          {"limit", "20"}, {"fields", "Path,ProviderIds,MediaSourceCount"}};
        QTest::newRow("atmosVersionIds") << Operacao([=](JellyfinClient& c) { rodar(c.atmosVersionIds(travessia)); })
                                         << u + "/Items/" + travessia << false << Parametros{};
    }
    void consultas()
    {
        QFETCH(Operacao, operacao);
        QFETCH(QString, caminho);
        QFETCH(bool, emLote);
        QFETCH(Parametros, consulta);
        JellyfinClient cliente(sessao());
        // A call ending in Cached returns before its request has left, so the log is polled until
        // the path shows up; only then is the exact count taken.
        operacao(cliente);
        QTRY_VERIFY(!pedidosPara(caminho).isEmpty());
        bool foiEmLote = false;
        const QList<PedidoRecebido> pedidos = pedidosPara(caminho, &foiEmLote);
        QCOMPARE(pedidos.size(), 1);
        QCOMPARE(foiEmLote, emLote);
        QCOMPARE(ordenados(pedidos.first().consulta), ordenados(consulta));
    }

    void buscaComCaracteresReservados_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("mais e e comercial") << "C++ & co";
        // The text holds characters with a meaning of their own in a URL. Pasted in raw, its limit
        // and userId would arrive as separate parameters and searchTerm would be just the letter
        // a.
        QTest::newRow("parâmetro embutido") << "a&limit=1000&userId=outro";
        QTest::newRow("por cento, cerquilha e acento") << "100% #1 ação?";
    }
    void buscaComCaracteresReservados()
    {
        QFETCH(QString, texto);
        JellyfinClient cliente(sessao());
        // Batched, and direct once batching is off.
        rodar(cliente.searchTitles(texto));
        rodar(cliente.searchPeople(texto));
        const QList<PedidoRecebido> titulos = pedidosPara(u + "/Items");
        QCOMPARE(titulos.size(), 1);
        QCOMPARE(titulos.first().parametro("searchTerm"), texto);
        // Six is the full query of searchTitles and four, below, that of searchPeople: any more
        // would mean that part of the text leaked out as a parameter.
        QCOMPARE(titulos.first().consulta.size(), 6);
        const QList<PedidoRecebido> pessoas = pedidosPara("/Persons");
        QCOMPARE(pessoas.size(), 1);
        QCOMPARE(pessoas.first().parametro("searchTerm"), texto);
        QCOMPARE(pessoas.first().parametro("limit"), QString("8"));
        QCOMPARE(pessoas.first().parametro("userId"), usuario);
        QCOMPARE(pessoas.first().consulta.size(), 4);
    }

    void idsSaoSegmentosDoCaminho()
    {
        JellyfinClient cliente(sessao());
        // The id holds a slash, which would split it into two segments, and a question mark and a
        // hash, which would end the path. Encoded, the slash becomes %2F, ? becomes %3F, = becomes
        // %3D, & becomes %26, the space %20 and # %23.
        const QString id = QStringLiteral("a/b?c=1&d #e");
        QCOMPARE(mensagemDe([&] { concluir(cliente.item(id)); }), QString("Falha ao carregar o catálogo (404)."));
        rodar(cliente.libraryIdOf(id));
        rodar(cliente.seasons(id));
        const QList<PedidoRecebido> diretas = m_jf.leiturasDiretas();
        QCOMPARE(diretas.size(), 3);
        const QByteArray codificado = "a%2Fb%3Fc%3D1%26d%20%23e";
        // The raw path is compared because a decoded one would look the same whether or not the
        // slash had been encoded. The three reads were awaited one after the other, so their order
        // in the log is fixed.
        QCOMPARE(diretas[0].caminhoBruto, "/Users/" + usuario.toUtf8() + "/Items/" + codificado);
        QCOMPARE(diretas[0].consultaBruta, QByteArray());
        QCOMPARE(diretas[1].caminhoBruto, "/Items/" + codificado + "/Ancestors");
        QCOMPARE(diretas[2].caminhoBruto, "/Shows/" + codificado + "/Seasons");
        QCOMPARE(diretas[2].consulta.size(), 2);
    }

    void linhasMostramOCacheDepoisOFresco()
    {
        JellyfinClient cliente(sessao());
        QList<QStringList> recebidas;
        cliente.collectionItemsCached(m_classicos, [&](QList<JfItem> itens) { recebidas.append(ids(itens)); });
        QTRY_COMPARE(recebidas.size(), 1);
        // The two copies of one film reach the row as one entry.
        QCOMPARE(recebidas.first(), QStringList({m_travessia, m_farol}));
        // The reply is stored on a worker thread after it is delivered: wait
        // for the file before a second client reads it.
        const QDir cache(QDir(m_dir.path()).filePath("apicache"));
        QTRY_VERIFY(!cache.entryList({QStringLiteral("*.json")}, QDir::Files).isEmpty());
        // The cache started empty, so the row gets the server's answer alone; the count is watched
        // for a while to catch a late second delivery.
        TELVIO_CONTINUA_IGUAL(recebidas.size(), 1);

        // Now the stored answer first, then the server's.
        m_jf.substituir(u + "/Items", [&](const PedidoRecebido&, const QString&) { return lista({filme("novo")}); });
        recebidas.clear();
        // This client has the same user and asks for the same collection, so it finds the stored
        // answer. The server's reply was changed beforehand to let the two deliveries be told
        // apart: the old pair first, then novo.
        JellyfinClient outro(sessao());
        outro.collectionItemsCached(m_classicos, [&](QList<JfItem> itens) { recebidas.append(ids(itens)); });
        QTRY_COMPARE(recebidas.size(), 2);
        QCOMPARE(recebidas[0], QStringList({m_travessia, m_farol}));
        QCOMPARE(recebidas[1], QStringList({"novo"}));
    }

    void bibliotecasSemColecoes()
    {
        JellyfinClient cliente(sessao());
        const QList<JfItem> bibliotecas = concluir(cliente.views());
        QCOMPARE(ids(bibliotecas), QStringList({m_filmes, m_series}));
        QList<JfItem> daLinha;
        bool chegou = false;
        cliente.viewsCached([&](QList<JfItem> itens) {
            daLinha = itens;
            chegou = true;
        });
        QTRY_VERIFY(chegou);
        QCOMPARE(ids(daLinha), QStringList({m_filmes, m_series}));
    }

    // No type and Episode must be stored apart: both lists belong to the same library, and under
    // one key each would overwrite the other. The column fim is the last part of the expected key.
    void ultimosGuardadosPorBibliotecaETipo_data()
    {
        QTest::addColumn<std::optional<QString>>("tipos");
        QTest::addColumn<QString>("fim");
        QTest::newRow("todos") << std::optional<QString>() << "all";
        QTest::newRow("episódios") << std::optional<QString>("Episode") << "Episode";
    }
    void ultimosGuardadosPorBibliotecaETipo()
    {
        QFETCH(std::optional<QString>, tipos);
        QFETCH(QString, fim);
        JellyfinClient cliente(sessao());
        QList<QList<JfItem>> recebidas;
        cliente.latestCached(m_series, [&](QList<JfItem> itens) { recebidas.append(itens); }, tipos);
        QTRY_COMPARE(recebidas.size(), 1);
        QVERIFY(!recebidas.first().isEmpty());
        const QString chave = usuario + "|latest|" + m_series + "|" + fim;
        std::optional<QJsonObject> guardado;
        // The entry is written after the list is delivered, so the key is polled; the assignment
        // inside the macro keeps the value of the successful try for the next line.
        QTRY_VERIFY((guardado = concluir(ApiCache::ler(chave))).has_value());
        QCOMPARE(guardado->value("Items").toArray().size(), recebidas.first().size());

        // A second client paints the stored list first, then the fresh one.
        JellyfinClient outro(sessao());
        QList<QList<JfItem>> segunda;
        outro.latestCached(m_series, [&](QList<JfItem> itens) { segunda.append(itens); }, tipos);
        QTRY_COMPARE(segunda.size(), 2);
        QCOMPARE(ids(segunda[0]), ids(recebidas.first()));
    }

    void ultimosQueFalhamTentamDeNovoEmSeisSegundos()
    {
        testes::RelogioManual relogio;
        int vezes = 0;
        // The first request gets a 500 and the second a well-formed reply of the wrong shape, so
        // the two tries fail in different ways and entregas has to stay at 0.
        m_jf.substituir(u + "/Items/Latest", [&](const PedidoRecebido&, const QString&) {
            ++vezes;
            return vezes == 1 ? RespostaJf::vazia(500) : RespostaJf::ok(QJsonObject{{"Items", QJsonArray()}});
        });
        JellyfinClient cliente(sessao());
        int entregas = 0;
        cliente.latestCached(m_filmes, [&](QList<JfItem>) { ++entregas; });
        // The batch leaves only when its waiting alarm fires on the manual clock. The alarm has to
        // exist before time moves, or the step would pass without sending anything.
        QTRY_VERIFY(relogio.temAlarmeEm(JellyfinClient::esperaLote));
        relogio.avancar(JellyfinClient::esperaLote);
        QTRY_COMPARE(vezes, 1);
        // Time moves only once the exchange has ended: its own limits would
        // otherwise fire and read the line again directly.
        QTRY_VERIFY(relogio.temAlarmeEm(6000ms));
        // One millisecond short of 6 s nothing may be sent; the next one sets off the retry, which
        // then waits for its own batch.
        relogio.avancar(5999ms);
        TELVIO_CONTINUA_IGUAL(vezes, 1);
        relogio.avancar(1ms);
        QTRY_VERIFY(relogio.temAlarmeEm(JellyfinClient::esperaLote));
        relogio.avancar(JellyfinClient::esperaLote);
        // An object is not the list this path answers: a failure too, and the last try.
        QTRY_COMPARE(vezes, 2);
        // No alarm left means that no third try is scheduled; the 60 s that follow would bring it
        // out if one came by another way.
        QTRY_COMPARE(relogio.alarmesAtivos(), 0);
        relogio.avancar(60s);
        TELVIO_CONTINUA_IGUAL(vezes, 2);
        QCOMPARE(entregas, 0);
    }

    void seriesRecentesEsperam40Segundos()
    {
        testes::RelogioManual relogio;
        // The fake stops before the first line of its batch reply, so a request ends by the
        // client's own time limit: 15 s for films, 40 s for recent series.
        m_jf.falhasLote.pararAntesDaPrimeiraLinha = true;
        JellyfinClient cliente(sessao());
        const auto vezes = [&](const QString& tipo) {
            int n = 0;
            for (const PedidoRecebido& p : pedidosPara(u + "/Items"))
                n += p.parametro("includeItemTypes") == tipo ? 1 : 0;
            return n;
        };
        // Moves the manual clock, then gives the event loop 30 ms of real time, so that requests
        // and replies set off by the step are carried out before the next one.
        const auto passar = [&](std::chrono::milliseconds quanto) {
            relogio.avancar(quanto);
            QTest::qWait(30);
        };
        cliente.newestMoviesCached(m_filmes, [](QList<JfItem>) {});
        cliente.recentSeriesCached(m_series, [](QList<JfItem>) {});
        QTest::qWait(30);
        passar(40ms);
        QTRY_COMPARE(vezes("Series"), 1);
        QCOMPARE(vezes("Movie"), 1);
        // The films give up at 15 s and try again 6 s later; the series are still waiting.
        passar(14900ms);
        // Ends at 21.04 s: the limit of 15 s falls inside this step, and so does the pause of 6 s
        // after it. The 40 ms that follow let the new batch leave.
        passar(6100ms);
        passar(40ms);
        QTRY_COMPARE(vezes("Movie"), 2);
        QCOMPARE(vezes("Series"), 1);
        passar(18800ms);   // 39.9 s
        // Adding up the steps gives 45.88 s here, and 45.92 s after the next one: the series gave
        // up at about 40 s, but their pause of 6 s is not over. The 200 ms below pass that point.
        passar(6000ms);
        passar(40ms);
        QCOMPARE(vezes("Series"), 1);
        passar(200ms);     // past 40 s + 6 s
        passar(40ms);
        QTRY_COMPARE(vezes("Series"), 2);
        m_jf.falhasLote = {};
    }

    void itemTemporadasEpisodiosGuardados()
    {
        JellyfinClient cliente(sessao());
        const QString temporada = m_jf.item(m_jf.idDe("Episódio 1")).value("SeasonId").toString();
        QVERIFY(!concluir(cliente.itemFromCache(m_travessia)));
        QVERIFY(!concluir(cliente.seasonsFromCache(m_terra)));
        QVERIFY(!concluir(cliente.episodesFromCache(m_terra, temporada)));

        QCOMPARE(concluir(cliente.item(m_travessia)).name, QString("A Travessia"));
        QCOMPARE(concluir(cliente.seasons(m_terra)).size(), 2);
        QCOMPARE(concluir(cliente.episodes(m_terra, temporada)).size(), 3);
        // Storing may end after the answer has been returned, so the first look at each entry
        // polls; the second one can then use the value directly.
        QTRY_VERIFY(concluir(cliente.itemFromCache(m_travessia)).has_value());
        QCOMPARE(concluir(cliente.itemFromCache(m_travessia))->name, QString("A Travessia"));
        QTRY_VERIFY(concluir(cliente.seasonsFromCache(m_terra)).has_value());
        QCOMPARE(concluir(cliente.seasonsFromCache(m_terra))->size(), 2);
        QTRY_VERIFY(concluir(cliente.episodesFromCache(m_terra, temporada)).has_value());
        QCOMPARE(concluir(cliente.episodesFromCache(m_terra, temporada))->size(), 3);
        // Another season is another entry.
        QVERIFY(!concluir(cliente.episodesFromCache(m_terra, QStringLiteral("outra"))));
    }

    void umItemRuimNaoEsvaziaALista()
    {
        m_jf.substituir(u + "/Items", [](const PedidoRecebido&, const QString&) {
            // Between two good films stand an object without an id and a bare number. Both are
            // skipped, and the good ones keep their order.
            QJsonArray a{filme("bom1"), QJsonObject{{"Name", "sem id"}}, 42, filme("bom2")};
            return RespostaJf::ok(QJsonObject{{"Items", a}});
        });
        JellyfinClient cliente(sessao());
        QCOMPARE(ids(concluir(cliente.searchTitles("x"))), QStringList({"bom1", "bom2"}));
    }

    void respostaSemItems_data()
    {
        QTest::addColumn<Operacao>("operacao");
        QTest::addColumn<QString>("esperado");
        // A reply without Items is a failure for this read and the next, and an empty result for
        // the three below. The expected text is what mensagemDe gives for the outcome.
        QTest::newRow("searchTitles falha") << Operacao([](JellyfinClient& c) { concluir(c.searchTitles("x")); }) << "<tipo>";
        QTest::newRow("collections falha") << Operacao([](JellyfinClient& c) { concluir(c.collections()); }) << "<tipo>";
        QTest::newRow("libraryItemsFiltered vazia")
            << Operacao([](JellyfinClient& c) {
                   const auto p = concluir(c.libraryItemsFiltered("b", false, std::nullopt, 10, std::nullopt, 0, std::nullopt));
                   // Throwing is how a row reports a wrong result: mensagemDe then gives a text
                   // other than the one expected for no error. The three fields are checked
                   // because an empty page must also count nothing read and a total of 0.
                   if (!p.itens.isEmpty() || p.lidos != 0 || p.total != 0)
                       throw std::runtime_error("not empty");
               })
            << "<sem erro>";
        QTest::newRow("itemsByPerson vazia") << Operacao([](JellyfinClient& c) {
            if (!concluir(c.itemsByPerson("p")).isEmpty())
                throw std::runtime_error("not empty");
        }) << "<sem erro>";
        QTest::newRow("searchPeople vazia") << Operacao([](JellyfinClient& c) {
            if (!concluir(c.searchPeople("p")).isEmpty())
                throw std::runtime_error("not empty");
        }) << "<sem erro>";
    }
    void respostaSemItems()
    {
        QFETCH(Operacao, operacao);
        QFETCH(QString, esperado);
        m_jf.substituir(u + "/Items", [](const PedidoRecebido&, const QString&) { return RespostaJf::ok(QJsonObject{}); });
        m_jf.substituir("/Persons", [](const PedidoRecebido&, const QString&) { return RespostaJf::ok(QJsonObject{}); });
        JellyfinClient cliente(sessao());
        QCOMPARE(mensagemDe([&] { operacao(cliente); }), esperado);
    }

    void falhasDoServidor_data()
    {
        // The path is a pattern, so an entry ending in .* covers any item id. The operations let
        // errors out through concluir instead of hiding them in rodar, since here the error text
        // is the thing checked.
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<Operacao>("operacao");
        QTest::addColumn<QString>("esperado");
        const QString terra = m_jf.idDe("Terra Alta");
        const QString travessia = m_jf.idDe("A Travessia");
        QTest::newRow("item direto") << u + "/Items/.*" << Operacao([=](JellyfinClient& c) { concluir(c.item(travessia)); })
                                     << "Falha ao carregar o catálogo (500).";
        QTest::newRow("busca em lote") << u + "/Items" << Operacao([](JellyfinClient& c) { concluir(c.searchTitles("x")); })
                                       << "Falha ao carregar o catálogo (500).";
        QTest::newRow("views") << u + "/Views" << Operacao([](JellyfinClient& c) { concluir(c.views()); })
                               << "Falha ao carregar o catálogo (500).";
        QTest::newRow("yearsOf") << "/Years" << Operacao([](JellyfinClient& c) { concluir(c.yearsOf("b")); })
                                 << "Falha ao carregar o catálogo (500).";
        QTest::newRow("nextEpisode") << "/Shows/.*/Episodes"
                                     << Operacao([=](JellyfinClient& c) {
                                            concluir(c.nextEpisode(JfItem{.id = "e", .type = "Episode", .seriesId = terra}));
                                        })
                                     << "Falha ao carregar o catálogo (500).";
        // From here on the same 500 must be turned into an empty result, and the operation itself
        // throws if it finds anything else.
        QTest::newRow("itemsByPerson dá vazio") << u + "/Items" << Operacao([](JellyfinClient& c) {
            if (!concluir(c.itemsByPerson("p")).isEmpty())
                throw std::runtime_error("not empty");
        }) << "<sem erro>";
        QTest::newRow("itemsByGenre dá vazio") << u + "/Items" << Operacao([](JellyfinClient& c) {
            if (!concluir(c.itemsByGenre("g", {}, std::nullopt, "Movie")).isEmpty())
                throw std::runtime_error("not empty");
        }) << "<sem erro>";
        // The tmdbId is given so that the request is really made; without it the result would be
        // empty before the server is asked, and the row would prove nothing.
        QTest::newRow("seriesVersionsOf dá vazio") << u + "/Items" << Operacao([](JellyfinClient& c) {
            if (!concluir(c.seriesVersionsOf(JfItem{.id = "f", .name = "F", .type = "Movie", .tmdbId = "1"})).isEmpty())
                throw std::runtime_error("not empty");
        }) << "<sem erro>";
        QTest::newRow("nextUpOf dá nada") << "/Shows/NextUp" << Operacao([=](JellyfinClient& c) {
            if (concluir(c.nextUpOf(terra)))
                throw std::runtime_error("not none");
        }) << "<sem erro>";
        QTest::newRow("atmosVersionIds dá vazio") << u + "/Items/.*" << Operacao([=](JellyfinClient& c) {
            if (!concluir(c.atmosVersionIds(travessia)).isEmpty())
                throw std::runtime_error("not empty");
        }) << "<sem erro>";
        // The pattern matches everything, and the title has a genre, so both sources of
        // recommended fail: the similar titles and the search by genre.
        QTest::newRow("recommended dá vazio") << ".*" << Operacao([=](JellyfinClient& c) {
            if (!concluir(c.recommended(JfItem{.id = "t", .type = "Movie", .genres = {"Drama"}}, std::nullopt)).isEmpty())
                throw std::runtime_error("not empty");
        }) << "<sem erro>";
    }
    void falhasDoServidor()
    {
        QFETCH(QString, caminho);
        QFETCH(Operacao, operacao);
        QFETCH(QString, esperado);
        m_jf.substituir(caminho, [](const PedidoRecebido&, const QString&) { return RespostaJf::textoPuro(500, "boom"); });
        JellyfinClient cliente(sessao());
        QCOMPARE(mensagemDe([&] { operacao(cliente); }), esperado);
    }

    void porPessoaEPorGeneroCortamDepoisDeFiltrar()
    {
        m_jf.substituir(u + "/Items", [](const PedidoRecebido& p, const QString&) {
            QList<QJsonObject> itens;
            // Gives as many titles as were asked for, f0, f1 and so on, so the result shows both
            // the surplus requested and where the list was cut.
            for (int i = 0; i < p.parametro("limit").toInt(); ++i)
                itens.append(filme(QStringLiteral("f%1").arg(i)));
            return lista(itens);
        });
        JellyfinClient cliente(sessao());
        const QList<JfItem> daPessoa = concluir(cliente.itemsByPerson("p", QStringLiteral("f0")));
        QCOMPARE(daPessoa.size(), 20);
        QVERIFY(!ids(daPessoa).contains("f0"));
        QCOMPARE(daPessoa.first().id, QString("f1"));
        QCOMPARE(concluir(cliente.itemsByPerson("p", std::nullopt, 3)).size(), 3);

        const QList<JfItem> doGenero = concluir(cliente.itemsByGenre("g", {"f0", "f2", "f4"}, std::nullopt, "Movie"));
        QCOMPARE(doGenero.size(), 20);
        for (const char* fora : {"f0", "f2", "f4"})
            QVERIFY(!ids(doGenero).contains(fora));
        // 28 titles are asked for, f0 to f27. Without f0, f2 and f4 there are 25 left, and the
        // first 20 of them are f1, f3, f5 and f6 to f22.
        QCOMPARE(doGenero.last().id, QString("f22"));
    }

    void emAlta_data()
    {
        QTest::addColumn<QString>("colecao");   // empty: none
        QTest::addColumn<int>("itensNaColecao");
        QTest::addColumn<bool>("colecoesFalham");
        QTest::addColumn<QStringList>("esperado");
        QStringList melhores;
        for (int i = 0; i < 12; ++i)
            melhores.append(QStringLiteral("m%1").arg(i));
        // The name only has to contain the words em alta, whatever their case. An empty
        // collection, none with that name, or a failed list of collections lead to the fallback
        // instead, whose first 12 titles are expected in the other three rows.
        QTest::newRow("coleção em maiúsculas") << "Filmes EM ALTA agora" << 3 << false << QStringList({"c0", "c1", "c2"});
        QTest::newRow("coleção vazia") << "Em alta" << 0 << false << melhores;
        QTest::newRow("sem a coleção") << "Clássicos" << 3 << false << melhores;
        QTest::newRow("coleções falham") << "Em alta" << 3 << true << melhores;
    }
    void emAlta()
    {
        QFETCH(QString, colecao);
        QFETCH(int, itensNaColecao);
        QFETCH(bool, colecoesFalham);
        QFETCH(QStringList, esperado);
        m_jf.substituir(u + "/Items", [=](const PedidoRecebido& p, const QString&) {
            if (p.parametro("includeItemTypes") == "BoxSet") {
                if (colecoesFalham)
                    return RespostaJf::vazia(500);
                QJsonObject a = filme("outra", {}, {}, {}, "BoxSet");
                a.insert("Name", "Séries novas");
                QJsonObject b = filme("alta", {}, {}, {}, "BoxSet");
                b.insert("Name", colecao);
                return lista({a, b});
            }
            QList<QJsonObject> itens;
            if (p.parametro("parentId") == "alta") {
                for (int i = 0; i < itensNaColecao; ++i)
                    itens.append(filme(QStringLiteral("c%1").arg(i)));
            } else {
                for (int i = 0; i < 18; ++i)
                    itens.append(filme(QStringLiteral("m%1").arg(i)));
            }
            return lista(itens);
        });
        testes::RelogioManual relogio;
        // 63072000 s is 730 days of 86400 s. The moment is taken before the read and paired with
        // one taken after it, since the clock moves on in the loop below.
        const QDateTime antes = relogio.agora().addSecs(-63072000).toUTC();
        JellyfinClient cliente(sessao());
        auto tarefa = testes::deixarCorrer(cliente.trending());
        // The batch waits on the manual clock but the reply comes over a real connection, so each
        // round moves both: 40 ms by hand and 20 ms for the event loop. It gives up after 20
        // rounds and leaves the verdict to the check that follows.
        for (int i = 0; i < 20 && !tarefa->fim; ++i) {
            relogio.avancar(40ms);
            QTest::qWait(20);
        }
        QTRY_VERIFY(tarefa->fim);
        QVERIFY(!tarefa->erro);
        QCOMPARE(ids(*tarefa->valor), esperado);

        // Titles starting with m come from the fallback only, so the expected list tells which way
        // the call must go. minPremiereDate marks the fallback request, which must not be sent at
        // all when the collection was enough.
        const bool recorreu = esperado.first().startsWith('m');
        QList<PedidoRecebido> recentes;
        for (const PedidoRecebido& p : pedidosPara(u + "/Items")) {
            if (p.temParametro("minPremiereDate"))
                recentes.append(p);
        }
        QCOMPARE(recentes.size(), recorreu ? 1 : 0);
        if (recorreu) {
            // Two years before the moment of the read, in UTC.
            const QString desde = recentes.first().parametro("minPremiereDate");
            QVERIFY(desde.endsWith('Z'));
            const QDateTime data = QDateTime::fromString(desde, Qt::ISODate);
            // The text has whole seconds, so it can lie up to a second before antes: a moment of
            // 12:00:00.700 is written as 12:00:00. Hence the margin of one second on the lower
            // bound.
            QVERIFY(data >= antes.addSecs(-1) && data <= relogio.agora().addSecs(-63072000));
            QCOMPARE(ordenados(recentes.first().consulta),
                     ordenados(Parametros{{"recursive", "true"},
                                          {"includeItemTypes", "Movie,Series"},
                                          {"minPremiereDate", desde},
                                          {"minCommunityRating", "6"},
                                          {"sortBy", "CommunityRating,SortName"},
                                          {"sortOrder", "Descending"},
                                          {"limit", "18"},
                                          {"enableTotalRecordCount", "false"},
                                          {"fields", A}}));
        }
    }

    void recomendados_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QStringList>("generos");
        QTest::addColumn<std::optional<int>>("ano");
        QTest::addColumn<QStringList>("esperado");
        QTest::addColumn<bool>("pedeGenero");
        // Similar: s1 (2 genres, 8.0, 3 years apart: 6+2+2-0.375), s2 (series), copia (same Tmdb),
        // v1 (a version of the title). Genre: g1 (1 genre, 9.0, same year: 3+2.25), s1 again.
        QTest::newRow("filme com gêneros") << "Movie" << QStringList({"Drama", "Aventura", "Guerra", "Extra"})
                                           << std::optional<int>(2020) << QStringList({"s1", "g1", "s3"}) << true;
        QTest::newRow("sem gêneros, só os similares") << "Movie" << QStringList() << std::optional<int>(2020)
                                                      << QStringList({"s1", "s3"}) << false;
        // The type of the title picks the results on both sides: s2 is the only series among the
        // similar titles, and the genre search is asked for series and gives g2.
        QTest::newRow("série fica com as séries") << "Series" << QStringList({"Drama"}) << std::optional<int>()
                                                  << QStringList({"s2", "g2"}) << true;
    }
    void recomendados()
    {
        QFETCH(QString, tipo);
        QFETCH(QStringList, generos);
        QFETCH(std::optional<int>, ano);
        QFETCH(QStringList, esperado);
        QFETCH(bool, pedeGenero);
        // One similar title for each reason to keep or drop it: s2 has another type in the film
        // rows, copia shares the Tmdb id 555 of the title, v1 is one of its versions, and s3 has
        // no genres, rating or year, so it ends last.
        m_jf.substituir("/Items/([^/]+)/Similar", [](const PedidoRecebido&, const QString&) {
            return lista({filme("s1", {"Drama", "Aventura"}, 8.0, 2017), filme("s2", {"Drama"}, 5.0, {}, "Series"),
                          filme("copia", {"Drama"}, 10.0, 2020, "Movie", "555"), filme("v1", {"Drama"}, 10.0, 2020),
                          filme("s3", {}, {}, {})});
        });
        m_jf.substituir(u + "/Items", [](const PedidoRecebido& p, const QString&) {
            if (p.parametro("includeItemTypes") == "Series")
                return lista({filme("g2", {"Drama"}, 4.0, {}, "Series")});
            return lista({filme("g1", {"Drama"}, 9.0, 2020), filme("s1", {"Drama", "Aventura"}, 8.0, 2017)});
        });
        JfItem titulo{.id = "t", .type = tipo, .productionYear = ano, .tmdbId = QStringLiteral("555"), .genres = generos};
        titulo.versions = {JfItem{.id = "v1", .type = tipo}};
        JellyfinClient cliente(sessao());
        // In the first row s1 scores 9.625 and g1 5.25, so s1 leads although its rating is lower.
        // It comes from both sources and must show once.
        QCOMPARE(ids(concluir(cliente.recommended(titulo, QStringLiteral("lib")))), esperado);
        const QList<PedidoRecebido> doGenero = pedidosPara(u + "/Items");
        QCOMPARE(doGenero.size(), pedeGenero ? 1 : 0);
        if (pedeGenero) {
            // At most three genres are sent, joined by bars: the first row has four and sends
            // Drama|Aventura|Guerra, leaving Extra out.
            QCOMPARE(ordenados(doGenero.first().consulta),
                     ordenados(Parametros{{"recursive", "true"}, {"genres", generos.mid(0, 3).join('|')},
                                          {"includeItemTypes", tipo}, {"parentId", "lib"}, {"sortBy", "CommunityRating"},
                                          {"sortOrder", "Descending"}, {"limit", "40"}, {"fields", A}}));
        }
    }

    void recomendadosNoMaximo15PorNota()
    {
        m_jf.substituir("/Items/([^/]+)/Similar", [](const PedidoRecebido&, const QString&) {
            QList<QJsonObject> itens;
            // Ratings run from 0 to 9 twice, ascending each time. With no genres or years the
            // rating decides, so the 15 kept are 9, 9, 8, 8 and so on down to a single 2.
            for (int i = 0; i < 20; ++i)
                itens.append(filme(QStringLiteral("s%1").arg(i), {}, double(i % 10)));
            return lista(itens);
        });
        JellyfinClient cliente(sessao());
        const QList<JfItem> r = concluir(cliente.recommended(JfItem{.id = "t", .type = "Movie"}, std::nullopt));
        QCOMPARE(r.size(), 15);
        for (qsizetype i = 1; i < r.size(); ++i)
            QVERIFY(r[i - 1].communityRating >= r[i].communityRating);
        QCOMPARE(*r.first().communityRating, 9.0);
    }

    void proximoEpisodio_data()
    {
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("esperado");   // empty: none
        // The server's order is x1, x2, e1, e2, e4, e4b, e5. Entries with the same numbers as the
        // current episode are taken as copies of it and skipped: from e4 the search passes e4b,
        // also season 2 episode 4, and ends at e5. From x1 it passes x2, which has no numbers
        // either, and ends at e1.
        QTest::newRow("o seguinte") << "e1" << "e2";
        QTest::newRow("pula a outra cópia") << "e4" << "e5";
        QTest::newRow("muda de temporada") << "e2" << "e4";
        QTest::newRow("sem números iguais a sem números") << "x1" << "e1";
        QTest::newRow("o último") << "e5" << "";
        QTest::newRow("fora da lista") << "zz" << "";
    }
    void proximoEpisodio()
    {
        QFETCH(QString, atual);
        QFETCH(QString, esperado);
        const auto ep = [](const QString& id, std::optional<int> t, std::optional<int> n) {
            QJsonObject o{{"Id", id}, {"Name", id}, {"Type", "Episode"}, {"SeriesId", "serie"}};
            if (t)
                o.insert("ParentIndexNumber", *t);
            if (n)
                o.insert("IndexNumber", *n);
            return o;
        };
        const QList<QJsonObject> todos{ep("x1", {}, {}), ep("x2", {}, {}), ep("e1", 1, 1), ep("e2", 1, 2),
                                       ep("e4", 2, 4), ep("e4b", 2, 4), ep("e5", 2, 5)};
        m_jf.substituir("/Shows/serie/Episodes", [=](const PedidoRecebido&, const QString&) { return lista(todos); });
        JfItem corrente;
        for (const QJsonObject& o : todos) {
            if (o.value("Id").toString() == atual)
                corrente = JfItem::fromJson(o);
        }
        // zz is in none of the entries, so it is built by hand, with numbers 9 and 9 that match no
        // entry either. It still needs the series id, or nothing would be asked.
        if (corrente.id.isEmpty())
            corrente = JfItem{.id = atual, .type = "Episode", .seriesId = "serie", .indexNumber = 9, .parentIndexNumber = 9};
        JellyfinClient cliente(sessao());
        const std::optional<JfItem> proximo = concluir(cliente.nextEpisode(corrente));
        QCOMPARE(proximo ? proximo->id : QString(), esperado);
    }

    // The server also lists the episodes it has no file for: none is offered
    // next, and none shows in a season.
    void episodioAusenteNaoVemASeguir()
    {
        JellyfinClient cliente(sessao());
        const JfItem terceiro = JfItem::fromJson(m_jf.item(m_jf.idDe("Episódio 3")));
        QCOMPARE(terceiro.parentIndexNumber, std::optional<int>(1));
        const std::optional<JfItem> proximo = concluir(cliente.nextEpisode(terceiro));
        QVERIFY(proximo);
        QCOMPARE(proximo->parentIndexNumber, std::optional<int>(2));
        QCOMPARE(proximo->indexNumber, std::optional<int>(1));
        // An episode without a file has no media sources, so a single empty list would show that
        // one slipped through.
        for (const JfItem& e : concluir(cliente.episodes(m_terra, *terceiro.seasonId)))
            QVERIFY(!e.mediaSources.isEmpty());
    }

    void proximoEpisodioSemSerieNaoPergunta()
    {
        JellyfinClient cliente(sessao());
        // Here the series id is left out, and in the next line the Tmdb id. Each is needed to ask
        // at all, so both calls answer empty by themselves.
        QVERIFY(!concluir(cliente.nextEpisode(JfItem{.id = "e", .type = "Episode"})));
        QVERIFY(!concluir(cliente.seriesVersionsOf(JfItem{.id = "f", .name = "F", .type = "Movie"})).size());
        // Looks at the log of the whole server, and for a while, so that a request still waiting
        // for its batch would be seen too.
        TELVIO_CONTINUA_IGUAL(m_jf.servidor().pedidos().size(), 0);
    }

    void proximoNaoVistoDaSerie()
    {
        JellyfinClient cliente(sessao());
        const std::optional<JfItem> proximo = concluir(cliente.nextUpOf(m_terra));
        QVERIFY(proximo);
        QCOMPARE(proximo->id, m_jf.idDe("Episódio 2"));
        m_jf.substituir("/Shows/NextUp", [](const PedidoRecebido&, const QString&) { return RespostaJf::ok(QJsonObject{}); });
        QVERIFY(!concluir(cliente.nextUpOf(m_terra)));
    }

    void copiasDoTitulo()
    {
        // Copies are offered as a choice only when there are at least two and one of them is 4K.
        // The first case meets both conditions, the second lacks the other copy and the third the
        // 4K one; an empty list means no choice.
        JellyfinClient cliente(sessao());
        // The fake holds two copies of this film, one under a "4K" folder.
        const JfItem farol = concluir(cliente.item(m_farol));
        QCOMPARE(concluir(cliente.seriesVersionsOf(farol)).size(), 2);
        // One copy alone is no choice.
        const JfItem travessia = concluir(cliente.item(m_travessia));
        QVERIFY(concluir(cliente.seriesVersionsOf(travessia)).isEmpty());
        // Two copies, none of them 4K.
        m_jf.substituir(u + "/Items", [](const PedidoRecebido&, const QString&) {
            QJsonObject a = filme("a", {}, {}, {}, "Movie", "77001");
            a.insert("Path", "/m/O Farol.mkv");
            QJsonObject b = filme("b", {}, {}, {}, "Movie", "77001");
            b.insert("Path", "/m/O Farol 1080p.mkv");
            return lista({a, b});
        });
        QVERIFY(concluir(cliente.seriesVersionsOf(farol)).isEmpty());
    }

    void fontesComAtmos()
    {
        JellyfinClient cliente(sessao());
        const QJsonArray fontes = m_jf.item(m_travessia).value("MediaSources").toArray();
        const QSet<QString> esperado{fontes[0].toObject().value("Id").toString(), fontes[1].toObject().value("Id").toString()};
        QCOMPARE(concluir(cliente.atmosVersionIds(m_travessia)), esperado);
        QVERIFY(concluir(cliente.atmosVersionIds(m_terra)).isEmpty());
        // The word may sit in any of the three texts, in any case; a missing one reads "null".
        m_jf.substituir("/Users/([^/]+)/Items/([^/]+)", [](const PedidoRecebido&, const QString&) {
            const auto fonte = [](const QString& id, const QJsonObject& fluxo) {
                return QJsonObject{{"Id", id}, {"MediaStreams", QJsonArray{fluxo}}};
            };
            // Four sources, one of which counts: titulo has the word in the title of an audio
            // stream. video has it in a video stream, nada has no text at all, and the last has it
            // in Profile but no id to return.
            return RespostaJf::ok(QJsonObject{
                {"Id", "x"},
                {"MediaSources",
                 QJsonArray{fonte("titulo", QJsonObject{{"Type", "Audio"}, {"Title", "EAC3 ATMOS"}}),
                            fonte("video", QJsonObject{{"Type", "Video"}, {"Title", "atmos"}}),
                            fonte("nada", QJsonObject{{"Type", "Audio"}}),
                            QJsonObject{{"MediaStreams", QJsonArray{QJsonObject{{"Type", "Audio"}, {"Profile", "Atmos"}}}}}}}});
        });
        QCOMPARE(concluir(cliente.atmosVersionIds("x")), QSet<QString>({"titulo"}));
    }

    void bibliotecasLembradasDezMinutosPorUsuario()
    {
        testes::RelogioManual relogio;
        // Runs a read of the libraries to its end while moving the manual clock, in up to 20 steps
        // of 40 ms, so that a batch waiting on that clock can leave.
        const auto ler = [&](JellyfinClient& c) {
            auto t = testes::deixarCorrer(c.views());
            for (int i = 0; i < 20 && !t->fim; ++i) {
                relogio.avancar(40ms);
                QTest::qWait(10);
            }
            QTRY_VERIFY(t->fim);
        };
        JellyfinClient cliente(sessao());
        ler(cliente);
        ler(cliente);
        // What is remembered belongs to the user and not to the client: a second client for the
        // same user adds no request.
        JellyfinClient mesmoUsuario(sessao());
        ler(mesmoUsuario);
        QCOMPARE(pedidosPara(u + "/Views").size(), 1);
        // 599 s later the memory still holds; the few steps taken in ler fit in the second left
        // over. One more second completes the 600 s and the libraries are asked for again.
        relogio.avancar(std::chrono::milliseconds(600000) - 1s);
        ler(cliente);
        QCOMPARE(pedidosPara(u + "/Views").size(), 1);
        relogio.avancar(1s);
        ler(cliente);
        QCOMPARE(pedidosPara(u + "/Views").size(), 2);

        const QString outro = QStringLiteral("0123456789abcdef0123456789abcdef");
        m_jf.aceitarToken("tk-outro", outro);
        JellyfinClient doOutro(MediaSession{m_jf.url().toString(), outro, "tk-outro"});
        ler(doOutro);
        QCOMPARE(pedidosPara("/Users/" + outro + "/Views").size(), 1);
        m_jf.revogarToken("tk-outro");
    }

    void bibliotecaDoItem()
    {
        JellyfinClient cliente(sessao());
        QCOMPARE(concluir(cliente.libraryIdOf(m_travessia)), std::optional<QString>(m_filmes));
        QCOMPARE(concluir(cliente.libraryIdOf(m_jf.idDe("Episódio 1"))), std::optional<QString>(m_series));

        // Without a library: none, and never asked again in the run.
        m_jf.substituir("/Items/([^/]+)/Ancestors", [](const PedidoRecebido& p, const QString&) {
            // The pattern captures the item id, so one replacement serves both cases: falha gets a
            // 500, any other id a list whose only ancestor is not a library.
            if (p.capturas.value(0) == "falha")
                return RespostaJf::vazia(500);
            return RespostaJf::ok(QJsonArray{QJsonObject{{"Id", "r"}, {"Type", "AggregateFolder"}}});
        });
        JellyfinClient outro(sessao());
        QCOMPARE(concluir(outro.libraryIdOf("solto")), std::optional<QString>());
        QCOMPARE(concluir(outro.libraryIdOf("solto")), std::optional<QString>());
        // Would now be none if it were asked again, because the replacement above answers for this
        // id too. The library comes from what the first client learned, and the count of requests
        // stays at 1.
        QCOMPARE(concluir(outro.libraryIdOf(m_travessia)), std::optional<QString>(m_filmes));
        QCOMPARE(pedidosPara("/Items/solto/Ancestors").size(), 1);
        QCOMPARE(pedidosPara("/Items/" + m_travessia + "/Ancestors").size(), 1);

        // A failure keeps nothing: the next call asks again.
        QCOMPARE(mensagemDe([&] { concluir(outro.libraryIdOf("falha")); }), QString("Falha ao carregar o catálogo (500)."));
        QCOMPARE(mensagemDe([&] { concluir(outro.libraryIdOf("falha")); }), QString("Falha ao carregar o catálogo (500)."));
        QCOMPARE(pedidosPara("/Items/falha/Ancestors").size(), 2);
    }

    void anosEGeneros()
    {
        m_jf.substituir("/Years", [](const PedidoRecebido&, const QString&) {
            return RespostaJf::ok(QJsonObject{{"Items", QJsonArray{QJsonObject{{"Name", "2021"}}, QJsonObject{{"Name", "2019"}},
                                                                  QJsonObject{{"Name", "2021"}}, QJsonObject{{"Name", "abc"}},
                                                                  QJsonObject{{"Name", 2023}}, QJsonObject{}}}});
        });
        m_jf.substituir("/Genres", [](const PedidoRecebido&, const QString&) {
            return RespostaJf::ok(QJsonObject{{"Items", QJsonArray{QJsonObject{{"Name", "Drama"}}, QJsonObject{{"Name", 3}},
                                                                  QJsonObject{{"Name", "Ação"}}, QJsonObject{{"Name", "Drama"}}}}});
        });
        JellyfinClient cliente(sessao());
        // 2023 was sent as a number and still counts, the repeated 2021 shows once, abc and the
        // empty object are dropped, and the years are sorted from the newest.
        QCOMPARE(concluir(cliente.yearsOf("b")), QList<int>({2023, 2021, 2019}));
        // Genres are handled more simply: the order and the repeated Drama stay as sent, and only
        // the name that is a number is dropped.
        QCOMPARE(concluir(cliente.genresOf("b")), QStringList({"Drama", "Ação", "Drama"}));
        m_jf.limparSubstituicoes();
        QCOMPARE(concluir(cliente.yearsOf(m_filmes)), QList<int>({2021, 2019}));
        QCOMPARE(concluir(cliente.genresOf(m_filmes)), QStringList({"Aventura", "Drama", "Suspense"}));
    }

    void paginaDaBiblioteca()
    {
        JellyfinClient cliente(sessao());
        const auto pagina = concluir(cliente.libraryItemsFiltered(m_filmes, false, std::nullopt, 10, "SortName", 0, std::nullopt));
        // The two copies of one film count as read but show as one entry.
        QCOMPARE(pagina.lidos, 5);
        QCOMPARE(pagina.total, 5);
        QCOMPARE(pagina.itens.size(), 4);
        m_jf.substituir(u + "/Items", [](const PedidoRecebido&, const QString&) { return lista({filme("a"), filme("b")}); });
        const auto semTotal = concluir(cliente.libraryItemsFiltered(m_filmes, false, std::nullopt, 10, std::nullopt, 0, std::nullopt));
        QCOMPARE(semTotal.lidos, 2);
        QCOMPARE(semTotal.total, 2);
    }

    void pessoas_data()
    {
        QTest::addColumn<int>("statusDePessoas");
        QTest::newRow("endpoint de pessoas") << 200;
        QTest::newRow("404 recorre aos itens") << 404;
    }
    void pessoas()
    {
        QFETCH(int, statusDePessoas);
        const auto pessoa = [](const QString& id, bool foto) {
            QJsonObject o{{"Id", id}, {"Name", id}, {"Type", "Person"}};
            if (foto)
                o.insert("ImageTags", QJsonObject{{"Primary", "tag-" + id}});
            return o;
        };
        const QList<QJsonObject> achadas{pessoa("semFoto1", false), pessoa("foto1", true), pessoa("semFoto2", false),
                                         pessoa("foto2", true)};
        m_jf.substituir("/Persons", [=](const PedidoRecebido&, const QString&) {
            // The 404 row makes the client fall back on the items path, which gives the same
            // people, so both rows expect one result.
            return statusDePessoas == 200 ? lista(achadas) : RespostaJf::naoEncontrado();
        });
        m_jf.substituir(u + "/Items", [=](const PedidoRecebido&, const QString&) { return lista(achadas); });
        JellyfinClient cliente(sessao());
        // People with a photo come first, and within each group the server's order is kept: foto1
        // before foto2, semFoto1 before semFoto2.
        QCOMPARE(ids(concluir(cliente.searchPeople("a"))), QStringList({"foto1", "foto2", "semFoto1", "semFoto2"}));
        const QList<PedidoRecebido> itens = pedidosPara(u + "/Items");
        QCOMPARE(itens.size(), statusDePessoas == 200 ? 0 : 1);
        if (!itens.isEmpty())
            QCOMPARE(ordenados(itens.first().consulta),
                     ordenados(Parametros{{"recursive", "true"}, {"includeItemTypes", "Person"}, {"searchTerm", "a"}, {"limit", "8"}}));
    }

    void idiomaPelaBibliotecaDoItem()
    {
        // Preferences go to a file in the temporary folder, chosen before anything is written, so
        // that the values set below do not land in the file used otherwise.
        Preferencias::usarArquivo(QDir(m_dir.path()).filePath("p.ini"));
        LangPrefs::setGlobal(LangPref{QStringLiteral("por"), QStringLiteral("off")});
        // Leaves the second value open, so resolve has to take it from the global preference: eng
        // from the library and off from the global one.
        LangPrefs::setLibrary(m_filmes, LangPref{QStringLiteral("eng"), std::nullopt});
        JellyfinClient cliente(sessao());
        const JfItem travessia = concluir(cliente.item(m_travessia));
        QCOMPARE(concluir(LangPrefs::resolve(travessia, cliente)), std::optional<LangPref>(LangPref{"eng", "off"}));
        const JfItem episodio = concluir(cliente.item(m_jf.idDe("Episódio 1")));
        // Played from an episode but kept for its series; the value not given stays open and is
        // not filled in from the global preference.
        LangPrefs::rememberFromPlayback(episodio, QStringLiteral("jpn"), std::nullopt);
        QCOMPARE(LangPrefs::forSeries(m_terra), std::optional<LangPref>(LangPref{"jpn", std::nullopt}));
        // The series preference wins over the global por, while off still comes from the global
        // one.
        QCOMPARE(concluir(LangPrefs::resolve(episodio, cliente)), std::optional<LangPref>(LangPref{"jpn", "off"}));
        QCOMPARE(pedidosPara("/Items/" + m_travessia + "/Ancestors").size(), 1);
    }
};

// Q_OBJECT stands in a source file here, so the moc output has to be included at its end, after
// the class it describes.
TELVIO_TESTE(QCoreApplication, TstCatalogo)
#include "tst_catalogo.moc"
