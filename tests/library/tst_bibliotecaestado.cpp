/*
 * Drives the states behind the library grid, the favourites list, the search and the downloads
 * screen against a fake media server, and checks both what they show and which requests they send.
 * One interceptor, installed once, logs each metadata request and passes it to the answer function
 * that the running case has set. A case therefore steers the server by assigning that function and
 * judges the client by counting the log. Answers come through the event loop, so cases wait with
 * the QTRY macros before they read a result. Search pauses and retries run on a manual clock,
 * while answer delays in milliseconds fix which of two replies lands first.
 */
#include "support/ProgramaDeTestes.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/Palco.h"
#include "support/CasoNovo.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/ApiCache.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/Preferencias.h"
#include "fakes/DownloadsFalsos.h"
#include "fakes/JellyfinFalso.h"
#include "features/catalog/PosterCardState.h"
#include "features/library/DownloadsScreen.h"
#include "features/library/LibraryScreen.h"
#include "features/library/MinhaListaScreen.h"
#include "features/library/tv/TvSearchScreen.h"
#include "features/player/PlayerScreen.h"
#include "features/player/TvPlayerScreen.h"
#include "features/player/tv/TvPlayerScreenState.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;

namespace {

// Without the 4K flag the item carries no path at all. With it, "Nova" gets "/midia/Nova -
// 4K.mkv", and that path is the only sign of 4K: no stream heights or version counts are set.
QJsonObject titulo(const QString& id, const QString& nome, const QString& tipo = QStringLiteral("Movie"),
                   bool quatroK = false)
{
    QJsonObject o{{"Id", id}, {"Name", nome}, {"Type", tipo}};
    if (quatroK)
        o.insert("Path", QStringLiteral("/midia/%1 - 4K.mkv").arg(nome));
    return o;
}

// A negative total means the page is the whole list. An explicit one lets a page claim that more
// follows: two items with total 4 read as the first half. A total of 0 is sent as 0.
RespostaFalsa lista(const QJsonArray& itens, int total = -1, int atrasoMs = 0)
{
    auto r = RespostaFalsa::json(
        QJsonDocument(QJsonObject{{"Items", itens}, {"TotalRecordCount", total < 0 ? itens.size() : total}}).toJson());
    r.atrasoMs = atrasoMs;
    return r;
}

// Keeps the row order, so a comparison with an expected list checks the order as well as the
// content.
QStringList nomes(const ModeloItens* modelo)
{
    QStringList saida;
    for (const JfItem& i : modelo->linhas())
        saida.append(i.name);
    return saida;
}

} // namespace

// Qt Test runs each private slot as a case, and one ending in _data supplies the rows for the case
// of the same name. The server, the client and the downloads fake live through the whole run; the
// request log and the answer function are set afresh around each case and each row.
class TstBibliotecaEstado : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Declared ahead of the downloads fake and the client, which are built on it: members are
    // destroyed in reverse order, so the server goes last.
    fakes::JellyfinFalso m_jf;
    std::unique_ptr<fakes::DownloadsFalsos> m_downloads;
    std::shared_ptr<JellyfinClient> m_cliente;
    // Every request the media server got, and how the test answers it.
    QList<PedidoRecebido> m_pedidos;
    // Returning nullopt, or leaving the function unset, gives the request an empty list. Some
    // cases store lambdas here that refer to their own local variables, so the function must not
    // be called once such a case has returned.
    std::function<std::optional<RespostaFalsa>(const PedidoRecebido&)> m_responder;
    // Counts the calls of init(), so each data row gets a number of its own, not just each case.
    int m_caso = 0;
    // A member rather than a local because anotarMostrados() returns a reference to it while the
    // connected lambda goes on appending.
    QStringList m_mostrados;

    // Counts from the last time the log was cleared. Inside a QTRY macro it waits for a request to
    // arrive; in a plain QCOMPARE it pins the exact number sent so far.
    int pedidos(const std::function<bool(const PedidoRecebido&)>& filtro) const
    {
        return int(std::count_if(m_pedidos.cbegin(), m_pedidos.cend(), filtro));
    }
    // "bib" is the id that biblioteca() gives its item, so the two must change together.
    static bool daBiblioteca(const PedidoRecebido& p) { return p.parametro("parentId") == QLatin1String("bib"); }
    // Compares the path by its ending, so any prefix before "/Items" will do, and the term
    // exactly, so "ab" does not match a search for "abc". People searches carry a term too but use
    // another path. Suggestions match as well and are told apart by their limit.
    static bool busca(const PedidoRecebido& p, const QString& termo)
    {
        return p.caminho.endsWith(QLatin1String("/Items")) && p.parametro("searchTerm") == termo;
    }

    // Requests for `caminho` fail with a 500; the rest answer as usual.
    void falharCaminho(const QString& caminho)
    {
        // Replaces the whole answer function, so a case cannot combine this with answers of its
        // own. The path is captured by value because the lambda outlives this call.
        m_responder = [caminho](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (p.caminho == caminho)
                return RespostaFalsa::vazia(500);
            return std::nullopt;
        };
    }

    // Types `termo` into the search and lets the wait before a search pass.
    static void buscar(TvSearchScreenState& estado, testes::RelogioManual& relogio, const QString& termo)
    {
        // Only launches the search. The request still has to travel through the event loop, so
        // callers wait for it or for its result afterwards.
        estado.definir(termo);
        relogio.avancar(TvSearchScreenState::espera);
    }

    // The title search of each term answers its one title after a delay.
    struct RespostaBusca {
        QString termo;
        QString nome;
        int atrasoMs;
    };
    // Each title takes its term as its id, so answers to different terms never share an id. Terms
    // not listed here, and people searches, fall through to the empty list.
    void responderBuscas(const QList<RespostaBusca>& respostas)
    {
        m_responder = [respostas](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            for (const RespostaBusca& r : respostas)
                if (busca(p, r.termo))
                    return lista({titulo(r.termo, r.nome)}, -1, r.atrasoMs);
            return std::nullopt;
        };
    }

    // The terms whose results `estado` shows, in the order they land; kept
    // until the next case.
    const QStringList& anotarMostrados(TvSearchScreenState& estado)
    {
        // Cleared before connecting, so nothing from an earlier state is left in it. The change
        // signal can fire more than once for the same term, which is why cases only ask whether a
        // term is present or absent, never how often it came.
        m_mostrados.clear();
        connect(&estado, &TvSearchScreenState::mudou, this, [this, &estado] {
            if (estado.termoBuscado())
                m_mostrados.append(*estado.termoBuscado());
        });
        return m_mostrados;
    }

    // The type is what varies between cases: it decides the sort order of the first load.
    JfItem biblioteca(const QString& tipo = QStringLiteral("CollectionFolder")) const
    {
        JfItem b;
        b.id = QStringLiteral("bib");
        b.name = QStringLiteral("Filmes");
        b.type = tipo;
        b.collectionType = QStringLiteral("movies");
        return b;
    }

private slots:
    // The server must be listening before the client and the downloads fake are built from it. If
    // the check fails, Qt Test runs none of the cases.
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        m_cliente = testes::clienteDo(m_jf);
        m_downloads = std::make_unique<fakes::DownloadsFalsos>(m_jf.servidor(), [](const QString&) { return true; });
        m_jf.servidor().interceptar([this](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            // File downloads and images go on to the server's own handling and stay out of the
            // log, so their number and timing cannot disturb the counts or the reads of the last
            // entry.
            if (p.caminho.endsWith(QLatin1String("/Download")) || p.caminho.contains(QLatin1String("/Images/")))
                return std::nullopt;
            // Logged before it is answered: a count that reaches 1 tells that the request arrived,
            // not that the client has its reply. Cases that need an answer still on its way rely
            // on this.
            m_pedidos.append(p);
            if (m_responder)
                if (auto r = m_responder(p))
                    return r;
            // An empty success rather than an error, so requests that a case does not care about
            // end quietly instead of setting off failure handling.
            return lista({});
        });
    }
    void init()
    {
        // The temporary directory is shared by the whole run; the growing number is what tells one
        // case from the next.
        testes::comecarCaso(m_dir, ++m_caso);
        // Direct reads: each request is answered, delayed or held on its own.
        JellyfinClient::desligarLote();
        m_pedidos.clear();
        m_responder = {};
    }
    void cleanup()
    {
        // Runs after a case that stopped at a failed check too. The locals that some answer
        // functions refer to are gone by now, so the function is dropped before anything else can
        // call it.
        m_responder = {};
        redefinirGlobais();
    }

    // --- Library ---

    void bibliotecaOrdemInicial_data()
    {
        // An empty sortBy in a row stands for a request without that parameter, not for one with
        // an empty value.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("sortBy");
        QTest::newRow("coleção: sem ordem") << "BoxSet" << "";
        QTest::newRow("biblioteca: adicionados") << "CollectionFolder" << "DateCreated,SortName";
    }
    void bibliotecaOrdemInicial()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, sortBy);
        LibraryScreenState estado;
        estado.iniciar({m_cliente, biblioteca(tipo)});
        QTRY_COMPARE(pedidos(daBiblioteca), 1);
        QTRY_VERIFY(!estado.carregando());
        // A reference into the log: it holds only as long as no further request is appended, so
        // nothing between here and the checks may run the event loop.
        const PedidoRecebido& p = m_pedidos.last();
        // Looked up by presence first, because the value of a missing parameter also compares
        // equal to the empty string and the next check alone could not tell the two apart.
        QCOMPARE(p.temParametro("sortBy"), !sortBy.isEmpty());
        QCOMPARE(p.parametro("sortBy"), sortBy);
        QCOMPARE(p.parametro("limit"), QStringLiteral("60"));
    }

    // Pages of 100 with `quatroK` 4K titles each, out of 3000.
    void busca4k_data()
    {
        // With 7 per page, two pages give 14 titles; with 1 per page, six pages give 6. With none,
        // the search gives up after 25 pages, which is 2500 of the 3000 titles, instead of reading
        // the library to its end.
        QTest::addColumn<int>("por4kPagina");
        QTest::addColumn<int>("pedidosEsperados");
        QTest::addColumn<int>("achados");
        QTest::newRow("nenhum: 25 pedidos") << 0 << 25 << 0;
        QTest::newRow("7 por página: 14 em 2") << 7 << 2 << 14;
        QTest::newRow("1 por página: 6 pedidos") << 1 << 6 << 6;
    }
    void busca4k()
    {
        QFETCH(int, por4kPagina);
        QFETCH(int, pedidosEsperados);
        QFETCH(int, achados);
        m_responder = [por4kPagina](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (!daBiblioteca(p))
                return std::nullopt;
            // The page follows whatever start and limit the client sends, and ids come from the
            // absolute index, so no title repeats between pages. With start 100, limit 100 and 7
            // per page, t100 to t106 are 4K and t107 to t199 are not.
            const int inicio = p.parametro("startIndex").toInt();
            const int limite = p.parametro("limit").toInt();
            QJsonArray itens;
            for (int i = inicio; i < inicio + limite; ++i)
                itens.append(titulo(QStringLiteral("t%1").arg(i), QStringLiteral("T%1").arg(i), "Movie",
                                    i - inicio < por4kPagina));
            return lista(itens, 3000);
        };
        LibraryScreenState estado;
        estado.iniciar({m_cliente, biblioteca()});
        QTRY_VERIFY(!estado.carregando());
        // Drops the unfiltered first load from the log, so the count below covers only the pages
        // read for the filter.
        m_pedidos.clear();
        // The wait that follows has meaning only because the state is already loading when this
        // call returns; otherwise it would pass before a page had been asked for.
        estado.alternar4k();
        QTRY_VERIFY(!estado.carregando());
        QCOMPARE(pedidos(daBiblioteca), pedidosEsperados);
        QCOMPARE(estado.modelo()->linhas().size(), achados);
        // Filtered reading asks for 100 titles at a time, against 60 for the plain grid.
        QCOMPARE(m_pedidos.last().parametro("limit"), QStringLiteral("100"));
        // The plus sign says that the library was not read to its end, so more may exist. It stays
        // even when nothing was found: "0+ em 4K".
        QCOMPARE(estado.contagem(), QString::number(achados) + QStringLiteral("+ em 4K"));
        QCOMPARE(estado.vazio(), achados == 0);
        QCOMPARE(estado.filtrando(), true);
    }

    // One library page as the server lists it: the titles whose card wears
    // the 4K badge are exactly the ones the 4K filter keeps.
    void filtro4kIgualAoSelo_data()
    {
        QTest::addColumn<QJsonArray>("pagina");
        QTest::addColumn<QStringList>("com4k");
        // The version count and the Tmdb id are the two levers besides the path: a count above 1
        // means several versions inside one item, and an equal Tmdb id in two items makes them
        // copies of one title.
        const auto filme = [](const QString& id, const QString& caminho, int fontes = 1, const QString& tmdb = {}) {
            QJsonObject o{{"Id", id}, {"Name", id}, {"Type", "Movie"}, {"Path", caminho}, {"MediaSourceCount", fontes}};
            if (!tmdb.isEmpty())
                o.insert("ProviderIds", QJsonObject{{"Tmdb", tmdb}});
            return o;
        };
        // Nothing in this path speaks of 4K; the video stream's height of 2160 is the only sign.
        QJsonObject alto = filme("Alto", "/midia/filmes/Alto.mkv");
        alto.insert("MediaSources",
                    QJsonArray{QJsonObject{{"Id", "f1"},
                                           {"MediaStreams", QJsonArray{QJsonObject{{"Type", "Video"}, {"Height", 2160}}}}}});
        QTest::newRow("só HD") << QJsonArray{filme("HD", "/midia/filmes/HD.mkv")} << QStringList{};
        QTest::newRow("só 4K") << QJsonArray{filme("UHD", "/midia/filmes 4K/UHD.mkv")} << QStringList{"UHD"};
        // Both carry Tmdb id 77, so they become one row. It keeps the name of the first copy,
        // "Farol", and takes the 4K mark from the second.
        QTest::newRow("cópias HD e 4K juntadas num título")
            << QJsonArray{filme("Farol", "/midia/filmes/Farol.mkv", 1, "77"),
                          filme("Farol4K", "/midia/filmes 4K/Farol.mkv", 1, "77")}
            << QStringList{"Farol"};
        QTest::newRow("duas cópias HD do mesmo título")
            << QJsonArray{filme("Lago", "/midia/filmes/Lago.mkv", 1, "88"), filme("Lago2", "/midia/hd/Lago.mkv", 1, "88")}
            << QStringList{};
        // The path even says 1080p and no streams are listed, so the count of two versions alone
        // is enough for the mark.
        QTest::newRow("HD e 4K como versões de um item")
            << QJsonArray{filme("Travessia", "/midia/filmes/Travessia - 1080p.mkv", 2)} << QStringList{"Travessia"};
        QTest::newRow("fonte de 2160 linhas sem 4K no caminho") << QJsonArray{alto} << QStringList{"Alto"};
        // The expected names follow the page order: Farol keeps the place of its first copy, ahead
        // of Alto, and Farol4K vanishes into it. UHD also shows that a lower-case "4k" in a folder
        // name counts.
        QTest::newRow("todos juntos")
            << QJsonArray{filme("HD", "/midia/filmes/HD.mkv"), filme("Travessia", "/midia/filmes/Travessia.mkv", 2),
                          filme("Farol", "/midia/filmes/Farol.mkv", 1, "77"), alto,
                          filme("Farol4K", "/midia/filmes 4K/Farol.mkv", 1, "77"), filme("UHD", "/midia/4k/UHD.mkv")}
            << QStringList{"Travessia", "Farol", "Alto", "UHD"};
    }
    void filtro4kIgualAoSelo()
    {
        QFETCH(QJsonArray, pagina);
        QFETCH(QStringList, com4k);
        m_responder = [pagina](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (!daBiblioteca(p))
                return std::nullopt;
            return lista(pagina);
        };
        LibraryScreenState estado;
        estado.iniciar({m_cliente, biblioteca()});
        QTRY_VERIFY(!estado.carregando());
        // Without this, an empty grid would satisfy the rows that expect no 4K title at all.
        QVERIFY(!estado.modelo()->linhas().isEmpty());
        QStringList comSelo;
        for (const JfItem& item : estado.modelo()->linhas()) {
            // Asks a real card state for the badge instead of repeating the rule here, so card and
            // filter are compared with each other and not only with the table.
            PosterCardState card;
            card.definirItem(QVariant::fromValue(item));
            if (card.tem4k())
                comSelo.append(item.name);
        }
        QCOMPARE(comSelo, com4k);
        estado.alternar4k();
        QTRY_VERIFY(!estado.carregando());
        QCOMPARE(nomes(estado.modelo()), com4k);
        QCOMPARE(estado.vazio(), com4k.isEmpty());
    }

    // A reload while a page is on its way: the old answer, which comes
    // first, is dropped, and the new load is not left waiting on it.
    void recarregarDuranteCarga()
    {
        m_responder = [](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (!daBiblioteca(p))
                return std::nullopt;
            // The limit tells the two loads apart: 100 is sent only with the 4K filter on, 60
            // without it.
            const bool quatroK = p.parametro("limit") == QLatin1String("100");
            // The old page takes 300 ms and the new one 600, so the old one lands while the new
            // load is still running, the moment at which it could be mistaken for the awaited
            // answer.
            return lista({titulo(quatroK ? "k1" : "v1", quatroK ? "Nova" : "Velha", "Movie", quatroK)}, 1,
                         quatroK ? 600 : 300);
        };
        LibraryScreenState estado;
        QStringList vistos;
        // Collects the names at each change, so an old title that showed only briefly is caught as
        // well.
        connect(&estado, &LibraryScreenState::mudou, this, [&] { vistos += nomes(estado.modelo()); });
        estado.iniciar({m_cliente, biblioteca()});
        // Waits until the first request has reached the server; toggling sooner might leave no old
        // answer on its way.
        QTRY_COMPARE(pedidos(daBiblioteca), 1);
        estado.alternar4k();
        QTRY_COMPARE(pedidos(daBiblioteca), 2);
        QVERIFY(estado.carregando());
        QTRY_COMPARE(nomes(estado.modelo()), QStringList{"Nova"});
        QTRY_VERIFY(!estado.carregando());
        QVERIFY(!vistos.contains(QStringLiteral("Velha")));
        QCOMPARE(estado.total(), 1);
        // Only the new page was counted: the dropped one adds nothing to the titles read.
        QCOMPARE(estado.lidos(), 1);
    }

    // A title split across two pages appears once.
    void copiaEntrePaginas()
    {
        m_responder = [](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (!daBiblioteca(p))
                return std::nullopt;
            // Title "b" ends the first page and opens the second, as happens when a list shifts
            // between two reads. Both pages claim a total of 4.
            if (p.parametro("startIndex") == QLatin1String("0"))
                return lista({titulo("a", "A"), titulo("b", "B")}, 4);
            return lista({titulo("b", "B"), titulo("c", "C")}, 4);
        };
        LibraryScreenState estado;
        estado.iniciar({m_cliente, biblioteca()});
        QTRY_VERIFY(!estado.carregando());
        estado.carregarMais();
        // Titles read are counted as the server sent them, 2 + 2 = 4, although the grid holds only
        // 3 rows. Paging has to compare this count with the total; the row count would stay at 3
        // of 4 and never reach the end.
        QTRY_COMPARE(estado.lidos(), 4);
        QTRY_VERIFY(!estado.carregando());
        QCOMPARE(nomes(estado.modelo()), (QStringList{"A", "B", "C"}));
        QCOMPARE(estado.modelo()->linhas().size(), 3);
        // Everything read: no further request.
        estado.carregarMais();
        QCOMPARE(pedidos(daBiblioteca), 2);
    }

    // A short first page leaves the grid unfilled, so the view asks for the
    // next; when that one fails or comes back empty though the total says
    // more, it is not asked again and again.
    void paginaSeguinteFalhaOuVazia_data()
    {
        // Each good page holds 4 titles. The first two rows stop after one good page and one bad
        // one: 2 requests, 4 titles. The last has two good pages before the failure: 3 requests, 8
        // titles.
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<int>("pedidosEsperados");
        QTest::addColumn<int>("lidosEsperados");
        QTest::newRow("falha") << "falha" << 2 << 4;
        QTest::newRow("vazia com total 40") << "vazia" << 2 << 4;
        QTest::newRow("curta, e a terceira falha") << "curta" << 3 << 8;
    }
    void paginaSeguinteFalhaOuVazia()
    {
        QFETCH(QString, segunda);
        QFETCH(int, pedidosEsperados);
        QFETCH(int, lidosEsperados);
        m_responder = [segunda](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (!daBiblioteca(p))
                return std::nullopt;
            const int inicio = p.parametro("startIndex").toInt();
            const auto quatro = [inicio] {
                QJsonArray itens;
                for (int i = inicio; i < inicio + 4; ++i)
                    itens.append(titulo(QStringLiteral("t%1").arg(i), QStringLiteral("T%1").arg(i)));
                return lista(itens, 40);
            };
            // Start 0 always gets a good page, and start 4 only in the "curta" row. Whatever is
            // left is the bad page: empty in the "vazia" row, a 500 in the others. All the lists
            // claim 40 titles, so the total alone would call for more reading.
            if (inicio == 0 || (inicio == 4 && segunda == QLatin1String("curta")))
                return quatro();
            if (segunda == QLatin1String("vazia"))
                return lista({}, 40);
            return RespostaFalsa::vazia(500);
        };
        // Opens the real screen, because it is the view with unfilled space that asks for the next
        // page; a bare state would wait for carregarMais().
        testes::Palco palco({1280, 720});
        auto* estado = palco.abrir<LibraryScreenState>(LibraryScreen{m_cliente, biblioteca()});
        QVERIFY(estado);
        // Uses "at least", so a surplus request does not hang the wait but fails the exact count
        // below.
        QTRY_VERIFY(pedidos(daBiblioteca) >= pedidosEsperados && !estado->carregando());
        // One more read through the same client gives the view every turn it
        // needs to ask again, if it would.
        testes::concluir(m_cliente->searchTitles(QStringLiteral("fim")));
        QCOMPARE(pedidos(daBiblioteca), pedidosEsperados);
        QCOMPARE(estado->lidos(), lidosEsperados);
        QCOMPARE(estado->modelo()->linhas().size(), lidosEsperados);
        // Reading is over for the state although only 4 or 8 of the claimed 40 titles came: a bad
        // page ends the paging, not the total.
        QVERIFY(!estado->maisPorLer());
        // A reload starts paging again from the first page.
        const qsizetype antes = m_pedidos.size();
        estado->recarregar();
        // The reload also lifts the stop left by the bad page, so the whole sequence runs again
        // and doubles the count: 4 requests, or 6 in the "curta" row.
        QTRY_COMPARE(pedidos(daBiblioteca), 2 * pedidosEsperados);
        QTRY_VERIFY(!estado->carregando());
        // The log held `antes` entries before the reload, so that index is the reload's first
        // request.
        QCOMPARE(m_pedidos.at(antes).parametro("startIndex"), QStringLiteral("0"));
    }

    // The pickers over a stack: the same choice again does not reload; the
    // year list falls back to the calendar; a failed genre list opens nothing.
    void seletores_data()
    {
        // The choice is the index of a label in the dialog. For years, 0 is the entry for all, 1
        // the current year and 2 the year before.
        QTest::addColumn<QString>("seletor");
        QTest::addColumn<int>("escolha");
        QTest::addColumn<bool>("recarrega");
        QTest::newRow("ordem igual") << "ordem" << 0 << false;
        QTest::newRow("ordem A–Z") << "ordem" << 1 << true;
        QTest::newRow("ano: Todos de novo") << "ano" << 0 << false;
        QTest::newRow("ano 2024 da lista de reserva") << "ano" << 2 << true;
    }
    void seletores()
    {
        QFETCH(QString, seletor);
        QFETCH(int, escolha);
        QFETCH(bool, recarrega);
        // Makes the year request fail, which forces the list reckoned from the calendar. The order
        // rows are not affected.
        falharCaminho(QStringLiteral("/Years"));
        testes::Palco palco({1280, 720});
        LibraryScreenState estado;
        estado.definirNavegacao(&palco.navegacao());
        estado.iniciar({m_cliente, biblioteca()});
        QTRY_VERIFY(!estado.carregando());
        // The generation grows by one with each reload, so the difference tells whether the choice
        // caused one without looking at requests.
        const int antes = estado.geracao();
        seletor == QLatin1String("ordem") ? estado.escolherOrdem() : estado.escolherAno();
        // Depth 1 is the base screen; 2 means the dialog lies on top of it.
        QTRY_COMPARE(palco.navegador->profundidade(), 2);
        QQuickItem* dialogo = palco.navegador->topo();
        const QStringList rotulos = dialogo->property("rotulos").toStringList();
        if (seletor == QLatin1String("ano")) {
            const int ano = QDate::currentDate().year();
            QCOMPARE(rotulos.value(1), QString::number(ano));
            QCOMPARE(rotulos.last(), QStringLiteral("1950"));
            // From the current year down to 1950 there are ano - 1950 + 1 years, and the entry for
            // all adds one more. For 2000 that would be 50 + 2 = 52 labels.
            QCOMPARE(rotulos.size(), ano - 1950 + 2);
        } else {
            QCOMPARE(rotulos.first(), QStringLiteral("Adicionados"));
        }
        // Called by name through the meta-object, so the argument has to be passed as a QVariant
        // for Qt to find the method. The value is the index of the chosen label.
        QMetaObject::invokeMethod(dialogo, "responder", Q_ARG(QVariant, escolha));
        QTRY_COMPARE(palco.navegador->profundidade(), 1);
        QTRY_COMPARE(estado.geracao(), antes + (recarrega ? 1 : 0));
        if (seletor == QLatin1String("ano") && recarrega) {
            QTRY_VERIFY(!estado.carregando());
            // Index 2 is last year, so the reload has to carry that year as its filter.
            QCOMPARE(m_pedidos.last().parametro("years"), QString::number(QDate::currentDate().year() - 1));
        }
        // The year list counts as loaded: it is not asked again.
        if (seletor == QLatin1String("ano")) {
            estado.escolherAno();
            QTRY_COMPARE(palco.navegador->profundidade(), 2);
            QCOMPARE(pedidos([](const PedidoRecebido& p) { return p.caminho == QLatin1String("/Years"); }), 1);
            // Closes the dialog without a choice, which leaves the filter as it was and brings the
            // stack back to its base.
            QMetaObject::invokeMethod(palco.navegador->topo(), "dispensar");
            QTRY_COMPARE(palco.navegador->profundidade(), 1);
        }
    }

    void generosFalham()
    {
        falharCaminho(QStringLiteral("/Genres"));
        testes::Palco palco({1280, 720});
        LibraryScreenState estado;
        estado.definirNavegacao(&palco.navegacao());
        estado.iniciar({m_cliente, biblioteca()});
        // Set up before the click, so the notice cannot be raised before anyone is listening.
        QSignalSpy avisos(&HostAvisos::instancia(), &HostAvisos::mudou);
        estado.escolherGenero();
        QTRY_VERIFY(avisos.count() > 0);
        QCOMPARE(HostAvisos::instancia().property("texto").toString(), LibraryScreenState::avisoGeneros);
        QCOMPARE(palco.navegador->profundidade(), 1);
        // The genres stay unset after the failure, and that is what lets the next click ask again.
        // The year list differs: its fallback takes the place of an answer.
        QVERIFY(!estado.generos());
        // The next click asks again.
        estado.escolherGenero();
        QTRY_COMPARE(pedidos([](const PedidoRecebido& p) { return p.caminho == QLatin1String("/Genres"); }), 2);
    }

    // --- My list ---

    void minhaListaSegueCatalogo()
    {
        QJsonArray favoritos{titulo("m1", "Duna"), titulo("s1", "Terra Alta", "Series")};
        // Captures the list by reference, so assigning a new one later in the case changes the
        // next answer without replacing the function.
        m_responder = [&favoritos](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (p.parametro("filters") == QLatin1String("IsFavorite"))
                return lista(favoritos);
            return std::nullopt;
        };
        MinhaListaScreenState estado;
        estado.iniciar({m_cliente});
        QTRY_COMPARE(nomes(estado.modelo()), (QStringList{"Duna", "Terra Alta"}));
        QCOMPARE(estado.contagem(), QStringLiteral("2 títulos"));
        // Checked without waiting: the filter works on the titles already loaded and sends
        // nothing.
        estado.definirFiltro(MinhaListaScreenState::Series);
        QCOMPARE(nomes(estado.modelo()), QStringList{"Terra Alta"});
        QCOMPARE(estado.contagem(), QStringLiteral("1 título"));
        // Removed elsewhere: the catalogue change reloads, the filter stays.
        favoritos = QJsonArray{titulo("m1", "Duna")};
        catalogoMudou().incrementar();
        // The series is gone and the filter still hides the film, hence 0. Switching back to all
        // titles below shows Duna, which proves that the list was reloaded and not merely emptied.
        QTRY_COMPARE(estado.contagem(), QStringLiteral("0 títulos"));
        QCOMPARE(estado.filtro(), int(MinhaListaScreenState::Series));
        estado.definirFiltro(MinhaListaScreenState::Tudo);
        QCOMPARE(nomes(estado.modelo()), QStringList{"Duna"});
    }

    // Without cache or server the spinner gives way to the failure and its retry.
    void minhaListaFalha()
    {
        // Created ahead of the state, so the retry pause is measured on this clock and the case
        // need not sit through it.
        testes::RelogioManual relogio;
        bool servidorFora = true;
        m_responder = [&servidorFora](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (p.parametro("filters") != QLatin1String("IsFavorite"))
                return std::nullopt;
            // Answers 503 until the flag is turned, then a normal list; the flag is captured by
            // reference for that purpose.
            return servidorFora ? RespostaFalsa::vazia(503) : lista({titulo("m1", "Duna")});
        };
        auto* estado = new MinhaListaScreenState;
        estado->iniciar({m_cliente});
        QTRY_COMPARE(pedidos([](const PedidoRecebido& p) { return p.parametro("filters") == QLatin1String("IsFavorite"); }), 1);
        // The client sets its retry alarm only after the first 503 has come back. Moving the clock
        // before the alarm exists would leave it pending and the second attempt would not start.
        QTRY_VERIFY(relogio.temAlarmeEm(JellyfinClient::esperaNovaTentativa));
        // One failed attempt is not yet a failure to the user: the state reports it only when the
        // retry has failed too.
        QVERIFY(!estado->falhou());
        relogio.avancar(JellyfinClient::esperaNovaTentativa);
        QTRY_VERIFY(estado->falhou());
        QVERIFY(!estado->carregado());
        servidorFora = false;
        // Loading again by hand is the way out of the failure: it must clear the mark and fill the
        // list.
        estado->carregar();
        QTRY_VERIFY(estado->carregado());
        QVERIFY(!estado->falhou());
        QCOMPARE(nomes(estado->modelo()), QStringList{"Duna"});
        delete estado;
    }

    // A newer reload's answer is never replaced by an older one that comes later.
    void minhaListaGeracao()
    {
        int n = 0;
        m_responder = [&n](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (p.parametro("filters") != QLatin1String("IsFavorite"))
                return std::nullopt;
            ++n;
            // The first answers last.
            return n == 1 ? lista({titulo("v", "Velha")}, -1, 600) : lista({titulo("n", "Nova")}, -1, 100);
        };
        MinhaListaScreenState estado;
        QStringList vistos;
        connect(&estado, &MinhaListaScreenState::mudou, this, [&] { vistos += nomes(estado.modelo()); });
        estado.iniciar({m_cliente});
        QTRY_COMPARE(n, 1);
        estado.carregar();
        QTRY_COMPARE(nomes(estado.modelo()), QStringList{"Nova"});
        // A third load, answered after the late first one, shows the first is gone.
        n = 10;
        m_responder = [](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (p.parametro("filters") != QLatin1String("IsFavorite"))
                return std::nullopt;
            // Sent after the first load and delayed for longer, 900 ms against 600, so by the time
            // it shows, the first answer has certainly had its chance to do harm.
            return lista({titulo("n", "Nova"), titulo("t", "Terceira")}, -1, 900);
        };
        estado.carregar();
        QTRY_COMPARE(nomes(estado.modelo()), (QStringList{"Nova", "Terceira"}));
        QVERIFY(!vistos.contains(QStringLiteral("Velha")));
    }

    // --- Search ---

    void digitarRapidoBuscaUmaVez()
    {
        testes::RelogioManual relogio;
        TvSearchScreenState estado;
        estado.iniciar({m_cliente});
        for (const QChar c : QStringLiteral("matrix")) {
            estado.tecla(QString(c));
            // Each key starts the wait again. Six letters at 299 ms apart let 1794 ms go by, far
            // more than one wait, and still no search may leave.
            relogio.avancar(299ms);
        }
        QCOMPARE(pedidos([](const PedidoRecebido& p) { return p.temParametro("searchTerm"); }), 0);
        // Completes 300 ms since the last key, which is when the search becomes due.
        relogio.avancar(1ms);
        QTRY_COMPARE(pedidos([](const PedidoRecebido& p) { return busca(p, "matrix"); }), 1);
        QTRY_VERIFY(estado.temResultado());
        // One run: one title search of the whole term (the others are suggestions).
        QCOMPARE(pedidos([](const PedidoRecebido& p) { return p.parametro("limit") == QLatin1String("60"); }), 1);
        QCOMPARE(pedidos([](const PedidoRecebido& p) { return p.caminho == QLatin1String("/Persons"); }), 1);
        QCOMPARE(estado.termoBuscado(), std::optional<QString>(QStringLiteral("matrix")));
    }

    // Older runs answer after newer ones; only the newest writes results.
    void respostasAtrasadas()
    {
        testes::RelogioManual relogio;
        // The answer to "ab" takes 300 ms and the one to "abc" 600, so the old result arrives
        // after the new search has gone out and before its answer: the new run must neither show
        // it nor end because of it.
        responderBuscas({{"ab", "Abismo", 300}, {"abc", "Abc", 600}});
        TvSearchScreenState estado;
        estado.iniciar({m_cliente});
        const QStringList& mostrados = anotarMostrados(estado);
        buscar(estado, relogio, QStringLiteral("ab"));
        // Waits for the request to be out before typing on; otherwise the first search might be
        // replaced before it was ever sent.
        QTRY_COMPARE(pedidos([](const PedidoRecebido& p) { return busca(p, "ab"); }), 1);
        buscar(estado, relogio, QStringLiteral("abc"));
        QTRY_COMPARE(pedidos([](const PedidoRecebido& p) { return busca(p, "abc"); }), 1);
        QTRY_COMPARE(nomes(estado.modeloFilmes()), QStringList{"Abc"});
        QVERIFY(!mostrados.contains(QStringLiteral("ab")));
        QVERIFY(!estado.carregando());
    }

    // A blank text drops the run on its way and shows the initial view.
    void textoEmBrancoAbandona()
    {
        testes::RelogioManual relogio;
        responderBuscas({{"duna", "Duna", 300}, {"farol", "O Farol", 900}});
        TvSearchScreenState estado;
        estado.iniciar({m_cliente});
        const QStringList& mostrados = anotarMostrados(estado);
        buscar(estado, relogio, QStringLiteral("duna"));
        QTRY_COMPARE(pedidos([](const PedidoRecebido& p) { return busca(p, "duna"); }), 1);
        // Titles and people are asked together: both requests are out.
        QTRY_COMPARE(pedidos([](const PedidoRecebido& p) { return p.temParametro("searchTerm"); }), 2);
        QVERIFY(estado.carregando());
        estado.definir(QStringLiteral("   "));
        // Read straight after the call, with no turn of the event loop in between: clearing the
        // text has to drop the run at once and not when its answer comes.
        QVERIFY(!estado.carregando());
        QVERIFY(!estado.temResultado());
        QVERIFY(estado.termoVazio());
        // Still the two requests of "duna": spaces alone are an empty term and start no search.
        QCOMPARE(pedidos([](const PedidoRecebido& p) { return p.temParametro("searchTerm"); }), 2);
        // A later search answered after the abandoned one shows it never landed.
        buscar(estado, relogio, QStringLiteral("farol"));
        QTRY_COMPARE(nomes(estado.modeloFilmes()), QStringList{"O Farol"});
        QCOMPARE(mostrados.count(QStringLiteral("duna")), 0);
    }

    void buscaFalha_data()
    {
        QTest::addColumn<bool>("comPessoas");
        QTest::newRow("sem pessoas") << false;
        QTest::newRow("com pessoas") << true;
    }
    void buscaFalha()
    {
        QFETCH(bool, comPessoas);
        testes::RelogioManual relogio;
        m_responder = [comPessoas](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            // Only the title search fails. The people search succeeds in both rows, once with a
            // person and once with an empty list.
            if (busca(p, "keanu"))
                return RespostaFalsa::vazia(500);
            if (p.caminho == QLatin1String("/Persons") && comPessoas)
                return lista({titulo("p1", "Keanu Reeves", "Person")});
            return std::nullopt;
        };
        TvSearchScreenState estado;
        estado.iniciar({m_cliente});
        buscar(estado, relogio, QStringLiteral("keanu"));
        // A failed search still counts as a result, so the failure and the people found can be
        // shown together.
        QTRY_VERIFY(estado.temResultado());
        QVERIFY(estado.falhou());
        // "Nothing" looks at all that was found: one person is enough to make it false, even
        // though the titles failed.
        QCOMPARE(estado.nada(), !comPessoas);
        QCOMPARE(estado.modeloPessoas()->rowCount(), comPessoas ? 1 : 0);
        // No suggestions after a failed title search.
        QCOMPARE(estado.modeloSugeridos()->rowCount(), 0);
        // Suggestions are the requests with a limit of 12. A failure says nothing about whether
        // the title exists, so none may be sent.
        QCOMPARE(pedidos([](const PedidoRecebido& p) { return p.parametro("limit") == QLatin1String("12"); }), 0);
    }

    void abNaoBuscaPessoas()
    {
        testes::RelogioManual relogio;
        TvSearchScreenState estado;
        estado.iniciar({m_cliente});
        buscar(estado, relogio, QStringLiteral("ab"));
        QTRY_VERIFY(estado.temResultado());
        // Checked once the result is there, by which time a people search belonging to this run
        // would have gone out. Two letters are too few for one; three are enough, as the next
        // search shows.
        QCOMPARE(pedidos([](const PedidoRecebido& p) { return p.caminho == QLatin1String("/Persons"); }), 0);
        buscar(estado, relogio, QStringLiteral("abc"));
        QTRY_COMPARE(pedidos([](const PedidoRecebido& p) { return p.caminho == QLatin1String("/Persons"); }), 1);
    }

    // The person's other titles join as their own section, without repeats.
    void pessoaComTitulos()
    {
        testes::RelogioManual relogio;
        m_responder = [](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            if (busca(p, "keanu"))
                return lista({titulo("m1", "Keanu")});
            if (p.caminho == QLatin1String("/Persons"))
                return lista({titulo("p1", "Keanu Reeves", "Person")});
            // The third request depends on the second: it asks for the titles of p1, the id that
            // the people search has just returned.
            if (p.parametro("personIds") == QLatin1String("p1"))
                return lista({titulo("m1", "Keanu"), titulo("m2", "Matrix"), titulo("s2", "Série", "Series")});
            return std::nullopt;
        };
        TvSearchScreenState estado;
        estado.iniciar({m_cliente});
        buscar(estado, relogio, QStringLiteral("keanu"));
        QTRY_VERIFY(estado.temResultado());
        // The server also lists "Keanu" for this person, but m1 is already among the titles found,
        // so only the other two stay.
        QCOMPARE(nomes(estado.modeloTitulosPessoa()), (QStringList{"Matrix", "Série"}));
        QCOMPARE(estado.nomePessoa(), QStringLiteral("Keanu Reeves"));
        QCOMPARE(estado.secoes(), 3);
        QCOMPARE(m_pedidos.last().parametro("limit"), QStringLiteral("21"));   // 16 and the 5 the client adds
    }

    // Nothing found: the suggestions of the shorter terms.
    void sugestoesDoServidor()
    {
        testes::RelogioManual relogio;
        m_responder = [](const PedidoRecebido& p) -> std::optional<RespostaFalsa> {
            // The limit in this condition keeps the answer for suggestions alone. The full search
            // for "the matrixx" finds nothing; "matrix", without its first word and its last
            // letter, is one of the shorter terms tried next.
            if (busca(p, "matrix") && p.parametro("limit") == QLatin1String("12"))
                return lista({titulo("m1", "Matrix")});
            return std::nullopt;
        };
        TvSearchScreenState estado;
        estado.iniciar({m_cliente});
        buscar(estado, relogio, QStringLiteral("the matrixx"));
        QTRY_VERIFY(estado.temResultado());
        // Suggestions do not count as finds, so the state still says that there is nothing.
        QVERIFY(estado.nada());
        QCOMPARE(nomes(estado.modeloSugeridos()), QStringList{"Matrix"});
    }

    void recentesGuardados()
    {
        TvSearchScreenState estado;
        estado.iniciar({m_cliente});
        estado.salvarRecente(QStringLiteral("matrix"));
        // A single letter is not kept as a recent search.
        estado.salvarRecente(QStringLiteral("a"));
        // The same term in another case replaces the earlier entry instead of joining it, and the
        // newest spelling stays.
        estado.salvarRecente(QStringLiteral("Matrix"));
        QCOMPARE(estado.recentes(), QStringList{"Matrix"});
        QCOMPARE(Preferencias::lista(TvSearchScreenState::chaveRecentes), QStringList{"Matrix"});
        // A second state starts from the stored preferences, which shows that the list outlives
        // the state that saved it.
        TvSearchScreenState outro;
        outro.iniciar({m_cliente});
        QCOMPARE(outro.recentes(), QStringList{"Matrix"});
        outro.limparRecentes();
        // Clearing removes the key itself instead of storing an empty list.
        QVERIFY(!Preferencias::contem(TvSearchScreenState::chaveRecentes));
    }

    // --- Downloads ---

    void downloadsAoVivo()
    {
        auto& dm = DownloadManager::instance();
        m_downloads->servirDados(QStringLiteral("f1"), QByteArray(300 * 1024, 'x'));
        // The server sends 75 of the 300 KiB and then goes quiet without finishing, so the
        // progress rests at 25% for as long as the checks need it.
        m_downloads->falhas.enviarSo = 75 * 1024;
        m_downloads->falhas.fim = RespostaFalsa::Fim::Parar;
        DownloadsScreenState estado;
        estado.iniciar({m_cliente});
        // The state is started and seen empty before the download begins, so the entry can only
        // reach it through live updates.
        QTRY_VERIFY(estado.vazio());
        JfItem filme;
        filme.id = QStringLiteral("f1");
        filme.name = QStringLiteral("O Farol");
        filme.type = QStringLiteral("Movie");
        // Keeps track of the outcome without waiting for it: this download would not end until it
        // is cancelled below.
        const auto andamento = testes::acompanhar(dm.download(*m_cliente, filme));
        QTRY_VERIFY(!estado.vazio());
        QVERIFY(estado.baixando());
        ModeloDownloads* modelo = estado.modelo();
        QTRY_COMPARE(modelo->data(modelo->index(0), ModeloDownloads::TituloRole).toString(), QStringLiteral("Baixando… 25%"));
        estado.cancelar(QStringLiteral("f1"));
        QTRY_VERIFY(andamento->fim);
        QTRY_VERIFY(estado.vazio());
        // The downloads fake lives on through the following cases, so its faults have to be taken
        // back here.
        m_downloads->falhas = {};
    }

    // A finished download: delete asked and dismissed, asked and confirmed;
    // play without a client.
    void excluirETocar()
    {
        auto& dm = DownloadManager::instance();
        // Its second version: the file the player opens and the version its reports name.
        m_downloads->servirDados(QStringLiteral("f2v2"), QByteArray(4096, 'x'));
        JfItem filme;
        filme.id = QStringLiteral("f2");
        filme.name = QStringLiteral("Duna");
        filme.type = QStringLiteral("Movie");
        testes::concluir(dm.download(*m_cliente, filme, QStringLiteral("f2v2")));
        QVERIFY(dm.isDownloaded(QStringLiteral("f2")));

        testes::Palco palco({1280, 720});
        DownloadsScreenState estado;
        estado.definirNavegacao(&palco.navegacao());
        // A null client stands for being offline; the list has to come from what is stored on the
        // device.
        estado.iniciar({nullptr});
        QTRY_COMPARE(estado.modelo()->rowCount(), 1);
        // The 4096 bytes of the file round to 0,0 GB, written with a decimal comma.
        QCOMPARE(estado.resumo(), QStringLiteral("Assista sem internet. 1 item · 0,0 GB"));

        // Only opens the question. The file is removed by the answer, as the two endings in this
        // case show: dismissed here, confirmed at the end.
        estado.excluir(QStringLiteral("f2"));
        QTRY_COMPARE(palco.navegador->profundidade(), 2);
        QCOMPARE(palco.navegador->topo()->property("titulo").toString(), QStringLiteral("Excluir \"Duna\"?"));
        QMetaObject::invokeMethod(palco.navegador->topo(), "dispensar");
        QTRY_COMPARE(palco.navegador->profundidade(), 1);
        QVERIFY(dm.isDownloaded(QStringLiteral("f2")));

        estado.tocar(QStringLiteral("f2"));
        QTRY_COMPARE(palco.navegador->profundidade(), 2);
        auto* player = estadoDaTela<PlayerScreenState>(palco.navegador->topo());
        // Null if the screen on top has a state of another type, so this also checks which player
        // was opened.
        QVERIFY(player);
        QCOMPARE(player->argumentos().filePath, std::optional<QString>(dm.entries().first().filePath));
        QCOMPARE(player->argumentos().item.id, QStringLiteral("f2"));
        QCOMPARE(player->argumentos().sourceId, std::optional<QString>(QStringLiteral("f2v2")));
        QVERIFY(player->argumentos().client);
        // With no client of its own, the state still gives the player one, without a server
        // address, so the player need not cope with a null.
        QCOMPARE(player->argumentos().client->session().serverUrl, QString());
        palco.navegador->voltar();
        QTRY_COMPARE(palco.navegador->profundidade(), 1);
        // On the TV the TV player plays it, with the same values.
        globais().ehTv = true;
        estado.tocar(QStringLiteral("f2"));
        QTRY_COMPARE(palco.navegador->profundidade(), 2);
        auto* playerTv = estadoDaTela<TvPlayerScreenState>(palco.navegador->topo());
        QVERIFY(playerTv);
        QCOMPARE(playerTv->argumentos().filePath, std::optional<QString>(dm.entries().first().filePath));
        QCOMPARE(playerTv->argumentos().item.id, QStringLiteral("f2"));
        QCOMPARE(playerTv->argumentos().sourceId, std::optional<QString>(QStringLiteral("f2v2")));
        QCOMPARE(playerTv->argumentos().posicaoInicial, std::nullopt);
        palco.navegador->voltar();
        QTRY_COMPARE(palco.navegador->profundidade(), 1);
        // Put back before the last part, so the deletion below runs under the same setting as at
        // the start.
        globais().ehTv = false;

        estado.excluir(QStringLiteral("f2"));
        QTRY_COMPARE(palco.navegador->profundidade(), 2);
        // Here the answer is a yes or no instead of an index; true confirms the deletion.
        QMetaObject::invokeMethod(palco.navegador->topo(), "responder", Q_ARG(QVariant, true));
        QTRY_VERIFY(estado.vazio());
        QVERIFY(!dm.isDownloaded(QStringLiteral("f2")));
    }
};

// The cases open real screens, hence a GUI application. The class and its Q_OBJECT live in this
// source file, so the moc output must be included below it; without that the program would not
// link.
TELVIO_TESTE(QGuiApplication, TstBibliotecaEstado)
#include "tst_bibliotecaestado.moc"
