/*
 * Tests the item menu from its list of lines to the server writes, notices and media info panel
 * behind them. Some tests call the functions that build lines or texts directly; others open the
 * menu on a stage, click a line and let the menu's task finish. They then compare the recorded
 * writes, the current notice, the opener's onChanged count and the catalogue's change counter. A
 * test can set m_falha to answer a request itself, and returning nullopt there leaves the request
 * to the fake server. Clicks wait until the page on top is fully open, and results are read after
 * the task has ended.
 */
#include "support/ProgramaDeTestes.h"
#include "support/BancadaCatalogo.h"
#include "support/Concluir.h"
#include "support/ItemPorNome.h"
#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/backend/MensagemDeErro.h"
#include "core/downloads/DownloadManager.h"
#include "core/settings/OcultosContinuar.h"
#include "core/settings/Preferencias.h"
#include "features/catalog/BaixarComAviso.h"
#include "features/catalog/InfoMidia.h"
#include "features/catalog/MenuItem.h"

#include <QJsonArray>
#include <QPainter>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;

namespace {

// Ids are letters and digits only, as the server's are.
JfItem itemDe(const QString& tipo, const QString& id = QStringLiteral("a1b2c3"))
{
    // Fields not set here keep their defaults. The expected lines below count on that meaning not
    // seen, not in the list and without a resume point.
    JfItem i;
    i.id = id;
    i.name = QStringLiteral("Duna: Parte Dois");
    i.type = tipo;
    return i;
}

// Joined in order, so one comparison checks which lines exist and also their sequence.
QString chavesDe(const QList<Opcao>& linhas)
{
    QStringList chaves;
    for (const Opcao& o : linhas)
        chaves << o.chave;
    return chaves.join(QLatin1Char(','));
}

// An absent optional leaves its key out of the JSON, while an empty string still writes the key
// with an empty value. Both cases are used below, and they are different inputs to the code under
// test.
QJsonObject faixa(const char* tipo, std::optional<QString> idioma = {}, std::optional<QString> titulo = {},
                  bool forcada = false)
{
    QJsonObject f{{"Type", tipo}};
    if (idioma)
        f.insert("Language", *idioma);
    if (titulo)
        f.insert("Title", *titulo);
    if (forcada)
        f.insert("IsForced", true);
    return f;
}

// Gives "label: value" pieces split by " | ". Line breaks inside a value are kept, so a list of
// tracks shows up as "eng — Original\n?".
QString textoDasLinhas(const QList<LinhaInfo>& linhas)
{
    QStringList t;
    for (const LinhaInfo& l : linhas)
        t << l.rotulo + QStringLiteral(": ") + l.valor;
    return t.join(QStringLiteral(" | "));
}

} // namespace

// QObject has to be the first base for moc. The bench is a private base and supplies the server,
// client, stage, failure hook and recorded writes used in the tests.
class TstMenuItem : public QObject, testes::BancadaCatalogo {
    Q_OBJECT
    QQuickItem* noTopo(const QString& nome) { return testes::itemPorNome(nav().topo(), nome); }
    // Clicks the centre of the named item, mapped to scene coordinates. The position is read once,
    // so the page must have stopped moving: callers wait for aberto() first.
    void clicar(const QString& nome)
    {
        QQuickItem* alvo = noTopo(nome);
        QVERIFY2(alvo, qPrintable(nome));
        QTest::mouseClick(&janela(), Qt::LeftButton, {},
                          alvo->mapToScene(QPointF(alvo->width() / 2, alvo->height() / 2)).toPoint());
    }
    // A second page above the first, as a screen that opens the menu.
    Navegacao& abrirTela()
    {
        // The page is built from inline QML; the URL only gives the component a base address, and
        // no such file has to exist.
        QQmlComponent c(&m_palco->engine);
        c.setData("import Telvio\nPagina {}", QUrl(QStringLiteral("file:///testes/Tela.qml")));
        auto* pagina = qobject_cast<QQuickItem*>(c.create());
        // The opening is not awaited here, so callers wait for depth 2 before going on.
        semEsperar(m_palco->navegacao().abrir(pagina));
        // This is the page's own navigation, not the stage's. A menu opened through it is tied to
        // a screen that the test can close.
        return *qobject_cast<Pagina*>(pagina)->navegacao();
    }
    // Gives method and path in the order recorded, such as "POST /UserPlayedItems/a1b2c3".
    QStringList escritas() const
    {
        QStringList r;
        for (const auto& p : m_escritas)
            r << QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.caminho;
        return r;
    }

private slots:
    // The server starts once for the whole class, so what it remembers passes from one test to the
    // next unless init clears it.
    void initTestCase()
    {
        QVERIFY(iniciar());
        registrarEscritas();
    }

    void init()
    {
        comecar();
        // Tests share the id a1b2c3. A seen mark left by an earlier row could otherwise satisfy
        // the later check that a write reached the server.
        m_jf.favoritos.clear();
        m_jf.assistidos.clear();
        m_jf.retomadasZeradas.clear();
        palco(1280, 720);
    }
    void cleanup() { terminar(); }

    void linhas_data()
    {
        QTest::addColumn<JfItem>("item");
        QTest::addColumn<bool>("naFileira");
        QTest::addColumn<QString>("chaves");

        QTest::newRow("filme novo") << itemDe("Movie") << false << "assistido,lista-adicionar,baixar,info";
        JfItem visto = itemDe("Movie");
        visto.played = true;
        visto.isFavorite = true;
        QTest::newRow("filme visto na lista") << visto << false << "nao-assistido,lista-remover,baixar,info";
        // Being in the continue row is enough for remover-continuar, even for a film already seen
        // and with no percentage.
        QTest::newRow("filme visto, fileira continuar") << visto << true
                                                        << "nao-assistido,lista-remover,remover-continuar,baixar,info";
        // A resume point of 12.5 brings remover-continuar outside the row too, but the next row
        // shows that the seen mark takes it away again.
        JfItem comRetomada = itemDe("Movie");
        comRetomada.playedPercentage = 12.5;
        QTest::newRow("filme com retomada") << comRetomada << false << "assistido,lista-adicionar,remover-continuar,baixar,info";
        JfItem retomadaVisto = comRetomada;
        retomadaVisto.played = true;
        QTest::newRow("filme com retomada já visto") << retomadaVisto << false << "nao-assistido,lista-adicionar,baixar,info";
        // For a series a percentage is not enough: at 40 the line is missing, and the row flag
        // alone brings it. A series also gets no download line.
        JfItem serie = itemDe("Series");
        serie.playedPercentage = 40;
        QTest::newRow("série em andamento") << serie << false << "assistido,lista-adicionar,info";
        QTest::newRow("série na fileira continuar") << serie << true << "assistido,lista-adicionar,remover-continuar,info";
        // An episode follows the film's resume rule and can be downloaded, but has no list line.
        JfItem ep = itemDe("Episode");
        ep.playedPercentage = 30;
        QTest::newRow("episódio com retomada") << ep << false << "assistido,remover-continuar,baixar,info";
        QTest::newRow("coleção") << itemDe("BoxSet") << false << "assistido,info";
        // The row flag is not filtered by type: even a person gets remover-continuar from it.
        QTest::newRow("pessoa na fileira continuar") << itemDe("Person") << true << "assistido,remover-continuar,info";
    }
    void linhas()
    {
        QFETCH(JfItem, item);
        QFETCH(bool, naFileira);
        QFETCH(QString, chaves);
        QCOMPARE(chavesDe(linhasDoMenuItem(item, {}, naFileira)), chaves);
    }

    void extrasPrimeiroERotulos()
    {
        // The caller's lines go before the menu's own, so one extra moves baixar to index 3 and
        // info to index 4.
        const QList<Opcao> extras{{QStringLiteral("ep-assistir"), QStringLiteral("play_arrow"), QStringLiteral("Assistir")}};
        const QList<Opcao> linhas = linhasDoMenuItem(itemDe("Movie"), extras, false);
        QCOMPARE(chavesDe(linhas), QStringLiteral("ep-assistir,assistido,lista-adicionar,baixar,info"));
        QCOMPARE(linhas.at(4).texto, QStringLiteral("Informações da mídia"));
        QCOMPARE(linhas.at(3).texto, QStringLiteral("Baixar (offline)"));
    }

    void acao_data()
    {
        QTest::addColumn<JfItem>("item");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QStringList>("pedidos");
        QTest::addColumn<QString>("aviso");

        const QString id = QStringLiteral("a1b2c3");
        JfItem visto = itemDe("Movie");
        visto.played = true;
        JfItem favorito = itemDe("Movie");
        favorito.isFavorite = true;
        JfItem retomada = itemDe("Movie");
        retomada.playedPercentage = 20;
        // Marking as seen takes two writes, in this order. The second is the same request that
        // remover-continuar sends, and it goes out although this film has no resume point.
        QTest::newRow("assistido") << itemDe("Movie") << "assistido" << QStringList{"POST /UserPlayedItems/" + id, "POST /UserItems/" + id + "/UserData"}
                                   << "Marcado como assistido";
        // Undoing the seen mark is a single DELETE; the resume data is not touched.
        QTest::newRow("não assistido") << visto << "nao-assistido" << QStringList{"DELETE /UserPlayedItems/" + id}
                                       << "Marcado como não assistido";
        QTest::newRow("lista adicionar") << itemDe("Movie") << "lista-adicionar"
                                         << QStringList{"POST /UserFavoriteItems/" + id} << "Adicionado à Minha lista";
        QTest::newRow("lista remover") << favorito << "lista-remover" << QStringList{"DELETE /UserFavoriteItems/" + id}
                                       << "Removido da Minha lista";
        // The 20 percent does two jobs: it makes the line appear without the row flag, and it
        // gives the server something to clear. Without a resume point the removal stays local, as
        // removerContinuarSemRetomadaSoOculta shows.
        QTest::newRow("remover continuar com retomada") << retomada << "remover-continuar"
                                                        << QStringList{"POST /UserItems/" + id + "/UserData"}
                                                        << "Removido de \"Continuar assistindo\"";
    }
    void acao()
    {
        QFETCH(JfItem, item);
        QFETCH(QString, chave);
        QFETCH(QStringList, pedidos);
        QFETCH(QString, aviso);
        int mudancas = 0;
        ExtrasMenuItem extras;
        extras.onChanged = [&] { ++mudancas; };
        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, item, extras);
        QTRY_VERIFY(aberto(2));
        clicar(QStringLiteral("linha_") + chave);
        // The writes belong to the menu's task, so the checks below would be too early before it
        // ends.
        testes::concluir(std::move(menu));
        QCOMPARE(escritas(), pedidos);
        QCOMPARE(HostAvisos::instancia().texto(), aviso);
        // One action counts once on each side, even when it took two requests: onChanged for
        // whoever opened the menu, catalogoMudou for the catalogue as a whole. Comparing with 1
        // needs a counter that starts every case at zero.
        QCOMPARE(mudancas, 1);
        QCOMPARE(catalogoMudou().valor(), 1);
    }

    // An episode that is in the row without a resume point leaves nothing to clear on the server,
    // so no write goes out. What gets hidden is the series, serie42, and not the episode's own id.
    // The catalogue still counts as changed, since the row has to lose the entry.
    void removerContinuarSemRetomadaSoOculta()
    {
        JfItem ep = itemDe("Episode");
        ep.seriesId = QStringLiteral("serie42");
        ExtrasMenuItem extras;
        extras.naFileiraContinuar = true;
        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, ep, extras);
        QTRY_VERIFY(aberto(2));
        clicar(QStringLiteral("linha_remover-continuar"));
        testes::concluir(std::move(menu));
        QVERIFY(m_escritas.isEmpty());
        QCOMPARE(OcultosContinuar::lista(fakes::JellyfinFalso::usuarioPadrao()), QSet<QString>{QStringLiteral("serie42")});
        QCOMPARE(catalogoMudou().valor(), 1);
    }

    void falhaDoServidor_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<bool>("cortar");
        QTest::addColumn<QString>("aviso");
        const QString conexao = kFalhaDeConexao;
        // Five actions with two kinds of failure give ten rows. An empty aviso means that the
        // exact text is not compared, just that some notice shows and that it is not a success
        // text.
        for (const char* chave : {"assistido", "nao-assistido", "lista-adicionar", "lista-remover", "remover-continuar"}) {
            QTest::addRow("%s 500", chave) << chave << false << "";
            QTest::addRow("%s conexão cortada", chave) << chave << true << conexao;
        }
    }
    void falhaDoServidor()
    {
        QFETCH(QString, chave);
        QFETCH(bool, cortar);
        QFETCH(QString, aviso);
        m_falha = [cortar](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            // Reads are left to the fake server; just the writes fail, so the menu can open as
            // usual.
            if (p.metodo == "GET")
                return std::nullopt;
            fakes::RespostaFalsa r = fakes::RespostaFalsa::vazia(500);
            r.cortarAntes = cortar;
            return r;
        };
        JfItem item = itemDe("Movie");
        // The clicked line must exist: nao-assistido needs a seen film and lista-remover one in
        // the list. The other keys need the opposite state.
        item.played = chave == QLatin1String("nao-assistido");
        item.isFavorite = chave == QLatin1String("lista-remover");
        // Gives remover-continuar both its line and a resume point to clear. Without one it would
        // send no request, and there would be nothing to fail.
        item.playedPercentage = 10;
        int mudancas = 0;
        ExtrasMenuItem extras;
        extras.onChanged = [&] { ++mudancas; };
        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, item, extras);
        QTRY_VERIFY(aberto(2));
        clicar(QStringLiteral("linha_") + chave);
        // The menu ends without an error: the failure is told, not thrown.
        testes::concluir(std::move(menu));
        // Proves that the request was really sent, so the notice comes from its failure and not
        // from a click that did nothing.
        QVERIFY(!m_escritas.isEmpty());
        QVERIFY(HostAvisos::instancia().visivel());
        if (!aviso.isEmpty())
            QCOMPARE(HostAvisos::instancia().texto(), aviso);
        // The server's answer is shown, never the success text.
        QVERIFY(!HostAvisos::instancia().texto().startsWith(QLatin1String("Marcado")));
        QVERIFY(!HostAvisos::instancia().texto().startsWith(QLatin1String("Adicionado")));
        QVERIFY(!HostAvisos::instancia().texto().startsWith(QLatin1String("Removido")));
        QCOMPARE(mudancas, 0);
        QCOMPARE(catalogoMudou().valor(), 0);
        // Matters for remover-continuar: when the server refuses, the title must not be hidden
        // locally either.
        QVERIFY(OcultosContinuar::lista(fakes::JellyfinFalso::usuarioPadrao()).isEmpty());
    }

    void extraSoChamaOnExtra()
    {
        QStringList chamadas;
        ExtrasMenuItem extras;
        extras.extras = {{QStringLiteral("ep-baixar"), QStringLiteral("file_download"), QStringLiteral("Baixar episódio")}};
        // The key is taken by value, so the coroutine holds its own copy. The list is captured by
        // reference and has to outlive the task, which is concluded before this function returns.
        extras.onExtra = [&](QString chave) -> QCoro::Task<void> {
            chamadas << chave;
            co_return;
        };
        int mudancas = 0;
        extras.onChanged = [&] { ++mudancas; };
        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, itemDe("Movie"), extras);
        QTRY_VERIFY(aberto(2));
        clicar(QStringLiteral("linha_ep-baixar"));
        testes::concluir(std::move(menu));
        // The callback gets the bare key, exactly once. An extra line belongs to the caller, so
        // the menu itself adds no notice, no change and no write.
        QCOMPARE(chamadas, QStringList{QStringLiteral("ep-baixar")});
        QVERIFY(!HostAvisos::instancia().visivel());
        QCOMPARE(mudancas, 0);
        QCOMPARE(catalogoMudou().valor(), 0);
        QVERIFY(m_escritas.isEmpty());
    }

    void telaFechadaComOPainelAberto()
    {
        Navegacao& tela = abrirTela();
        QTRY_COMPARE(nav().profundidade(), 2);
        int mudancas = 0;
        ExtrasMenuItem extras;
        extras.onChanged = [&] { ++mudancas; };
        auto menu = showItemContextMenu(tela, m_client, itemDe("Movie"), extras);
        // Depth 3 is the stage's page, the opened screen and the menu.
        QTRY_VERIFY(aberto(3));
        QTest::keyClick(&janela(), Qt::Key_Return);
        // The screen closes right after the key press, before the menu's task is concluded.
        // Whatever was chosen must then come to nothing: no write, no notice and no change on
        // either counter.
        QVERIFY(tela.fechar());
        testes::concluir(std::move(menu));
        QVERIFY(m_escritas.isEmpty());
        QVERIFY(!HostAvisos::instancia().visivel());
        QCOMPARE(mudancas, 0);
        QCOMPARE(catalogoMudou().valor(), 0);
    }

    void telaFechadaDuranteAEscrita()
    {
        Navegacao& tela = abrirTela();
        QTRY_COMPARE(nav().profundidade(), 2);
        // The QPointer turns null when the page is deleted. That lets the hook act just once,
        // although marking as seen can send a second write, and lets the test confirm that the
        // page is gone.
        QPointer<QQuickItem> pagina = nav().topo();
        // The page leaves and is destroyed while the write is on the wire.
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo != "GET" && pagina) {
                pagina->property("navegacao").value<Navegacao*>()->fechar();
                delete pagina.data();
            }
            // The request is still handled by the fake server, which is why the seen mark is found
            // there afterwards.
            return std::nullopt;
        };
        int mudancas = 0;
        ExtrasMenuItem extras;
        extras.onChanged = [&] { ++mudancas; };
        auto menu = showItemContextMenu(tela, m_client, itemDe("Movie"), extras);
        QTRY_VERIFY(aberto(3));
        clicar(QStringLiteral("linha_assistido"));
        testes::concluir(std::move(menu));
        QVERIFY(!pagina);
        QVERIFY(m_jf.assistidos.contains(QStringLiteral("a1b2c3")));
        QVERIFY(!HostAvisos::instancia().visivel());
        // What belongs to the screen is dropped with it, both the notice and onChanged. The
        // catalogue counter still rises below, because the server's data did change and other
        // screens need to know.
        QCOMPARE(mudancas, 0);
        QCOMPARE(catalogoMudou().valor(), 1);
    }

    void avisoDeFalhaDoDownload_data()
    {
        // The number is an index into the array of errors in the test, so the rows and that array
        // must keep the same order.
        QTest::addColumn<int>("caso");
        QTest::addColumn<QVariant>("aviso");
        QTest::newRow("sem espaço") << 0 << QVariant(QStringLiteral("Sem espaço no disco para este download."));
        QTest::newRow("recusado") << 1 << QVariant(QStringLiteral("Este título não pode ser baixado."));
        QTest::newRow("incompleto") << 2 << QVariant(QStringLiteral("Não foi possível concluir o download."));
        QTest::newRow("outro erro") << 3 << QVariant(QStringLiteral("Não foi possível concluir o download."));
        // An invalid QVariant stands for no notice at all: a cancel is the user's own choice.
        QTest::newRow("cancelado") << 4 << QVariant();
    }
    void avisoDeFalhaDoDownload()
    {
        QFETCH(int, caso);
        QFETCH(QVariant, aviso);
        // Entries 2 and 4 have the same type and differ just in their message, yet the first is
        // told and the second is not. The text "download cancelado" is therefore part of the
        // contract, and rewording it where it is thrown would turn a cancel into an error notice.
        const std::exception_ptr erros[] = {
            std::make_exception_ptr(DownloadSemEspaco()), std::make_exception_ptr(DownloadDenied()),
            std::make_exception_ptr(DownloadFalhou("download incompleto (1 de 2)")),
            std::make_exception_ptr(std::runtime_error("disco")), std::make_exception_ptr(DownloadFalhou("download cancelado"))};
        const std::optional<QString> texto = avisoDeFalhaDownload(erros[caso]);
        // Whether there is a text is compared first, so the optional is read below just when it
        // holds one.
        QCOMPARE(texto.has_value(), aviso.isValid());
        if (texto)
            QCOMPARE(*texto, aviso.toString());
    }

    void baixarQueFalhaAvisa_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("recusado") << 403 << "Este título não pode ser baixado.";
        QTest::newRow("erro do servidor") << 500 << "Não foi possível concluir o download.";
    }
    void baixarQueFalhaAvisa()
    {
        QFETCH(int, status);
        QFETCH(QString, aviso);
        // Just the download request fails, so the menu opens and starts the download normally.
        m_falha = [status](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.caminho.endsWith(QLatin1String("/Download")))
                return fakes::RespostaFalsa::vazia(status);
            return std::nullopt;
        };
        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, itemDe("Movie"));
        QTRY_VERIFY(aberto(2));
        clicar(QStringLiteral("linha_baixar"));
        testes::concluir(std::move(menu));
        // The menu's task ends once the download has started and does not wait for its result, so
        // the start notice is the one on show here.
        QCOMPARE(HostAvisos::instancia().texto(), QStringLiteral("Download iniciado — acompanhe na área Downloads"));
        QCOMPARE(catalogoMudou().valor(), 1);
        // The failure follows the start notice.
        QTRY_COMPARE(HostAvisos::instancia().pendentes(), 1);
        // The failure waits in the queue behind the start notice. Hiding the current one brings it
        // forward without waiting out the display time.
        HostAvisos::instancia().esconderAtual();
        QCOMPARE(HostAvisos::instancia().texto(), aviso);
        QVERIFY(!DownloadManager::instance().isDownloading(QStringLiteral("a1b2c3")));
    }

    // Takes one film through its states: downloading, cancelled, downloaded and removed. The
    // download line is checked for the first and third, and the removal goes through the menu.
    void baixandoEBaixado()
    {
        const QByteArray dados(4096, 'v');
        // The hook captures this by reference and reads it at each download request, so changing
        // it later switches the server from holding to answering without a new hook.
        bool segurar = true;
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (!p.caminho.endsWith(QLatin1String("/Download")))
                return std::nullopt;
            fakes::RespostaFalsa r = fakes::RespostaFalsa::texto(dados, 200, "application/octet-stream");
            // A request left without an answer keeps the download in progress for as long as the
            // test needs.
            r.semResposta = segurar;
            return r;
        };
        // Free space is reported as unknown, so the answer does not come from the disk of the
        // machine that runs the test.
        DownloadManager::instance().usarEspacoLivre([](QString) -> QCoro::Task<std::optional<qint64>> { co_return std::nullopt; });
        const JfItem filme = itemDe("Movie");
        // Started without waiting: the response is held, so waiting here would not end before the
        // cancel below.
        semEsperar(baixarComAviso(*m_client, filme, std::nullopt));
        QTRY_VERIFY(DownloadManager::instance().isDownloading(filme.id));
        // While the download runs the menu offers neither baixar nor remover-download.
        QCOMPARE(chavesDe(linhasDoMenuItem(filme, {}, false)), QStringLiteral("assistido,lista-adicionar,info"));
        testes::concluir(DownloadManager::instance().cancel(filme.id));
        QTRY_VERIFY(!DownloadManager::instance().isDownloading(filme.id));
        // A cancel is no failure to tell.
        QVERIFY(!HostAvisos::instancia().visivel());

        segurar = false;
        testes::concluir(baixarComAviso(*m_client, filme, std::nullopt));
        QVERIFY(DownloadManager::instance().isDownloaded(filme.id));
        // remover-download takes the place that baixar had, just before info.
        QCOMPARE(chavesDe(linhasDoMenuItem(filme, {}, false)), QStringLiteral("assistido,lista-adicionar,remover-download,info"));
        // Calling baixarComAviso directly shows nothing on success; the start notice seen in
        // baixarQueFalhaAvisa belongs to the menu's path.
        QVERIFY(!HostAvisos::instancia().visivel());

        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, filme);
        QTRY_VERIFY(aberto(2));
        clicar(QStringLiteral("linha_remover-download"));
        testes::concluir(std::move(menu));
        QVERIFY(!DownloadManager::instance().isDownloaded(filme.id));
        QCOMPARE(HostAvisos::instancia().texto(), QStringLiteral("Download removido"));
        // The count is 1 for the removal alone: neither the cancelled download nor the finished
        // one, both started outside the menu, raised it.
        QCOMPARE(catalogoMudou().valor(), 1);
    }

    void linhasDaInfo_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("linhas");

        // The audio comes before the video, so order in the array must not matter, and the second
        // video stream must be ignored. The size is 1610612736 / 1024³ = 1.50. A track without a
        // language becomes "?", and the empty title of "spa" counts as no title, so no dash
        // follows it.
        QJsonObject completo{
            {"Container", "mkv"},
            {"MediaSources", QJsonArray{QJsonObject{{"Size", 1610612736.0}}}},
            {"MediaStreams", QJsonArray{faixa("Audio", QStringLiteral("eng"), QStringLiteral("Original")),
                                        QJsonObject{{"Type", "Video"}, {"Codec", "hevc"}, {"Width", 3840}, {"Height", 2160}},
                                        QJsonObject{{"Type", "Video"}, {"Codec", "mjpeg"}, {"Width", 10}, {"Height", 10}},
                                        faixa("Audio"), faixa("Subtitle", QStringLiteral("por"), QStringLiteral("Placas"), true),
                                        faixa("Subtitle", QStringLiteral("spa"), QStringLiteral(""))}}};
        QTest::newRow("completo") << completo
                                  << "Vídeo: hevc 3840×2160 | Contêiner: mkv | Tamanho: 1.50 GB | Áudios (2): eng — Original\n? | "
                                     "Legendas (2): por — Placas [forçada]\nspa";
        // With no data the video, container and size lines vanish, but the two track lines stay
        // with a count of 0. The empty values differ: nothing for audio, a dash for subtitles.
        QTest::newRow("nada") << QJsonObject{} << "Áudios (0):  | Legendas (0): —";
        // An empty array of sources must act like a missing one: no size line, and no attempt to
        // read a first copy.
        QTest::newRow("fontes vazias, só áudio")
            << QJsonObject{{"MediaSources", QJsonArray{}}, {"MediaStreams", QJsonArray{faixa("Audio", QStringLiteral("por"))}}}
            << "Áudios (1): por | Legendas (0): —";
        // Size is exactly 1024³ bytes, so it reads 1.00 GB.
        const QJsonObject copia{{"Container", "mp4"},
                                {"Size", 1073741824.0},
                                {"MediaStreams", QJsonArray{QJsonObject{{"Type", "Video"}, {"Codec", "h264"}, {"Width", 1920}, {"Height", 800}},
                                                            faixa("Audio", QStringLiteral("eng")), faixa("Subtitle", QStringLiteral("por"))}}};
        // Whatever the top level lacks comes from the first copy; the second one, an mkv without
        // streams, has no say.
        QTest::newRow("só na primeira cópia")
            << QJsonObject{{"MediaSources", QJsonArray{copia, QJsonObject{{"Container", "mkv"}, {"MediaStreams", QJsonArray{}}}}}}
            << "Vídeo: h264 1920×800 | Contêiner: mp4 | Tamanho: 1.00 GB | Áudios (1): eng | Legendas (1): por";
        // The choice is made field by field. Container and streams come from the top and the size
        // from the copy. Streams are not merged: the copy's h264 video and its subtitle stay out,
        // so there is no video line and the subtitles count 0.
        QTest::newRow("o topo vale mais que a cópia")
            << QJsonObject{{"Container", "mkv"}, {"MediaStreams", QJsonArray{faixa("Audio", QStringLiteral("por"))}},
                           {"MediaSources", QJsonArray{copia}}}
            << "Contêiner: mkv | Tamanho: 1.00 GB | Áudios (1): por | Legendas (0): —";
        // 5368709 / 1024³ is a hair under 0.005, so two decimals round it down to 0.00. The line
        // still appears, because a size is known.
        QTest::newRow("tamanho pequeno") << QJsonObject{{"MediaSources", QJsonArray{QJsonObject{{"Size", 5368709.0}}}}}
                                         << "Tamanho: 0.00 GB | Áudios (0):  | Legendas (0): —";
    }
    void linhasDaInfo()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, linhas);
        // The decimal point is not the system's.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QCOMPARE(textoDasLinhas(linhasInfoMidia(json)), linhas);
        QLocale::setDefault(QLocale::c());
    }

    void infoPeloMenu()
    {
        const QString id = m_jf.videos().value(0);
        QVERIFY(!id.isEmpty());
        JfItem item = JfItem::fromJson(m_jf.item(id));
        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, item);
        QTRY_VERIFY(aberto(2));
        clicar(QStringLiteral("linha_info"));
        // The panel is at the same depth as the menu was, so depth alone cannot tell them apart;
        // the fechar button can.
        QTRY_VERIFY(aberto(2) && noTopo(QStringLiteral("fechar")));
        QCOMPARE(nav().topo()->property("titulo").toString(), item.name);
        // The close button has focus at once, so Return alone can dismiss the panel. Up must leave
        // it and Down must come back, or the keyboard would be stuck in the lines.
        QVERIFY(noTopo(QStringLiteral("fechar"))->hasActiveFocus());
        QVERIFY(noTopo(QStringLiteral("info_0")));
        QTest::keyClick(&janela(), Qt::Key_Up);
        QVERIFY(!noTopo(QStringLiteral("fechar"))->hasActiveFocus());
        QTest::keyClick(&janela(), Qt::Key_Down);
        QTRY_VERIFY(noTopo(QStringLiteral("fechar"))->hasActiveFocus());
        QTest::keyClick(&janela(), Qt::Key_Return);
        testes::concluir(std::move(menu));
        QCOMPARE(nav().profundidade(), 1);
        QVERIFY(!HostAvisos::instancia().visivel());
        // Looking at the information changes nothing, so no screen has to reload.
        QCOMPARE(catalogoMudou().valor(), 0);
    }

    // The panel shows the film's own copy, whether the item at hand came with
    // its media sources (the catalogue's record) or without (a row's).
    void infoLeAsFontesDoItem_data()
    {
        QTest::addColumn<bool>("comFontes");
        QTest::newRow("item com fontes") << true;
        QTest::newRow("item de fileira, sem fontes") << false;
    }
    void infoLeAsFontesDoItem()
    {
        QFETCH(bool, comFontes);
        const QString id = m_jf.idDe(QStringLiteral("A Travessia"));
        JfItem item = JfItem::fromJson(m_jf.item(id));
        // The test needs a film with two copies; otherwise clearing the sources below would take
        // nothing away.
        QCOMPARE(item.mediaSources.size(), 2);
        // Both the list and its count go, so the item looks like one from a row. The panel has to
        // get the sources elsewhere, and the expected text is the same in both cases.
        if (!comFontes) {
            item.mediaSources.clear();
            item.mediaSourceCount.reset();
        }
        auto info = mostrarInfoMidia(m_palco->navegacao(), m_client, item);
        QTRY_VERIFY(aberto(2) && noTopo(QStringLiteral("fechar")));
        QStringList linhas;
        // Reads what the panel was given, as maps with rotulo and valor, and not the text it drew.
        for (const QVariant& l : nav().topo()->property("linhas").toList())
            linhas << l.toMap().value(QStringLiteral("rotulo")).toString() + QStringLiteral(": ")
                    + l.toMap().value(QStringLiteral("valor")).toString();
        QCOMPARE(linhas.join(QStringLiteral(" | ")),
                 QStringLiteral("Vídeo: h264 1920×800 | Contêiner: mkv | Tamanho: 5.96 GB | Áudios (3): por\neng\nspa | "
                                "Legendas (4): por [forçada]\npor\neng\njpn"));
        // Five lines numbered from zero, so the last one is info_4.
        QVERIFY(noTopo(QStringLiteral("info_4")));
        clicar(QStringLiteral("fechar"));
        testes::concluir(std::move(info));
        QCOMPARE(nav().profundidade(), 1);
    }

    // Unlike a failed write, a failed read of the information ends quietly: no panel opens and no
    // notice shows.
    void infoQueFalhaNaoMostraNada()
    {
        m_falha = [](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo == "GET")
                return fakes::RespostaFalsa::vazia(500);
            return std::nullopt;
        };
        testes::concluir(mostrarInfoMidia(m_palco->navegacao(), m_client, itemDe("Movie")));
        QCOMPARE(nav().profundidade(), 1);
        QVERIFY(!HostAvisos::instancia().visivel());
    }

    void cartaoPedeOMenu()
    {
        JfItem serie = itemDe("Series");
        // As linhas_data shows, a percentage alone does not give a series remover-continuar.
        // Finding that line later therefore proves that the card passed on its flag.
        serie.playedPercentage = 40;
        // The engine takes ownership of the provider, so nothing here deletes it. It is registered
        // before the card exists, so the card's images can be looked up from the start.
        m_palco->engine.addImageProvider(QStringLiteral("rede"), new ProvedorImagensRede(m_dir.path(), m_memoria));
        QQmlComponent c(&m_palco->engine);
        c.setData("import Telvio\nimport Telvio.Catalog\nPosterCard {}", QUrl(QStringLiteral("file:///testes/Card.qml")));
        // Passed as initial properties, the values are in place before the card finishes loading,
        // so its first bindings already see the client and item.
        auto* card = qobject_cast<QQuickItem*>(c.createWithInitialProperties(
            {{QStringLiteral("client"), QVariant::fromValue(m_client)}, {QStringLiteral("item"), QVariant::fromValue(serie)},
             {QStringLiteral("naFileiraContinuar"), true}}));
        QVERIFY(card);
        // A visual parent does not own: the page must, or the card outlives it.
        card->setParent(nav().pagina(0));
        card->setParentItem(nav().pagina(0));
        card->setPosition({40, 40});
        QTest::mouseClick(&janela(), Qt::RightButton, {}, card->mapToScene(QPointF(20, 40)).toPoint());
        QTRY_VERIFY(aberto(2));
        QCOMPARE(nav().topo()->property("titulo").toString(), serie.name);
        // The card's own row flag reaches the menu.
        QVERIFY(noTopo(QStringLiteral("linha_remover-continuar")));
        QTest::keyClick(&janela(), Qt::Key_Escape);
        // The card opened the menu, so the test holds no task to conclude and watches the depth
        // instead.
        QTRY_COMPARE(nav().profundidade(), 1);
        QCOMPARE(catalogoMudou().valor(), 0);
    }

    void galeria_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::newRow("desktop") << false;
        QTest::newRow("tv") << true;
    }
    void galeria()
    {
        QFETCH(bool, tv);
        globais().ehTv = tv;
        // init has already built a stage with the earlier mode, so a new one is made now that ehTv
        // is set.
        palco(1280, 720);
        JfItem item = itemDe("Movie");
        item.playedPercentage = 35;
        auto menu = showItemContextMenu(m_palco->navegacao(), m_client, item);
        QTRY_VERIFY(aberto(2));
        QVERIFY(testes::conferirDesenho(janela(), QStringLiteral("menu")));
        // Taken before Escape, since the picture has to show the menu fully open.
        QImage imagem = janela().grabWindow();
        QTest::keyClick(&janela(), Qt::Key_Escape);
        testes::concluir(std::move(menu));

        QVariantMap p;
        p.insert(QStringLiteral("titulo"), item.name);
        const QJsonObject json{
            {"Container", "mkv"},
            {"MediaSources", QJsonArray{QJsonObject{{"Size", 1610612736.0}}}},
            {"MediaStreams", QJsonArray{QJsonObject{{"Type", "Video"}, {"Codec", "hevc"}, {"Width", 3840}, {"Height", 2160}},
                                        faixa("Audio", QStringLiteral("por"), QStringLiteral("Dublado")),
                                        faixa("Audio", QStringLiteral("eng")),
                                        faixa("Subtitle", QStringLiteral("por"), QStringLiteral("Placas"), true)}}};
        p.insert(QStringLiteral("linhas"), linhasParaPainel(linhasInfoMidia(json)));
        // The panel is opened by name with ready-made lines, so the picture does not depend on
        // what the server holds.
        auto info = m_palco->navegacao().abrirDialogo(QStringLiteral("painelInfoMidia"), p);
        QTRY_VERIFY(aberto(2));
        QVERIFY(testes::conferirDesenho(janela(), QStringLiteral("informações da mídia")));
        const QImage segunda = janela().grabWindow();
        QTest::keyClick(&janela(), Qt::Key_Escape);
        testes::concluir(std::move(info));

        // A new QImage of this kind starts with undefined pixels. The two pictures come from the
        // same window and are drawn side by side, each filling one half.
        QImage juntas(imagem.width() * 2, imagem.height(), QImage::Format_RGB32);
        QPainter pintor(&juntas);
        pintor.drawImage(0, 0, imagem);
        pintor.drawImage(imagem.width(), 0, segunda);
        // The painter must let go of the image before it is saved.
        pintor.end();
        // Each mode has its own file name, so the second row does not overwrite the first one's
        // picture.
        QVERIFY(testes::salvarCaptura(juntas, tv ? QStringLiteral("widgets_menu_tv.png") : QStringLiteral("widgets_menu_desktop.png")));
    }
};

TELVIO_TESTE(QGuiApplication, TstMenuItem)
#include "tst_menuitem.moc"
