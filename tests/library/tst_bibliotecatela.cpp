/*
 * Runs the library, personal list, search, person and downloads screens in a real QML window
 * against a fake Jellyfin server, in the desktop and TV presentations. The server is started once
 * and hands its requests to responder(), which picks a canned answer from the path and query or
 * leaves the request to the fake. A case sets the presentation and the answer switches, builds a
 * bench with its window, opens a screen over the first page, then sends keys or clicks and polls
 * focus, screen state and page depth. The switches are members read at each request, so they must
 * be set before the action that sends it. init() and cleanup() keep one case's settings from
 * reaching the next.
 */
#include "support/ProgramaDeTestes.h"
#include "support/RaizComFoco.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/ItemPorNome.h"
#include "support/Concluir.h"
#include "support/Desfecho.h"
#include "support/AVista.h"
#include "support/CasoNovo.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/downloads/DownloadManager.h"
#include "core/jellyfin/ApiCache.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/Preferencias.h"
#include "fakes/DownloadsFalsos.h"
#include "fakes/JellyfinFalso.h"
#include "features/catalog/TitulosDaPessoa.h"
#include "features/library/DownloadsScreen.h"
#include "features/library/LibraryScreen.h"
#include "features/library/MinhaListaScreen.h"
#include "features/library/RegrasBiblioteca.h"
#include "features/library/tv/TvPessoaScreen.h"
#include "features/library/tv/TvSearchScreen.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;
using testes::CenaQml;

namespace {

const QByteArray& raiz = testes::raizComFoco;

// The least a title needs here. The type is passed only for entries that are not films, such as
// the "BoxSet" collection and the "Person".
QJsonObject tituloComAno(const QString& id, const QString& nome, const QString& tipo = QStringLiteral("Movie"))
{
    return {{"Id", id}, {"Name", nome}, {"Type", tipo}, {"ProductionYear", 2020}};
}

// The titles of these screens are not in the fake's catalogue: each gets a
// poster of a colour of its own, so the screens' images show pictures.
RespostaFalsa cartaz(const QString& id)
{
    const QByteArray resumo = QCryptographicHash::hash(id.toUtf8(), QCryptographicHash::Md5);
    QImage imagem(200, 300, QImage::Format_RGB32);
    // The first byte of the hash becomes a hue from 0 to 359, so an id keeps its colour in every
    // run: byte 128 gives 128 * 359 / 255 = 180. The uchar cast matters because a plain char may
    // be signed and would give a negative hue.
    imagem.fill(QColor::fromHsv(uchar(resumo[0]) * 359 / 255, 140, 170));
    return RespostaFalsa::texto(fakes::png(imagem), 200, "image/png");
}

// The total equals the number of items sent, so a reader is told that this one answer is the whole
// list.
RespostaFalsa respostaDeItens(const QJsonArray& itens)
{
    return RespostaFalsa::json(QJsonDocument(QJsonObject{{"Items", itens}, {"TotalRecordCount", itens.size()}}).toJson());
}

// The library's genres and years, as the media server lists them.
const QStringList generos{"Ação", "Animação", "Aventura", "Comédia", "Documentário", "Drama", "Ficção científica",
                          "Suspense", "Terror"};

// Newest first, 2025 down to 1991: 35 entries, as the loop stops before 1990. The picker test
// expects this same order on screen.
QStringList anos()
{
    QStringList lista;
    for (int ano = 2025; ano > 1990; --ano)
        lista.append(QString::number(ano));
    return lista;
}

RespostaFalsa respostaDeNomes(const QStringList& nomes)
{
    QJsonArray itens;
    for (const QString& nome : nomes)
        itens.append(QJsonObject{{"Name", nome}});
    return respostaDeItens(itens);
}

// Ids count from 0 and names from 1: filmes(5, "Ana") gives ids Ana0 to Ana4, named "Ana 1" to
// "Ana 5". The tests find cards by the id, as in "alta-Alta0" or "card-Favorito8".
QJsonArray filmes(int n, const QString& prefixo)
{
    QJsonArray itens;
    for (int i = 0; i < n; ++i)
        itens.append(tituloComAno(prefixo + QString::number(i), QStringLiteral("%1 %2").arg(prefixo).arg(i + 1)));
    return itens;
}

} // namespace

// QtTest runs the private slots as cases, and a slot ending in _data supplies the rows for the
// slot of the same name. init() and cleanup() run around each row, not just around each function.
class TstBibliotecaTela : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    fakes::JellyfinFalso m_jf;
    // Declared after m_jf, so it is destroyed before the server it was built on. A pointer,
    // because it is made only once that server has started.
    std::unique_ptr<fakes::DownloadsFalsos> m_downloads;
    std::shared_ptr<JellyfinClient> m_cliente;
    // Outlives the test: the engine's picture reader may hold a provider, and
    // its loader writing here, a moment after the window that made it is gone.
    static CacheImagens& memoria()
    {
        static CacheImagens cache;
        return cache;
    }
    // While true, catalogue requests are accepted but left unanswered. Images and downloads return
    // earlier in responder() and are not held.
    bool m_segurar = false;
    // While true, every catalogue query gets an empty list, whatever it asks for.
    bool m_vazio = false;
    // Above 0: the library answers pages of this many titles out of 40.
    int m_porPagina = 0;
    // Never reset, so each case and each data row passes a new number to comecarCaso().
    int m_caso = 0;

    // The first matching condition wins, so the order of the tests is part of the behaviour:
    // narrow conditions stand before the wider ones that would also match. An empty optional
    // leaves the request to the fake's own handling.
    std::optional<RespostaFalsa> responder(const PedidoRecebido& p) const
    {
        if (p.caminho.contains(QLatin1String("/Images/"))) {
            // Field 2 of the path split at its slashes is the item's id:
            // "/Items/abc/Images/Primary" splits into an empty field, "Items", "abc" and so on.
            const QString id = p.caminho.section(QLatin1Char('/'), 2, 2);
            return m_jf.item(id).isEmpty() ? std::optional(cartaz(id)) : std::nullopt;
        }
        // Left alone so that the bytes given to servirDados() reach the client instead of a list
        // of titles.
        if (p.caminho.endsWith(QLatin1String("/Download")))
            return std::nullopt;
        RespostaFalsa r = m_vazio ? respostaDeItens({}) : [this, &p] {
            if (p.caminho == QLatin1String("/Genres"))
                return respostaDeNomes(generos);
            if (p.caminho == QLatin1String("/Years"))
                return respostaDeNomes(anos());
            if (p.caminho == QLatin1String("/Persons"))
                return respostaDeItens({tituloComAno("p1", "Ana Maria", "Person")});
            // The only collection on offer. Its id, "alta", comes back as the parentId answered
            // below with twelve titles.
            if (p.parametro("includeItemTypes") == QLatin1String("BoxSet"))
                return respostaDeItens({tituloComAno("alta", "Em alta", "BoxSet")});
            // Must stay ahead of the general searchTerm test, which would otherwise give this term
            // five titles as well.
            if (p.parametro("searchTerm") == QLatin1String("zzz"))
                return respostaDeItens({});
            if (p.temParametro("searchTerm"))
                return respostaDeItens(filmes(5, QStringLiteral("Ana")));
            if (p.parametro("parentId") == QLatin1String("alta"))
                return respostaDeItens(filmes(12, QStringLiteral("Alta")));
            if (p.parametro("filters") == QLatin1String("IsFavorite"))
                return respostaDeItens(filmes(9, QStringLiteral("Favorito")));
            if (p.temParametro("personIds"))
                return respostaDeItens(filmes(7, QStringLiteral("Com Ana")));
            // Pages of the library whose id is "bib". With m_porPagina at 4, startIndex 36 gives
            // b36 to b39 and startIndex 40 gives an empty page. An absent startIndex reads as 0,
            // the first page.
            if (m_porPagina > 0 && p.parametro("parentId") == QLatin1String("bib")) {
                const int inicio = p.parametro("startIndex").toInt();
                QJsonArray pagina;
                for (int i = inicio; i < std::min(inicio + m_porPagina, 40); ++i)
                    pagina.append(tituloComAno(QStringLiteral("b%1").arg(i), QStringLiteral("B %1").arg(i)));
                // Built by hand because respostaDeItens() would report the page's own size as the
                // total, and the reader would stop after one page.
                return RespostaFalsa::json(
                    QJsonDocument(QJsonObject{{"Items", pagina}, {"TotalRecordCount", 40}}).toJson());
            }
            // Whatever matched nothing above, including the library when m_porPagina is 0.
            // bibliotecaAberta() waits for exactly these 30 titles, so the two numbers must change
            // together.
            return respostaDeItens(filmes(30, QStringLiteral("Filme")));
        }();
        r.semResposta = m_segurar;
        return r;
    }

    // A window with its navigator and shortcuts for focus and keys. nav points into the scene, so
    // it is valid only as long as the bench that holds it.
    struct Bancada {
        CenaQml cena{{1280, 720}};
        Navegador* nav = nullptr;
        // The first page's navigation: a screen opened through it lands on top of that page, at
        // depth 2.
        Navegacao& de() const { return *qobject_cast<Pagina*>(nav->pagina(0))->navegacao(); }
        QQuickItem* foco() { return cena.janela().activeFocusItem(); }
        // Empty when nothing has the focus, so a test can poll it while the focus is moving. An
        // item with no objectName gives the same result.
        QString nomeDoFoco() { return foco() ? foco()->objectName() : QString(); }
        void tecla(int codigo) { QTest::keyClick(&cena.janela(), Qt::Key(codigo)); }
    };

    // Returns null when the root QML does not load, which callers must check before using the
    // bench.
    std::unique_ptr<Bancada> bancada()
    {
        auto b = std::make_unique<Bancada>();
        // Registered before the QML is loaded, so images asked for during loading already find the
        // "rede" provider. The engine owns the provider from here on; the cache behind it is
        // shared by all benches.
        b->cena.engine().addImageProvider(QStringLiteral("rede"),
                                          new ProvedorImagensRede(m_dir.filePath(QStringLiteral("imagens")), memoria()));
        if (!b->cena.carregar(raiz))
            return nullptr;
        b->nav = b->cena.achar<Navegador>(QStringLiteral("nav"));
        return b;
    }

    // The TV search opened with one recent term.
    std::unique_ptr<Bancada> buscaTvComRecente()
    {
        // The presentation and the stored terms are set before the window and the screen exist, so
        // both start out with them.
        globais().ehTv = true;
        Preferencias::definirLista(TvSearchScreenState::chaveRecentes, {QStringLiteral("matrix")});
        auto b = bancada();
        if (b)
            semEsperar(TvSearchScreen{m_cliente}.abrirEm(b->de()));
        return b;
    }

    // Null while the first page is alone, so a caller can poll until the opened screen is on the
    // stack.
    QQuickItem* topo(const Bancada& b) const { return b.nav->profundidade() > 1 ? b.nav->topo() : nullptr; }

    // Opens the library over the bench's first page; its state once the
    // first 30 titles are in, or null when they never come.
    LibraryScreenState* bibliotecaAberta(const Bancada& b)
    {
        semEsperar(LibraryScreen{m_cliente, biblioteca()}.abrirEm(b.de()));
        // Looks up the top page at every poll, since the screen may not be there yet when the wait
        // starts. It is called once more after the wait to fetch the state it found.
        const auto carregada = [&] {
            auto* estado = estadoDaTela<LibraryScreenState>(topo(b));
            return estado && !estado->carregando() && estado->modelo()->linhas().size() == 30 ? estado : nullptr;
        };
        return QTest::qWaitFor([&] { return carregada() != nullptr; }) ? carregada() : nullptr;
    }

    // The id ties three things together: the parentId tested in responder(), the "bib-" prefix of
    // the grid's cards, and the tests that wait for them.
    JfItem biblioteca() const
    {
        JfItem b;
        b.id = QStringLiteral("bib");
        b.name = QStringLiteral("Filmes");
        b.type = QStringLiteral("CollectionFolder");
        b.collectionType = QStringLiteral("movies");
        return b;
    }

    JfItem filme(const QString& id, const QString& nome) const
    {
        JfItem f;
        f.id = id;
        f.name = nome;
        f.type = QStringLiteral("Movie");
        return f;
    }

private slots:
    // The server must be running before the client and the downloads are made from it. The
    // interceptor goes in last and serves every case, so cases change the answers through the
    // members and not by installing another.
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        m_cliente = testes::clienteDo(m_jf);
        m_downloads = std::make_unique<fakes::DownloadsFalsos>(m_jf.servidor(), [](const QString&) { return true; });
        m_jf.servidor().interceptar([this](const PedidoRecebido& p) { return responder(p); });
    }
    void init()
    {
        testes::comecarCaso(m_dir, ++m_caso);
        JellyfinClient::desligarLote();
        // A failed QVERIFY leaves a case at once, so cases cannot be relied on to put these back.
        // A leftover m_segurar would leave the next case waiting for replies.
        m_segurar = false;
        m_vazio = false;
        m_porPagina = 0;
        m_downloads->falhas = {};
    }
    // The cases set ehTv and do not restore it themselves. QtTest calls this after a failed case
    // too.
    void cleanup() { redefinirGlobais(); }

    // The keyboard by the remote's keys alone.
    void tecladoTv_data()
    {
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("destino");   // "resultados": anything outside the keyboard
        QTest::newRow("4 desce ao Espaço") << "tecla_4" << int(Qt::Key_Down) << "tecla_Espaço";
        QTest::newRow("9 desce ao Espaço") << "tecla_9" << int(Qt::Key_Down) << "tecla_Espaço";
        QTest::newRow("Apagar desce ao Limpar") << "tecla_Apagar" << int(Qt::Key_Down) << "tecla_Limpar";
        QTest::newRow("j sai para os resultados") << "tecla_j" << int(Qt::Key_Right) << "resultados";
    }
    void tecladoTv()
    {
        QFETCH(QString, inicio);
        QFETCH(int, tecla);
        QFETCH(QString, destino);
        auto b = buscaTvComRecente();
        QVERIFY(b);
        QTRY_COMPARE(b->nomeDoFoco(), QStringLiteral("tecla_a"));
        // Waits for the first card of the collection, so that Right from "j" has somewhere to land
        // outside the keyboard.
        QTRY_VERIFY(b->cena.achar(QStringLiteral("alta-Alta0")));
        // Puts the focus straight on the starting key, so the one key press that follows is all
        // that is being tested.
        b->cena.achar(inicio)->forceActiveFocus(Qt::TabFocusReason);
        b->tecla(tecla);
        if (destino == QLatin1String("resultados")) {
            QTRY_VERIFY(!b->nomeDoFoco().startsWith(QLatin1String("tecla_")));
            // The wait above would also pass with no focus at all, since an empty name does not
            // start with "tecla_".
            QVERIFY(!b->nomeDoFoco().isEmpty());
        } else {
            QTRY_COMPARE(b->nomeDoFoco(), destino);
        }
    }

    // Typing by keys, a recent pill and the clear key give the focus back to "a".
    void pilulaRecenteVoltaAoA()
    {
        auto b = buscaTvComRecente();
        QVERIFY(b);
        QTRY_COMPARE(b->nomeDoFoco(), QStringLiteral("tecla_a"));
        auto* estado = estadoDaTela<TvSearchScreenState>(topo(*b));
        QVERIFY(estado);
        // The focus starts on "a": Return types it, Right moves to "b" and Return types that,
        // giving "ab".
        b->tecla(Qt::Key_Return);
        b->tecla(Qt::Key_Right);
        b->tecla(Qt::Key_Return);
        QCOMPARE(estado->texto(), QStringLiteral("ab"));
        QVERIFY(b->cena.achar(QStringLiteral("cursor"))->property("active").toBool());
        b->cena.achar(QStringLiteral("tecla_Limpar"))->forceActiveFocus(Qt::TabFocusReason);
        b->tecla(Qt::Key_Return);
        QCOMPARE(estado->texto(), QString());
        QCOMPARE(b->cena.achar(QStringLiteral("textoDigitado"))->property("text").toString(), QStringLiteral("Título ou ator"));
        // The pill has to be visible before it is given the focus, so this waits for it now that
        // the text is empty.
        QTRY_VERIFY(b->cena.achar(QStringLiteral("recente_matrix"))->isVisible());
        b->cena.achar(QStringLiteral("recente_matrix"))->forceActiveFocus(Qt::TabFocusReason);
        b->tecla(Qt::Key_Return);
        QTRY_COMPARE(b->nomeDoFoco(), QStringLiteral("tecla_a"));
        QCOMPARE(estado->texto(), QStringLiteral("matrix"));
    }

    // Typing past 40 characters into the search's real text field, then
    // Enter: the desktop's own field, the TV's dialog for its own keyboard.
    void campoParaEm40_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::newRow("desktop") << false;
        QTest::newRow("tv") << true;
    }
    void campoParaEm40()
    {
        QFETCH(bool, tv);
        globais().ehTv = tv;
        Preferencias::definirLista(TvSearchScreenState::chaveRecentes, {QStringLiteral("matrix")});
        auto b = bancada();
        QVERIFY(b);
        semEsperar(TvSearchScreen{m_cliente}.abrirEm(b->de()));
        QTRY_VERIFY(topo(*b));
        auto* estado = estadoDaTela<TvSearchScreenState>(topo(*b));
        QVERIFY(estado);
        const QString campo = tv ? QStringLiteral("campoTeclado") : QStringLiteral("campoBusca");
        // On the desktop the search field takes the focus by itself. On TV it sits in a dialog
        // that opens from the "tecladoSistema" key.
        if (tv) {
            QTRY_COMPARE(b->nomeDoFoco(), QStringLiteral("tecla_a"));
            b->cena.achar(QStringLiteral("tecladoSistema"))->forceActiveFocus(Qt::TabFocusReason);
            b->tecla(Qt::Key_Return);
        }
        QTRY_COMPARE(b->nomeDoFoco(), campo);
        // 48 characters, all plain ASCII because each one is sent as a single Latin-1 key click.
        const QString longo = QStringLiteral("o senhor dos aneis a sociedade do anel estendida");
        for (const QChar c : longo)
            QTest::keyClick(&b->cena.janela(), c.toLatin1());
        // The cut falls just after the first letter of "estendida", so the last 8 key clicks must
        // leave no trace in the state or in the field.
        const QString quarenta = longo.left(40);
        QCOMPARE(estado->texto(), quarenta);
        QCOMPARE(b->foco()->property("text").toString(), quarenta);
        b->tecla(Qt::Key_Return);
        QCOMPARE(estado->texto(), quarenta);
        // The desktop keeps what was submitted; the TV's dialog only closes.
        const QStringList recentes =
            tv ? QStringList{QStringLiteral("matrix")} : QStringList{quarenta, QStringLiteral("matrix")};
        // A submitted term goes to the front of the list, ahead of "matrix". The stored list is
        // compared as well as the one held by the screen.
        QTRY_COMPARE(estado->recentes(), recentes);
        QCOMPARE(Preferencias::lista(TvSearchScreenState::chaveRecentes), recentes);
        if (tv)
            QTRY_COMPARE(b->nav->topo()->objectName(), QStringLiteral("TvSearchScreen"));
    }

    // The TV keyboard's own field: Down leaves it for "PRONTO", Up comes
    // back, and OK there closes the dialog onto the search.
    void campoDoTecladoDaTvSaiPelasSetas()
    {
        globais().ehTv = true;
        auto b = bancada();
        QVERIFY(b);
        semEsperar(TvSearchScreen{m_cliente}.abrirEm(b->de()));
        QTRY_VERIFY(b->cena.achar(QStringLiteral("tecladoSistema")));
        b->cena.achar(QStringLiteral("tecladoSistema"))->forceActiveFocus(Qt::TabFocusReason);
        b->tecla(Qt::Key_Return);
        QTRY_COMPARE(b->nomeDoFoco(), QStringLiteral("campoTeclado"));
        // Lets the dialog finish opening before any arrow key is sent.
        QTRY_COMPARE(b->nav->topo()->property("progresso").toReal(), 1.0);
        b->tecla(Qt::Key_Down);
        QCOMPARE(b->nomeDoFoco(), QStringLiteral("pronto"));
        QVERIFY(b->foco()->isVisible() && b->foco()->isEnabled());
        b->tecla(Qt::Key_Up);
        QCOMPARE(b->nomeDoFoco(), QStringLiteral("campoTeclado"));
        b->tecla(Qt::Key_Down);
        b->tecla(Qt::Key_Return);
        QTRY_COMPARE(b->nav->topo()->objectName(), QStringLiteral("TvSearchScreen"));
        // Which item gets the focus is left open. It must be one the user can see and use, not
        // something left behind by the closed dialog.
        QTRY_VERIFY(b->foco() && b->foco()->isVisible() && b->foco()->isEnabled());
    }

    // Which control the TV downloads page focuses first.
    void downloadsPrimeiroFoco_data()
    {
        QTest::addColumn<int>("baixando");
        QTest::addColumn<int>("prontos");
        QTest::addColumn<QString>("focado");
        // With nothing listed only the back button can take the focus. A running download comes
        // before finished ones, so its cancel button wins over the play button.
        QTest::newRow("nada") << 0 << 0 << "voltarTv";
        QTest::newRow("dois prontos") << 0 << 2 << "tocarTv";
        QTest::newRow("um baixando e dois prontos") << 1 << 2 << "cancelarTv";
        QTest::newRow("só baixando") << 1 << 0 << "cancelarTv";
    }
    void downloadsPrimeiroFoco()
    {
        QFETCH(int, baixando);
        QFETCH(int, prontos);
        QFETCH(QString, focado);
        globais().ehTv = true;
        auto& dm = DownloadManager::instance();
        // Each of these downloads is finished before the next starts and before the screen opens,
        // so the page finds them ready.
        for (int i = 0; i < prontos; ++i) {
            const QString id = QStringLiteral("pronto%1").arg(i);
            m_downloads->servirDados(id, QByteArray(2048, 'x'));
            testes::concluir(dm.download(*m_cliente, filme(id, QStringLiteral("Pronto %1").arg(i))));
        }
        // Stays null when nothing is downloading, and is touched only under the same condition.
        std::shared_ptr<testes::detail::Desfecho<void>> andamento;
        if (baixando) {
            m_downloads->servirDados(QStringLiteral("baixa1"), QByteArray(300 * 1024, 'x'));
            // Sends 64 KiB of the 300 KiB and then stops, which keeps the download running for as
            // long as the test needs. Set after the finished downloads above, so it does not apply
            // to them.
            m_downloads->falhas.enviarSo = 64 * 1024;
            m_downloads->falhas.fim = RespostaFalsa::Fim::Parar;
            andamento = testes::acompanhar(dm.download(*m_cliente, filme(QStringLiteral("baixa1"), QStringLiteral("Baixando"))));
            QTRY_VERIFY(dm.isDownloading(QStringLiteral("baixa1")));
        }
        auto b = bancada();
        QVERIFY(b);
        semEsperar(DownloadsScreen{m_cliente}.abrirEm(b->de()));
        QTRY_COMPARE(b->nomeDoFoco(), focado);
        QVERIFY(b->cena.achar(QStringLiteral("resumoTv")));
        if (baixando) {
            // The stalled transfer would not end by itself, so the case cancels it and waits for
            // its end before leaving.
            semEsperar(dm.cancel(QStringLiteral("baixa1")));
            QTRY_VERIFY(andamento->fim);
            // The row went with its focused button; the rescue takes the next key.
            QTRY_VERIFY(!b->cena.achar(QStringLiteral("linhaTv-baixa1")));
        }
    }

    // Pages too short to fill the grid, which then never scrolls: the grid
    // asks again until it is full or everything has been read.
    void paginasCurtasEnchemAGrade_data()
    {
        QTest::addColumn<int>("porPagina");
        QTest::addColumn<bool>("tudo");   // whether all 40 end up read
        // Of the 40 titles, pages of 4 fill the grid before the end. One page of 20 is not enough,
        // and the second completes the 40.
        QTest::newRow("4 por página: para quando enche") << 4 << false;
        QTest::newRow("20 por página: lê tudo") << 20 << true;
    }
    void paginasCurtasEnchemAGrade()
    {
        QFETCH(int, porPagina);
        QFETCH(bool, tudo);
        m_porPagina = porPagina;
        auto b = bancada();
        QVERIFY(b);
        semEsperar(LibraryScreen{m_cliente, biblioteca()}.abrirEm(b->de()));
        QTRY_VERIFY(topo(*b));
        auto* estado = estadoDaTela<LibraryScreenState>(topo(*b));
        auto* grade = b->cena.achar(QStringLiteral("gradeBiblioteca"));
        QVERIFY(grade);
        // Full means at least 600 beyond the visible height: a grid 500 high needs 1100 of
        // content.
        const auto cheia = [grade] {
            return grade->property("contentHeight").toReal() >= grade->height() + 600;
        };
        // Not loading is not enough by itself, as that may also hold before the next page is asked
        // for.
        QTRY_VERIFY(!estado->carregando() && (cheia() || estado->lidos() == 40));
        // Shows that a second page was requested although nothing scrolled. The row count below
        // then shows that no title read was dropped or listed twice.
        QVERIFY(estado->lidos() > porPagina);
        QCOMPARE(estado->lidos() == 40, tudo);
        QCOMPARE(estado->modelo()->linhas().size(), estado->lidos());
    }

    // The library's pickers as a user meets them in each presentation: every
    // choice on screen with its label, the current one focused, and OK picks
    // the one drawn focused.
    void pickersDaBiblioteca_data()
    {
        QTest::addColumn<QString>("pilula");
        QTest::addColumn<QStringList>("rotulos");
        QTest::addColumn<bool>("tv");
        QStringList ordens;
        // Taken from the application's own table, so a sort order added there is expected here
        // without changing the test.
        for (const biblioteca::Ordem& o : biblioteca::ordens(false))
            ordens.append(o.rotulo);
        // Three pickers in two presentations make six rows.
        for (const bool tv : {false, true}) {
            const char* sufixo = tv ? " tv" : "";
            QTest::addRow("ordenar%s", sufixo) << "pilulaOrdem" << ordens << tv;
            QTest::addRow("genero%s", sufixo) << "pilulaGenero" << QStringList{"Todos"} + generos << tv;
            QTest::addRow("ano%s", sufixo) << "pilulaAno" << QStringList{"Todos"} + anos() << tv;
        }
    }
    void pickersDaBiblioteca()
    {
        QFETCH(QString, pilula);
        QFETCH(QStringList, rotulos);
        QFETCH(bool, tv);
        globais().ehTv = tv;
        auto b = bancada();
        QVERIFY(b);
        auto* estado = bibliotecaAberta(*b);
        QVERIFY(estado);
        auto* botao = b->cena.achar(pilula);
        QVERIFY(botao);
        if (tv) {
            // The grid's first card takes the focus once it is made; the
            // user reaches the pills after that.
            QTRY_VERIFY(b->cena.janela().activeFocusItem()
                        && b->cena.janela().activeFocusItem()->objectName().startsWith(QLatin1String("bib-")));
            botao->forceActiveFocus(Qt::TabFocusReason);
            b->tecla(Qt::Key_Select);
        } else {
            // The click needs window coordinates, so the centre of the pill is mapped from its own
            // coordinates to the scene.
            QTest::mouseClick(&b->cena.janela(), Qt::LeftButton, {},
                              botao->mapToScene(QPointF(botao->width() / 2, botao->height() / 2)).toPoint());
        }
        // First page, library and picker make three.
        QTRY_COMPARE(b->nav->profundidade(), 3);
        QTRY_COMPARE(b->nav->topo()->property("progresso").toReal(), 1.0);
        // conferirOpcoes() answers with text, and an empty string means that all is well.
        // Comparing it, rather than testing it, puts that text in the failure message.
        QTRY_COMPARE(testes::conferirOpcoes(b->cena.janela(), rotulos), QString());
        // Nothing chosen yet: the first choice is the current one.
        QCOMPARE(testes::rotuloDaOpcao(testes::opcaoFocada(b->cena.janela())), rotulos.first());
        // Dropping the six letters of "pilula" leaves the picker's name: "pilulaOrdem" on TV
        // becomes "biblioteca_ordem_tv.png".
        const QString nome = QStringLiteral("biblioteca_") + pilula.mid(6).toLower() + (tv ? QStringLiteral("_tv.png") : QStringLiteral(".png"));
        QVERIFY(testes::salvarCaptura(b->cena.janela(), nome));
        // One row down, then OK.
        b->tecla(Qt::Key_Down);
        QTRY_COMPARE(testes::conferirOpcoes(b->cena.janela(), rotulos), QString());
        const QString mostrado = testes::rotuloDaOpcao(testes::opcaoFocada(b->cena.janela()));
        QCOMPARE(mostrado, rotulos.at(2));
        b->tecla(Qt::Key_Return);
        QTRY_COMPARE(b->nav->profundidade(), 2);
        QString rotulo = pilula == QLatin1String("pilulaOrdem") ? estado->rotuloOrdem()
                             : pilula == QLatin1String("pilulaGenero") ? estado->rotuloGenero()
                                                                        : estado->rotuloAno();
        // The pill's label carries an arrow that the choice in the picker does not have, so it is
        // removed before comparing.
        QCOMPARE(rotulo.remove(QStringLiteral(" ▾")), mostrado);
    }

    // On TV a filter change rebuilds the grid, or shows the empty state, and
    // the focus stays on the pill just pressed; leaving the empty state by
    // its own pill hands the focus to the first card that comes. None of the
    // fake's titles is in 4K: the 4K pill empties the grid and brings it back.
    void focoFicaNaPilula()
    {
        globais().ehTv = true;
        auto b = bancada();
        QVERIFY(b);
        auto* estado = bibliotecaAberta(*b);
        QVERIFY(estado);
        QTRY_VERIFY(b->nomeDoFoco().startsWith(QLatin1String("bib-")));
        auto* pilula = b->cena.achar(QStringLiteral("pilula4k"));
        QVERIFY(pilula);
        pilula->forceActiveFocus(Qt::TabFocusReason);
        // The first press turns the filter on and empties the grid; the second turns it off and
        // brings the titles back.
        for (const bool vazio : {true, false}) {
            b->tecla(Qt::Key_Select);
            QTRY_VERIFY(!estado->carregando() && estado->vazio() == vazio);
            // The cards are made after the reply.
            QTRY_VERIFY(vazio || b->cena.achar(QStringLiteral("bib-%1-Filme0").arg(estado->geracao())));
            // Checked only after the new cards exist, since a card taking the focus as it is made
            // is what this guards against. The generation in the card's name keeps a card of the
            // previous grid from satisfying the wait.
            QCOMPARE(b->nomeDoFoco(), QStringLiteral("pilula4k"));
        }
        // A third press empties the grid again, this time to leave by the pill of the empty state.
        b->tecla(Qt::Key_Select);
        QTRY_VERIFY(!estado->carregando() && estado->vazio());
        auto* limpar = b->cena.achar(QStringLiteral("pilulaVazio"));
        QVERIFY(limpar);
        limpar->forceActiveFocus(Qt::TabFocusReason);
        b->tecla(Qt::Key_Select);
        QTRY_VERIFY(!estado->vazio() && estado->modelo()->linhas().size() == 30);
        QTRY_VERIFY(b->nomeDoFoco().startsWith(QLatin1String("bib-")));
    }

    // The search's fields show their hint while empty, and typing hides it.
    void dicasDaBusca_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("dica");
        QTest::newRow("busca") << false << "campoBusca" << "Filme, série ou ator";
        QTest::newRow("teclado da TV") << true << "campoTeclado" << "Fale ou digite o título ou ator";
    }
    void dicasDaBusca()
    {
        QFETCH(bool, tv);
        QFETCH(QString, campo);
        QFETCH(QString, dica);
        globais().ehTv = tv;
        auto b = bancada();
        QVERIFY(b);
        semEsperar(TvSearchScreen{m_cliente}.abrirEm(b->de()));
        if (tv) {
            QTRY_VERIFY(b->cena.achar(QStringLiteral("tecladoSistema")));
            b->cena.achar(QStringLiteral("tecladoSistema"))->forceActiveFocus(Qt::TabFocusReason);
            b->tecla(Qt::Key_Select);
            QTRY_COMPARE(b->nav->profundidade(), 3);
            QTRY_COMPARE(b->nav->topo()->property("progresso").toReal(), 1.0);
        }
        // The lookup is repeated inside the wait because the field may not exist yet at the first
        // polls.
        QTRY_VERIFY(b->cena.achar(campo) && b->cena.achar(campo)->hasActiveFocus());
        QQuickItem* c = b->cena.achar(campo);
        QTRY_COMPARE(testes::dicaDesenhada(b->cena.captura(), c), dica);
        b->tecla(Qt::Key_A);
        QTRY_COMPARE(c->property("text").toString(), QStringLiteral("a"));
        // One letter is enough to hide the hint.
        QVERIFY(!testes::itemPorNome(c, QStringLiteral("dicaCampo"))->isVisible());
    }

    // Every screen closed while its requests are held, then released.
    void fecharComPedidosPendentes_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::newRow("biblioteca") << "biblioteca";
        QTest::newRow("minha lista") << "lista";
        QTest::newRow("busca") << "busca";
        QTest::newRow("pessoa") << "pessoa";
        QTest::newRow("downloads") << "downloads";
    }
    void fecharComPedidosPendentes()
    {
        QFETCH(QString, tela);
        // Time moves only when the test advances it, so time limits run out without real waiting.
        testes::RelogioManual relogio;
        auto b = bancada();
        QVERIFY(b);
        // Set once the window is up and before the screen opens, so the screen's own reads are the
        // ones held.
        m_segurar = true;
        if (tela == QLatin1String("biblioteca"))
            semEsperar(LibraryScreen{m_cliente, biblioteca()}.abrirEm(b->de()));
        else if (tela == QLatin1String("lista"))
            semEsperar(MinhaListaScreen{m_cliente}.abrirEm(b->de()));
        else if (tela == QLatin1String("busca"))
            semEsperar(TvSearchScreen{m_cliente}.abrirEm(b->de()));
        else if (tela == QLatin1String("pessoa"))
            semEsperar(TvPessoaScreen{m_cliente, filme(QStringLiteral("p1"), QStringLiteral("Ana"))}.abrirEm(b->de()));
        else
            semEsperar(DownloadsScreen{nullptr}.abrirEm(b->de()));
        QTRY_VERIFY(topo(*b));
        if (tela == QLatin1String("busca")) {
            auto* estado = estadoDaTela<TvSearchScreenState>(topo(*b));
            estado->definir(QStringLiteral("keanu"));
            // Lets the search for the term just set go out, so that it too is pending when the
            // screen closes.
            relogio.avancar(300ms);
        }
        const qsizetype pedidos = m_jf.servidor().pedidos().size();
        // At least one request must have reached the server, or there would be nothing to close
        // over. It may have arrived before the count was taken, hence the second condition. The
        // downloads screen is opened without a client, so none is awaited.
        if (tela != QLatin1String("downloads"))
            QTRY_VERIFY(m_jf.servidor().pedidos().size() > pedidos || pedidos > 0);
        b->nav->voltar();
        QTRY_COMPARE(b->nav->profundidade(), 1);
        // Time limits and retries pass: every held read ends after its screen.
        for (int i = 0; i < 4; ++i)
            relogio.avancar(JellyfinClient::limitePadrao + JellyfinClient::esperaNovaTentativa);
        // One more read through the same client lets every ending run its course.
        m_segurar = false;
        // Answered normally because the hold is lifted first. The term is not "zzz", so the answer
        // has titles.
        QVERIFY(!testes::concluir(m_cliente->searchTitles(QStringLiteral("fim"))).isEmpty());
    }

    // Images of each screen in both presentations.
    void capturas_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<bool>("tv");
        // Nine views in two presentations make 18 rows. Each row's name is also the name of its
        // image file, without the extension.
        for (const bool tv : {false, true}) {
            for (const char* tela : {"biblioteca", "biblioteca_vazia", "minha_lista", "busca_inicial", "busca_resultados",
                                     "busca_nada", "pessoa", "downloads_vazio", "downloads_lista"})
                QTest::newRow(qPrintable(QString::fromLatin1(tela) + (tv ? "_tv" : ""))) << QString::fromLatin1(tela) << tv;
        }
    }
    void capturas()
    {
        QFETCH(QString, tela);
        QFETCH(bool, tv);
        globais().ehTv = tv;
        m_vazio = tela == QLatin1String("biblioteca_vazia");
        // The download is completed before the screen opens, so the list has its one entry from
        // the start.
        if (tela == QLatin1String("downloads_lista")) {
            auto& dm = DownloadManager::instance();
            m_downloads->servirDados(QStringLiteral("d1"), QByteArray(2048, 'x'));
            testes::concluir(dm.download(*m_cliente, filme(QStringLiteral("d1"), QStringLiteral("O Farol"))));
        }
        Preferencias::definirLista(TvSearchScreenState::chaveRecentes, {QStringLiteral("matrix"), QStringLiteral("duna")});
        auto b = bancada();
        QVERIFY(b);
        // Each branch opens its screen and sets its own test for when the picture may be taken. It
        // is called after the branch has ended, so it may refer only to variables of the whole
        // function or to copies.
        std::function<bool()> pronto;
        if (tela.startsWith(QLatin1String("biblioteca"))) {
            semEsperar(LibraryScreen{m_cliente, biblioteca()}.abrirEm(b->de()));
            pronto = [&] {
                auto* e = estadoDaTela<LibraryScreenState>(topo(*b));
                return e && !e->carregando() && (m_vazio ? e->vazio() : e->modelo()->linhas().size() == 30);
            };
        } else if (tela == QLatin1String("minha_lista")) {
            semEsperar(MinhaListaScreen{m_cliente}.abrirEm(b->de()));
            // Nine favourites are served, so the card with index 8 is the last one.
            pronto = [&] { return b->cena.achar(QStringLiteral("card-Favorito8")) != nullptr; };
        } else if (tela.startsWith(QLatin1String("busca"))) {
            semEsperar(TvSearchScreen{m_cliente}.abrirEm(b->de()));
            // The state is used right away to set the term, so it must exist before the pointer is
            // taken.
            QTRY_VERIFY(estadoDaTela<TvSearchScreenState>(topo(*b)));
            auto* e = estadoDaTela<TvSearchScreenState>(topo(*b));
            if (tela == QLatin1String("busca_resultados"))
                e->definir(QStringLiteral("ana"));
            if (tela == QLatin1String("busca_nada"))
                e->definir(QStringLiteral("zzz"));
            // e is local to this branch and is gone when the function is called, so it is captured
            // by value.
            pronto = [e, tela] {
                if (tela == QLatin1String("busca_inicial"))
                    return e->emAltaCarregado();
                return e->temResultado() && !e->carregando();
            };
        } else if (tela == QLatin1String("pessoa")) {
            semEsperar(TvPessoaScreen{m_cliente, filme(QStringLiteral("p1"), QStringLiteral("Ana Maria"))}.abrirEm(b->de()));
            pronto = [&] {
                auto* e = estadoDaTela<TitulosDaPessoaState>(topo(*b));
                return e && e->carregado();
            };
        } else {
            semEsperar(DownloadsScreen{nullptr}.abrirEm(b->de()));
            pronto = [&] {
                auto* e = estadoDaTela<DownloadsScreenState>(topo(*b));
                // One comparison serves both views: the empty one needs vazio() to be true, the
                // list needs it to be false.
                return e && e->vazio() == (tela == QLatin1String("downloads_vazio"));
            };
        }
        // Twice the usual five seconds of QTRY_VERIFY.
        QTRY_VERIFY_WITH_TIMEOUT(pronto(), 10000);
        QVERIFY(testes::salvarCaptura(b->cena.janela(), tela + (tv ? QStringLiteral("_tv.png") : QStringLiteral(".png"))));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included below, after the class is complete.
TELVIO_TESTE(QGuiApplication, TstBibliotecaTela)
#include "tst_bibliotecatela.moc"
