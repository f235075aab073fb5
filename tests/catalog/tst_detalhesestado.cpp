/*
 * Checks the details page in two layers. The first cases are tables that call the pure rules
 * directly: version choice, episode grouping, labels and track choice, on short lists built by the
 * helpers. The others open the page over a fake Jellyfin server and steer its answers through
 * m_falha, a hook asked about each request: an answer it returns replaces the normal one, and
 * nullopt lets the fake reply as usual. Delays, withheld answers and a manual clock put replies in
 * a chosen order, and the cases then check which copy of a title, or which mark, the page ends up
 * with.
 */
#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "support/BancadaCatalogo.h"
#include "support/RelogioManual.h"
#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/backend/MensagemDeErro.h"
#include "core/settings/AppSettings.h"
#include "features/catalog/MarcasDetalhes.h"
#include "features/catalog/RegrasDetalhes.h"
#include "features/catalog/tv/TitulosDaPessoaTv.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTest>

using namespace telvio;


namespace {

// Without an id of its own the version is named after its height: fonteDe(1080) has the id "1080",
// and a version of unknown height has "0" while its height stays unset.
JfVersion fonteDe(std::optional<int> altura, const QString& id = {})
{
    JfVersion v;
    v.id = id.isEmpty() ? QString::number(altura.value_or(0)) : id;
    v.height = altura;
    return v;
}

// "por", "eng!" (forced), "por*" (default), "und": a track list of the tables.
QList<JfTrack> faixasDe(const QStringList& descricao)
{
    QList<JfTrack> lista;
    for (QString d : descricao) {
        JfTrack f;
        // Both marks are read before they are stripped, so "por!" becomes a forced track whose
        // language is plain "por".
        f.forced = d.contains(u'!');
        f.isDefault = d.contains(u'*');
        d.remove(u'!').remove(u'*');
        // An undetermined track has no language at all, but keeps "und" as its label.
        if (d != u"und")
            f.language = d;
        f.rotulo = d;
        lista.append(f);
    }
    return lista;
}

// "3", "2k" (a 4K copy), "-" (no number): one season's list.
QList<JfItem> episodiosDe(const QStringList& descricao)
{
    QList<JfItem> lista;
    int n = 0;
    for (const QString& d : descricao) {
        JfItem e;
        // The id is the position in the list, so {"1", "1k", "2"} gives e0, e1 and e2, and the
        // tables can tell two copies of episode 1 apart.
        e.id = QStringLiteral("e%1").arg(n++);
        e.type = QStringLiteral("Episode");
        // Only the first character is read, so "2k" is episode 2 and a table can only use
        // one-digit numbers.
        if (d != u"-")
            e.indexNumber = QStringView(d).left(1).toInt();
        // A 4K copy differs from the other one in its path alone.
        if (d.endsWith(u'k'))
            e.path = QStringLiteral("/m/4K/x.mkv");
        lista.append(e);
    }
    return lista;
}

} // namespace

// Each case starts from the stage that init() builds and may replace m_falha and m_relogio. The
// clock is made only by the cases that test waiting; the others run in real time.
class TstDetalhesEstado : public QObject, testes::BancadaCatalogo {
    Q_OBJECT
    std::unique_ptr<testes::RelogioManual> m_relogio;

    // With the id alone the page has nothing to paint until the cache or the server answers. With
    // an item it starts from that copy, and versoes lists the copies of the title it may switch
    // to.
    DetailsScreenState* abrir(const QString& id, std::optional<JfItem> item = std::nullopt, QList<JfItem> versoes = {})
    {
        const DetailsScreen tela{m_client, id, std::move(item), std::move(versoes), false};
        return m_palco->abrir<DetailsScreenState>(tela);
    }
    // The layout's logic, read as its view reads it.
    QObject* logicaDoLayout()
    {
        // Goes from the page to its "layout" child, from there to the item loaded in it, and then
        // to that item's "logica" property. Any missing step gives null, so callers check the
        // result before using it.
        QQuickItem* pagina = nav().topo();
        auto* layout = pagina ? pagina->findChild<QObject*>(QStringLiteral("layout")) : nullptr;
        auto* item = layout ? layout->property("item").value<QQuickItem*>() : nullptr;
        return item ? item->property("logica").value<QObject*>() : nullptr;
    }
    // Marks of their own over the page, as a layout holds them.
    static std::unique_ptr<MarcasDetalhes> marcasDe(DetailsScreenState* estado)
    {
        // These marks are separate from the ones the open layout holds, so a case has to press and
        // read through the same object.
        auto marcas = std::make_unique<MarcasDetalhes>();
        marcas->definirPai(estado);
        return marcas;
    }
    JfItem itemDoFalso(const QString& nome) const { return JfItem::fromJson(m_jf.item(m_jf.idDe(nome))); }
    fakes::RespostaFalsa itemComNome(const QString& id, const QString& nome, int atrasoMs = 0) const
    {
        // Only the name differs from the fake's own answer. The title shown on the page therefore
        // tells which answer it came from.
        QJsonObject dto = m_jf.item(id);
        dto.insert("Name", nome);
        fakes::RespostaFalsa r = fakes::RespostaFalsa::json(QJsonDocument(dto).toJson(QJsonDocument::Compact));
        r.atrasoMs = atrasoMs;
        return r;
    }
    // Counts by path alone, whatever the method, over all requests the fake currently lists.
    int pedidosDe(const QString& caminho)
    {
        int n = 0;
        for (const auto& p : m_jf.servidor().pedidos())
            n += p.caminho == caminho ? 1 : 0;
        return n;
    }

    // A first visit fills the cache with the title; from then on the server
    // answers for it only after 1.5 s, with the name "Do servidor".
    void cacheCheioServidorLento(const QString& id)
    {
        DetailsScreenState* primeiro = abrir(id);
        QVERIFY(primeiro);
        QTRY_VERIFY(primeiro->loadedFromServer());
        // The first page is closed before the hook goes in, so the next page opened is a fresh one
        // that has to read the cache.
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 1);
        // The cache write of that visit has landed.
        QThreadPool::globalInstance()->waitForDone();
        // The hook stays in place after this function returns, so id is captured by value; a
        // reference would dangle at the next request.
        m_falha = [this, id](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo == "GET" && p.caminho == caminhoItem(id))
                return itemComNome(id, QStringLiteral("Do servidor"), 1500);
            return std::nullopt;
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY(iniciar(true));
        registrarEscritas();
    }

    void init()
    {
        comecar();
        // Each read goes straight to the server, so a test can hold one back.
        JellyfinClient::desligarLote();
        // The fake outlives the cases, and so would the marks they write. Clearing them before the
        // page opens gives each case the same start.
        m_jf.favoritos.clear();
        m_jf.assistidos.clear();
        palco(1280, 800);
    }

    void cleanup()
    {
        terminar();
        // The next case is back on real time unless it makes a clock of its own.
        m_relogio.reset();
    }

    // The pure rules.

    void versaoAuto_data()
    {
        // "4k" wants the tallest version and "hd" the tallest up to 1200. "auto" behaves as "4k",
        // except on a TV without 4K support, where it behaves as "hd".
        QTest::addColumn<QList<int>>("alturas");
        QTest::addColumn<QString>("preferencia");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<bool>("suporta4k");
        QTest::addColumn<int>("escolhida");   // -1: none
        // The list is not sorted by height, so a rule that just took the first or the last entry
        // would fail the "4k" row.
        const QList<int> tres{1080, 2160, 720};
        QTest::newRow("4k") << tres << "4k" << false << false << 2160;
        QTest::newRow("hd") << tres << "hd" << false << false << 1080;
        QTest::newRow("auto no desktop") << tres << "auto" << false << false << 2160;
        QTest::newRow("auto na tv sem 4k") << tres << "auto" << true << false << 1080;
        QTest::newRow("auto na tv com 4k") << tres << "auto" << true << true << 2160;
        // With nothing up to 1200 the choice is the lower of the two, 1440, not an empty result.
        QTest::newRow("hd sem nenhuma ate 1200") << QList<int>{2160, 1440} << "hd" << false << false << 1440;
        QTest::newRow("1200 conta como hd") << QList<int>{2160, 1200} << "hd" << false << false << 1200;
        // Zero in the table stands for a version without a height. It ranks below 720 even when
        // the tallest is wanted.
        QTest::newRow("altura ausente conta zero") << QList<int>{0, 720} << "4k" << false << false << 720;
        QTest::newRow("lista vazia") << QList<int>{} << "auto" << false << false << -1;
    }
    void versaoAuto()
    {
        QFETCH(QList<int>, alturas);
        QFETCH(QString, preferencia);
        QFETCH(bool, tv);
        QFETCH(bool, suporta4k);
        QFETCH(int, escolhida);
        QList<JfVersion> fontes;
        for (int a : alturas)
            fontes.append(fonteDe(a == 0 ? std::nullopt : std::optional(a), QString::number(a)));
        const std::optional<JfVersion> v = telvio::versaoAuto(fontes, preferencia, tv, suporta4k);
        // The ids are the heights as text, so the chosen id turns back into a number that can be
        // compared with the table; -1 stands for no choice.
        QCOMPARE(v ? v->id.toInt() : -1, escolhida);
    }

    // Episodes with the same number are copies of one another and share one row. In {"1", "1k",
    // "2"} with 4K wanted, e0 and e1 compete and e1 wins, while e2 has no rival and stays although
    // it is not 4K. comCopias counts only the episodes that had more than one copy, here 1.
    void agrupar_data()
    {
        QTest::addColumn<QStringList>("lista");
        QTest::addColumn<bool>("quer4k");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<int>("comCopias");
        QTest::newRow("4k pedido") << QStringList{"1", "1k", "2"} << true << QStringList{"e1", "e2"} << 1;
        QTest::newRow("hd pedido") << QStringList{"1", "1k", "2"} << false << QStringList{"e0", "e2"} << 1;
        // Two episodes without a number are not taken for copies of each other, so all three stay
        // and no group is recorded.
        QTest::newRow("sem numero ficam todos") << QStringList{"-", "1", "-"} << true << QStringList{"e0", "e1", "e2"} << 0;
        // The row keeps the place of its first copy: episode 2 comes before episode 1 because e0
        // was met first.
        QTest::newRow("ordem da primeira aparicao") << QStringList{"2", "1", "2k"} << false << QStringList{"e0", "e1"} << 1;
        // Neither copy is 4K, so the first one stands for the group; the episode must not vanish
        // from the list.
        QTest::newRow("nenhuma na qualidade: a primeira") << QStringList{"1", "1"} << true << QStringList{"e0"} << 1;
    }
    void agrupar()
    {
        QFETCH(QStringList, lista);
        QFETCH(bool, quer4k);
        QFETCH(QStringList, ids);
        QFETCH(int, comCopias);
        // The old entry has to be gone afterwards, since the size is compared exactly: the row
        // without copies expects 0, not 1.
        QHash<QString, QList<JfItem>> copias{{QStringLiteral("velha"), {}}};
        QStringList obtidos;
        for (const JfItem& e : agruparEpisodios(episodiosDe(lista), quer4k, copias))
            obtidos << e.id;
        QCOMPARE(obtidos, ids);
        QCOMPARE(copias.size(), comCopias);
    }

    // The texts are computed while the table is built, and textos() only compares them. That is
    // why temporada can be changed from row to row: each row already holds the string made from
    // the values of that moment.
    void textos_data()
    {
        QTest::addColumn<QString>("obtido");
        QTest::addColumn<QString>("esperado");
        using namespace std::chrono;
        JfItem temporada;
        temporada.name = QStringLiteral("Extras");
        QTest::newRow("temporada sem numero") << nomeTemporada(temporada) << "Extras";
        temporada.indexNumber = 0;
        QTest::newRow("temporada 0") << nomeTemporada(temporada) << "Especiais";
        temporada.indexNumber = 2;
        QTest::newRow("temporada 2") << nomeTemporada(temporada) << "Temporada 2";
        QTest::newRow("65 minutos") << duracaoTv(minutes(65)) << "1 h 5 min";
        // Seconds are cut off, not rounded: 59 min 59 s is still 59 minutes and does not become an
        // hour.
        QTest::newRow("59 minutos") << duracaoTv(minutes(59) + seconds(59)) << "59 min";
        QTest::newRow("61 s") << formatarPosicao(seconds(61)) << "1min01s";
        // 3725 s is 1 h, 2 min and 5 s. From an hour on the seconds are left out, while below that
        // they are shown with two digits, as in the row above.
        QTest::newRow("1h02min05s") << formatarPosicao(seconds(3725)) << "1h02min";
        JfVersion v = fonteDe(1080);
        // 12345678 divided by a million and shown with one decimal is 12.3.
        v.bitrate = 12345678;
        QTest::newRow("versao com taxa") << rotuloVersao(v) << "12.3 Mbps, 1080p";
        QTest::newRow("versao sem taxa") << rotuloVersao(fonteDe(720)) << "720p";
        JfItem ep;
        ep.name = QStringLiteral("Piloto");
        // Missing numbers are handled in two ways: the episode label shows a question mark, while
        // the code falls back to season 1, episode 1. The code also begins with a space, ready to
        // be appended to other text.
        QTest::newRow("episodio sem numero") << rotuloEpisodio(ep) << "?. Piloto";
        QTest::newRow("codigo sem numeros") << codigoEpisodio(ep) << " T1:E1";
    }
    void textos()
    {
        QFETCH(QString, obtido);
        QFETCH(QString, esperado);
        QCOMPARE(obtido, esperado);
    }

    // What the page names is what the player of its presentation opens with.
    void ficha_data()
    {
        // The last two columns are positions in the lists, not ids: std::optional(1) is the second
        // track. An unset value means that no track is named.
        QTest::addColumn<QStringList>("audios");
        QTest::addColumn<QStringList>("legendas");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("tv");
        QTest::addColumn<std::optional<int>>("faixaAudio");
        QTest::addColumn<std::optional<int>>("faixaLegenda");
        const std::optional<int> nada;
        // "original" goes by position, so track 0 is taken although track 1 carries the default
        // mark.
        QTest::newRow("original: a primeira, nao a padrao")
            << QStringList{"eng", "por*"} << QStringList{} << "original" << QString() << false << std::optional(0) << nada;
        QTest::newRow("sem preferencia: as do motor")
            << QStringList{"eng", "por*"} << QStringList{"por", "eng*"} << QString() << QString() << false
            << std::optional(1) << std::optional(1);
        // Without a preference a forced subtitle is not picked when another one stands beside it,
        // even though it is the only track with a mark. The next row has forced tracks only, and
        // there the first is taken.
        QTest::newRow("sem preferencia: forcada ao lado de outra o motor nao pega")
            << QStringList{"eng"} << QStringList{"por", "eng!"} << QString() << QString() << false << std::optional(0)
            << nada;
        QTest::newRow("sem preferencia: so forcadas, o motor pega a primeira")
            << QStringList{"eng"} << QStringList{"por!"} << QString() << QString() << false << std::optional(0)
            << std::optional(0);
        QTest::newRow("idioma ausente: a do motor")
            << QStringList{"eng*", "por"} << QStringList{} << "jpn" << QString() << false << std::optional(0) << nada;
        QTest::newRow("pt-br guardado como por") << QStringList{"eng", "pt-br"} << QStringList{} << "por" << QString()
                                                 << false << std::optional(1) << nada;
        QTest::newRow("forcada portuguesa existe") << QStringList{} << QStringList{"por", "por!"} << QString()
                                                   << "por-forced" << false << nada << std::optional(1);
        // A plain "por" accepts the forced track when no complete Portuguese one exists.
        QTest::newRow("por com so a forcada") << QStringList{} << QStringList{"por!"} << QString() << "por" << false
                                              << nada << std::optional(0);
        // The same list and preference give different answers by presentation. When Portuguese has
        // no forced track, the desktop takes the forced English one at 0, while the TV row below
        // takes the complete Portuguese one at 1.
        QTest::newRow("forcada ausente, desktop: outra forcada")
            << QStringList{} << QStringList{"eng!", "por"} << QString() << "por-forced" << false << nada << std::optional(0);
        QTest::newRow("forcada ausente, tv: a completa")
            << QStringList{} << QStringList{"eng!", "por"} << QString() << "por-forced" << true << nada << std::optional(1);
        // "off" also beats the default mark, which would otherwise select the track.
        QTest::newRow("off") << QStringList{"por"} << QStringList{"por*"} << QString() << "off" << false
                             << std::optional(0) << nada;
        QTest::newRow("sem faixas de audio") << QStringList{} << QStringList{} << "original" << QString() << false << nada
                                             << nada;
        QTest::newRow("sem preferencia, nenhuma marcada: sem legenda")
            << QStringList{"por"} << QStringList{"por", "eng"} << QString() << QString() << false << std::optional(0) << nada;
    }
    void ficha()
    {
        QFETCH(QStringList, audios);
        QFETCH(QStringList, legendas);
        QFETCH(QString, audio);
        QFETCH(QString, sub);
        QFETCH(bool, tv);
        QFETCH(std::optional<int>, faixaAudio);
        QFETCH(std::optional<int>, faixaLegenda);
        JfVersion v;
        v.audios = faixasDe(audios);
        v.legendas = faixasDe(legendas);
        LangPref pref;
        // A null string in the table means that the user has no preference, and the field stays
        // unset. An empty but non-null string would count as a preference, so the rows have to use
        // QString().
        if (!audio.isNull())
            pref.audio = audio;
        if (!sub.isNull())
            pref.sub = sub;
        const FichaTecnica ficha = FichaTecnica::daApresentacao(tv);
        QCOMPARE(ficha.audio(v, pref), faixaAudio);
        QCOMPARE(ficha.legenda(v, pref), faixaLegenda);
    }

    // The page on the fake server.

    void cacheDepoisServidor()
    {
        const QString id = m_jf.idDe("A Travessia");
        cacheCheioServidorLento(id);
        // A QVERIFY that fails inside the helper returns from the helper only, so the case has to
        // stop itself here.
        if (QTest::currentTestFailed())
            return;
        // The cached copy paints first, then the server's wins.
        DetailsScreenState* estado = abrir(id);
        QTRY_COMPARE(estado->titulo(), QStringLiteral("A Travessia"));
        // Has to be checked within the 1.5 s the server is held back; it proves that the title
        // seen so far came from the cache.
        QVERIFY(!estado->loadedFromServer());
        QTRY_COMPARE(estado->titulo(), QStringLiteral("Do servidor"));
        QVERIFY(estado->loadedFromServer());
    }

    // Opened with its opener's copy of the title, the page shows that copy
    // in its first frame and paints the cached one only after that frame,
    // until the server's copy comes.
    void copiaDoAbridorNoPrimeiroQuadro()
    {
        const QString id = m_jf.idDe("A Travessia");
        cacheCheioServidorLento(id);
        if (QTest::currentTestFailed())
            return;
        // Three names tell the sources apart: "Do cartão" is the opener's copy, "A Travessia" the
        // cached one and "Do servidor" the late answer.
        JfItem doAbridor = JfItem::fromJson(m_jf.item(id));
        doAbridor.name = QStringLiteral("Do cartão");
        DetailsScreenState* estado = nullptr;
        QString noPrimeiroQuadro;
        // On the GUI thread, as the window is about to take the frame in.
        const auto conexao = connect(&janela(), &QQuickWindow::afterAnimating, this, [&] {
            // Frames may be drawn before abrir() has returned, when estado is still null, and
            // those are skipped. Only the first title is kept, since the empty check stops later
            // frames from replacing it.
            if (estado && noPrimeiroQuadro.isEmpty() && nav().topo() && nav().topo()->isVisible())
                noPrimeiroQuadro = estado->titulo();
        });
        estado = abrir(id, doAbridor);
        QVERIFY(estado);
        QTRY_VERIFY(!noPrimeiroQuadro.isEmpty());
        // The slot refers to local variables, while its context object lives on after the case.
        disconnect(conexao);
        QCOMPARE(noPrimeiroQuadro, QStringLiteral("Do cartão"));
        QTRY_COMPARE(estado->titulo(), QStringLiteral("A Travessia"));
        QVERIFY(!estado->loadedFromServer());
        QTRY_COMPARE(estado->titulo(), QStringLiteral("Do servidor"));
    }

    void servidorAntesDoCacheNaoVolta()
    {
        const QString id = m_jf.idDe("A Travessia");
        DetailsScreenState* estado = abrir(id);
        QTRY_VERIFY(estado->loadedFromServer());
        // The Atmos lookup reads the same address once.
        QTRY_COMPARE(pedidosDe(caminhoItem(id)), 2);
        QStringList titulos;
        // Records the title at each change, since a cached copy painted for a moment would be gone
        // again by the time the final title is compared.
        connect(estado, &DetailsScreenState::mudou, this, [&] { titulos << estado->titulo(); });
        // A reload after the server's copy never paints the cache, even an older one.
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo == "GET" && p.caminho == caminhoItem(id))
                return itemComNome(id, QStringLiteral("Renomeado"), 200);
            return std::nullopt;
        };
        semEsperar(estado->carregar());
        QTRY_COMPARE(estado->titulo(), QStringLiteral("Renomeado"));
        QVERIFY2(!titulos.contains(QStringLiteral("A Travessia")), qPrintable(titulos.join(u',')));
    }

    void recargasRespondidasAoContrario()
    {
        const QString id = m_jf.idDe("A Travessia");
        DetailsScreenState* estado = abrir(id);
        QTRY_VERIFY(estado->loadedFromServer());
        QTRY_COMPARE(pedidosDe(caminhoItem(id)), 2);
        QStringList titulos;
        connect(estado, &DetailsScreenState::mudou, this, [&] { titulos << estado->titulo(); });
        // Answers are numbered as their requests arrive: the first takes 300 ms, the second comes
        // at once and the third takes 700 ms. The second therefore overtakes the first, whose
        // answer must then be ignored.
        int n = 0;
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo != "GET" || p.caminho != caminhoItem(id))
                return std::nullopt;
            ++n;
            if (n == 1)
                return itemComNome(id, QStringLiteral("Primeira"), 300);
            if (n == 2)
                return itemComNome(id, QStringLiteral("Segunda"));
            return itemComNome(id, QStringLiteral("Terceira"), 700);
        };
        semEsperar(estado->carregar());
        // The second load starts only once the server has the first request; otherwise the two
        // could arrive in either order and the names would be swapped.
        QTRY_COMPARE(n, 1);
        semEsperar(estado->carregar());
        QTRY_COMPARE(estado->titulo(), QStringLiteral("Segunda"));
        // A third load answered well after the first: by then the first has long arrived.
        semEsperar(estado->carregar());
        // The third answer leaves at least 700 ms after "Segunda" was seen, and the first one was
        // due after 300 ms. By now it has had its chance to overwrite the title.
        QTRY_COMPARE(estado->titulo(), QStringLiteral("Terceira"));
        QVERIFY2(!titulos.contains(QStringLiteral("Primeira")), qPrintable(titulos.join(u',')));
    }

    void trocaDeCopiaComRespostaAtrasada()
    {
        // With "4k" preferred, the page opened on the HD copy has to move to the 4K one, while the
        // read of the copy it left may still be under way.
        AppSettings::setPreferredVersion(QStringLiteral("4k"));
        const JfItem hd = itemDoFalso("Céu de Vidro");
        const QString idHd = m_jf.idDe("Céu de Vidro");
        // The fake's ids are the MD5 of a seed.
        const QString id4k = QString::fromLatin1(
            QCryptographicHash::hash(QStringLiteral("serie:Céu de Vidro 4K").toUtf8(), QCryptographicHash::Md5).toHex());
        // Guards the derived id: if the seed in the fake changed, the case would stop here and not
        // at a puzzling later check.
        QVERIFY(!m_jf.item(id4k).isEmpty());
        JfItem copia4k = JfItem::fromJson(m_jf.item(id4k));
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo == "GET" && p.caminho == caminhoItem(idHd))
                return itemComNome(idHd, QStringLiteral("Cópia deixada"), 400);
            return std::nullopt;
        };
        DetailsScreenState* estado = abrir(idHd, hd, {hd, copia4k});
        QStringList vistos;
        connect(estado, &DetailsScreenState::mudou, this, [&] {
            if (estado->item())
                vistos << estado->item()->name;
        });
        QTRY_COMPARE(estado->serieId(), id4k);
        QTRY_VERIFY(estado->loadedFromServer());
        QTRY_COMPARE(estado->item()->id, id4k);
        // The left copy's late answer arrives and is dropped.
        QTRY_VERIFY(pedidosDe(caminhoItem(idHd)) >= 1);
        semEsperar(estado->carregar());
        QTRY_COMPARE(pedidosDe(caminhoItem(id4k)), 2);
        // One revision for each of the two reads of the 4K copy.
        QTRY_COMPARE(estado->revisao(), 2);
        QVERIFY2(!vistos.contains(QStringLiteral("Cópia deixada")), qPrintable(vistos.join(u',')));
    }

    void episodiosAgrupadosEEspeciais()
    {
        AppSettings::setPreferredVersion(QStringLiteral("hd"));
        const QString id = m_jf.idDe("Céu de Vidro");
        DetailsScreenState* estado = abrir(id, itemDoFalso("Céu de Vidro"));
        QTRY_COMPARE(estado->seasons().size(), 2);
        // The specials, season 0, come first in the list and are the season selected at opening.
        QCOMPARE(estado->season()->indexNumber, 0);
        QObject* logica = logicaDoLayout();
        QVERIFY(logica);
        // The specials are not the first regular season: the main button
        // starts the series at its first regular episode.
        QTRY_COMPARE(logica->property("textoPrincipal").toString(), QStringLiteral("Assistir T1:E1"));
        estado->selecionarTemporadaId(estado->seasons().at(1).id);
        // With HD preferred the regular season shows four rows. The second stands for two copies
        // and is the one that is not 4K; both are filed under the id of the shown one. The last
        // has no number, so it keeps a row of its own.
        QTRY_COMPARE(estado->episodes().size(), 4);
        QCOMPARE(estado->episodes().at(1).is4k(), false);
        QCOMPARE(estado->episodeCopies().value(estado->episodes().at(1).id).size(), 2);
        QVERIFY(!estado->episodes().at(3).indexNumber);
        QCOMPARE(logica->property("temporadas").toList().size(), 2);
    }

    void marcarTemporadaComUmaFalha()
    {
        const QString id = m_jf.idDe("Terra Alta");
        DetailsScreenState* estado = abrir(id, itemDoFalso("Terra Alta"));
        QTRY_COMPARE(estado->episodes().size(), 3);
        const auto marcas = marcasDe(estado);
        const QString primeiro = estado->episodes().first().id;
        // One of the three writes fails and the others go through, so the season ends up partly
        // marked.
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo == "POST" && p.caminho.endsWith(QStringLiteral("/UserPlayedItems/") + primeiro)) {
                fakes::RespostaFalsa r;
                r.cortarAntes = true;
                return r;
            }
            return std::nullopt;
        };
        // The counters are taken before the press. The catalogue change must be announced once for
        // the whole season, not once per episode, and the page must read the title again, because
        // after a partial failure only the server knows which episodes are marked.
        const int mudancas = catalogoMudou().valor();
        const int leituras = pedidosDe(caminhoItem(id));
        semEsperar(marcas->marcarTemporada());
        QTRY_COMPARE(HostAvisos::instancia().texto(), MarcasDetalhes::avisoFalhaTemporada);
        QCOMPARE(catalogoMudou().valor(), mudancas + 1);
        QTRY_VERIFY(pedidosDe(caminhoItem(id)) > leituras);
    }

    void duasAlternanciasRapidasAPrimeiraFalha()
    {
        // The clock is in place before the page opens, so that the timeouts started later run on
        // it.
        m_relogio = std::make_unique<testes::RelogioManual>();
        const QString id = m_jf.idDe("A Travessia");
        DetailsScreenState* estado = abrir(id, itemDoFalso("A Travessia"));
        QTRY_VERIFY(estado->loadedFromServer());
        const auto marcas = marcasDe(estado);
        qint64 chegadaDaSegunda = -1;
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (!p.caminho.contains(QStringLiteral("/UserFavoriteItems/")))
                return std::nullopt;
            // The write has already been recorded when the hook is asked, so a size of 1 means the
            // first one. It gets no answer at all; the second is let through and its time of
            // arrival noted.
            if (m_escritas.size() == 1) {
                fakes::RespostaFalsa r;
                r.semResposta = true;
                return r;
            }
            chegadaDaSegunda = m_relogio->agoraMs();
            return std::nullopt;
        };
        const JfItem titulo = *estado->item();
        const bool inicial = titulo.isFavorite;
        semEsperar(marcas->alternarLista(titulo));
        // The mark changes at the press, without waiting for the server. The second press flips it
        // back although the first write is still unanswered.
        QCOMPARE(marcas->inList(), std::optional(!inicial));
        semEsperar(marcas->alternarLista(titulo));
        QCOMPARE(marcas->inList(), std::optional(inicial));
        QTRY_COMPARE(m_escritas.size(), 1);
        // The first write times out; only then is the second sent.
        QTRY_VERIFY(m_relogio->alarmesAtivos() > 0);
        // The clock moves only once an alarm is set. Moved earlier, it would leave the timeout to
        // be counted from the later time, and the write would never expire.
        m_relogio->avancar(JellyfinClient::limiteEscrita);
        QTRY_COMPARE(m_escritas.size(), 2);
        // The second write asks for the starting state again: DELETE if the title was not a
        // favourite, POST if it was.
        QCOMPARE(m_escritas.at(1).metodo, inicial ? QByteArray("POST") : QByteArray("DELETE"));
        QVERIFY(chegadaDaSegunda >= JellyfinClient::limiteEscrita.count());
        QTRY_COMPARE(HostAvisos::instancia().texto(), kFalhaDeConexao);
        QCOMPARE(marcas->inList(), std::optional(inicial));
    }

    // Both buttons go through the three ways in which at least one write fails.
    void duasAlternanciasTerminamNoServidor_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("falhaPrimeira");
        QTest::addColumn<bool>("falhaSegunda");
        for (const QString& botao : {QStringLiteral("lista"), QStringLiteral("visto")}) {
            QTest::addRow("%s: as duas falham", qPrintable(botao)) << botao << true << true;
            QTest::addRow("%s: a primeira falha", qPrintable(botao)) << botao << true << false;
            QTest::addRow("%s: a segunda falha", qPrintable(botao)) << botao << false << true;
        }
    }

    void duasAlternanciasTerminamNoServidor()
    {
        QFETCH(QString, botao);
        QFETCH(bool, falhaPrimeira);
        QFETCH(bool, falhaSegunda);
        const bool lista = botao == u"lista";
        const QString id = m_jf.idDe("A Travessia");
        DetailsScreenState* estado = abrir(id, itemDoFalso("A Travessia"));
        QTRY_VERIFY(estado->loadedFromServer());
        const auto marcas = marcasDe(estado);
        const QString rota = lista ? QStringLiteral("/UserFavoriteItems/") : QStringLiteral("/UserPlayedItems/");
        int escritas = 0;
        // The first answer is slow: the second press is made while it is on its way.
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (!p.caminho.contains(rota))
                return std::nullopt;
            // Only writes on this button's route are counted, so other requests of the page do not
            // shift which one is the first.
            const bool primeira = ++escritas == 1;
            if (!(primeira ? falhaPrimeira : falhaSegunda))
                return std::nullopt;
            fakes::RespostaFalsa r = fakes::RespostaFalsa::vazia(500);
            r.atrasoMs = primeira ? 300 : 0;
            return r;
        };
        // A copy, because the page may replace its item while the presses are still running.
        const JfItem titulo = *estado->item();
        // An unset mark means that nothing overrides the title, so the title's own value is what
        // is shown.
        const auto mostrado = [&] {
            return lista ? marcas->inList().value_or(titulo.isFavorite) : marcas->watched().value_or(titulo.played);
        };
        const bool inicial = mostrado();
        int terminadas = 0;
        // Counts a press only when its write has been settled. The final comparison waits for
        // both, since a failure may still change the mark until then.
        const auto pressionar = [&]() -> QCoro::Task<void> {
            if (lista)
                co_await marcas->alternarLista(titulo);
            else
                co_await marcas->alternarVisto(titulo, mostrado());
            ++terminadas;
        };
        semEsperar(pressionar());
        QCOMPARE(mostrado(), !inicial);
        semEsperar(pressionar());
        QCOMPARE(mostrado(), inicial);
        QTRY_COMPARE(terminadas, 2);
        QCOMPARE(escritas, 2);
        // The first write asks for the opposite, the second for the start again.
        const bool servidor = !falhaSegunda ? inicial : (!falhaPrimeira ? !inicial : inicial);
        QCOMPARE(mostrado(), servidor);
    }

    void pessoaRepetidaNoElenco()
    {
        const QString id = m_jf.idDe("A Travessia");
        // The server lists one actor twice, in two roles.
        QJsonObject dto = m_jf.item(id);
        QJsonArray pessoas = dto.value("People").toArray();
        // The same person entry is repeated with another role and put right after the first, so
        // the later people move down by one in the item's list but not in the model.
        QJsonObject outroPapel = pessoas.at(0).toObject();
        outroPapel.insert("Role", QStringLiteral("Marina jovem"));
        pessoas.insert(1, outroPapel);
        dto.insert("People", pessoas);
        const QByteArray corpo = QJsonDocument(dto).toJson(QJsonDocument::Compact);
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo == "GET" && p.caminho == caminhoItem(id))
                return fakes::RespostaFalsa::json(corpo);
            return std::nullopt;
        };
        DetailsScreenState* estado = abrir(id, JfItem::fromJson(dto));
        QTRY_VERIFY(estado->loadedFromServer());
        QObject* logica = logicaDoLayout();
        QVERIFY(logica);
        auto* elenco = qobject_cast<ModeloPessoas*>(logica->property("elenco").value<QObject*>());
        QVERIFY(elenco);
        QVERIFY(elenco->rowCount() >= 3);
        // One row fewer than the cast: the repeated person has a single tile.
        QCOMPARE(elenco->rowCount(), estado->item()->cast.size() - 1);
        QStringList abertos;
        for (int i = 0; i < elenco->rowCount(); ++i) {
            const QString noTile = elenco->data(elenco->index(i), ModeloPessoas::NomeRole).toString();
            // Opens by row of the model. If the row were used on the item's own list, row 1 would
            // open the repeated actor and each later tile its neighbour, which the name check
            // below would catch.
            QVERIFY(QMetaObject::invokeMethod(logica, "abrirPessoa", Q_ARG(int, i)));
            QTRY_COMPARE(nav().profundidade(), 3);
            auto* pessoa = estadoDaTela<TitulosDaPessoaState>(nav().topo());
            QVERIFY(pessoa);
            QCOMPARE(pessoa->nome(), noTile);
            abertos << pessoa->nome();
            QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
            QTRY_COMPARE(nav().profundidade(), 2);
        }
        abertos.removeDuplicates();
        // Each tile led to a different person.
        QCOMPARE(abertos.size(), elenco->rowCount());
    }

    void vistoVoltaACadaCopiaDoServidor()
    {
        const QString id = m_jf.idDe("A Travessia");
        DetailsScreenState* estado = abrir(id, itemDoFalso("A Travessia"));
        QTRY_VERIFY(estado->loadedFromServer());
        const auto marcas = marcasDe(estado);
        semEsperar(marcas->alternarVisto(*estado->item(), false));
        // Waits until the write has reached the fake; removing the mark before that would be
        // undone by it.
        QTRY_VERIFY(m_jf.assistidos.contains(id));
        QCOMPARE(marcas->watched(), std::optional(true));
        // Elsewhere the title is unmarked; the next server copy is the truth.
        m_jf.assistidos.remove(id);
        QVERIFY(!JfItem::fromJson(m_jf.item(id)).played);
        const int revisao = estado->revisao();
        // The reload brings a newer copy, and the mark is dropped in its favour. nullopt, and not
        // false, is expected: the page is to show the title's own value again.
        semEsperar(estado->carregar());
        QTRY_VERIFY(estado->revisao() > revisao);
        QCOMPARE(marcas->watched(), std::nullopt);
    }

    void falhaDuasVezesMostraErroETentaDeNovo()
    {
        // The wait before the second attempt runs on this clock, so it passes at once and only
        // when the case says so.
        m_relogio = std::make_unique<testes::RelogioManual>();
        const QString id = m_jf.idDe("Terra Alta");
        bool falhar = true;
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (falhar && p.metodo == "GET" && p.caminho == caminhoItem(id))
                return fakes::RespostaFalsa::vazia(500);
            return std::nullopt;
        };
        JfItem episodio = itemDoFalso("Episódio 1");
        DetailsScreenState* estado = abrir(id, episodio);
        // The opener handed over an episode, but the id is that of the series, so the page must
        // not take it for its title.
        QVERIFY(!estado->temItem());
        QTRY_VERIFY(m_relogio->temAlarmeEm(DetailsScreenState::esperaNovaTentativa));
        // The first failure is not reported; it only sets the alarm. Moving the clock sends the
        // second request, and the error appears after that one fails.
        QCOMPARE(pedidosDe(caminhoItem(id)), 1);
        m_relogio->avancar(DetailsScreenState::esperaNovaTentativa);
        QTRY_VERIFY(!estado->erro().isEmpty());
        QCOMPARE(pedidosDe(caminhoItem(id)), 2);
        // The hook reads this variable by reference, so from here on the server answers normally.
        falhar = false;
        estado->tentarDeNovo();
        // The message goes away at once, before the new answer is there.
        QVERIFY(estado->erro().isEmpty());
        QTRY_VERIFY(estado->temItem());
        QCOMPARE(estado->titulo(), QStringLiteral("Terra Alta"));
    }

    void falhaDosEpisodiosOfereceTentarDeNovo()
    {
        // A series no earlier case has read: nothing of it is in the cache.
        AppSettings::setPreferredVersion(QStringLiteral("hd"));
        const QString id = m_jf.idDe("Céu de Vidro");
        bool falhar = true;
        // Only the episode lists fail. The title and its seasons load, so the failure belongs to
        // that part of the page and has a retry of its own.
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (falhar && p.caminho.contains(QStringLiteral("/Episodes")))
                return fakes::RespostaFalsa::vazia(500);
            return std::nullopt;
        };
        DetailsScreenState* estado = abrir(id, itemDoFalso("Céu de Vidro"));
        QTRY_VERIFY(estado->falhaEpisodios());
        QVERIFY(estado->episodes().isEmpty());
        falhar = false;
        estado->tentarEpisodiosDeNovo();
        // The retry reads the season selected at opening, which has a single episode.
        QTRY_COMPARE(estado->episodes().size(), 1);
        QVERIFY(!estado->falhaEpisodios());
    }

    void fechadaComTudoParado()
    {
        const QString id = m_jf.idDe("Terra Alta");
        int leiturasDoItem = 0;
        bool temporadasLidas = false;
        // The first item and seasons answers get through; everything after them is held.
        m_falha = [&](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (p.metodo != "GET")
                return std::nullopt;
            // The counter rises only for this path, as the comparison comes first. The second read
            // of the title falls through to the withheld answers.
            if (p.caminho == caminhoItem(id) && ++leiturasDoItem == 1)
                return std::nullopt;
            if (p.caminho.endsWith(QStringLiteral("/Seasons")) && !temporadasLidas) {
                temporadasLidas = true;
                return std::nullopt;
            }
            fakes::RespostaFalsa r;
            r.semResposta = true;
            return r;
        };
        DetailsScreenState* estado = abrir(id, itemDoFalso("Terra Alta"));
        QTRY_VERIFY(estado->loadedFromServer());
        QTRY_VERIFY(pedidosDe(QStringLiteral("/Shows/NextUp")) >= 1);
        // Episodes, next-up and the rows' first reads hold every connection
        // the client allows; the reload's item read waits behind them.
        QTRY_VERIFY(m_jf.servidor().pedidos().size() >= 6);
        semEsperar(estado->carregar());
        // The page is closed first, then the client and the stage are dropped while requests are
        // still unanswered. The event loop then runs once more to deliver what was queued for
        // them. Nothing is compared afterwards: the case passes if that does not crash.
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 1);
        m_client.reset();
        m_palco.reset();
        QCoreApplication::processEvents();
    }
};

TELVIO_TESTE(QGuiApplication, TstDetalhesEstado)
#include "tst_detalhesestado.moc"
