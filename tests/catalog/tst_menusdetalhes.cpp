/*
 * Runs Qt Test cases that start a menu action, wait for its picker to reach the top of the
 * navigation stack, compare the rows, and answer with a click or Escape. The outcome is then read
 * from the player's arguments, the language preference store, the recorded requests or the page's
 * own state. The page sits at depth 2 and a picker or the player at depth 3, which is how the
 * helpers tell the stages apart. A case has to call abrir before it touches m_menus, because abrir
 * builds the menus for that page. What a menu call returns is kept until testes::concluir takes
 * it, so the checks that depend on a finished action come after that call.
 */
#include "support/ProgramaDeTestes.h"
#include "support/ItemPorNome.h"
#include "support/MetatiposDeTeste.h"
#include "support/BancadaCatalogo.h"
#include "support/Concluir.h"
#include "core/Globais.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "features/catalog/MenusDetalhes.h"
#include "motor/BibliotecaMpv.h"
#include "features/player/PlayerScreen.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace telvio;

// The details page's pickers as a user meets them: the resume question, the
// version and track lists, "Mais ações" of a movie and of a series, and the
// episode menu. Each case opens a real page on the fake server and answers
// the pickers by clicking their rows.
class TstMenusDetalhes : public QObject, testes::BancadaCatalogo {
    Q_OBJECT
    std::unique_ptr<MarcasDetalhes> m_marcas;
    // Built from the raw pointer held by m_marcas, so it must go first. Declaring it second gives
    // that order on destruction, and cleanup() resets the two in the same order.
    std::unique_ptr<MenusDetalhes> m_menus;

    QQuickItem* topo() { return nav().topo(); }

    // The fake's ids are the MD5 of a seed.
    static QString idDaSemente(const QString& semente)
    {
        // The accented seeds are hashed as UTF-8 and the digest becomes 32 lowercase hex digits. A
        // seed has to match byte for byte, or the id names nothing on the fake.
        return QString::fromLatin1(QCryptographicHash::hash(semente.toUtf8(), QCryptographicHash::Md5).toHex());
    }
    // Reads the fake's JSON directly, without a request, to give the page an item to start from
    // before it has loaded its own.
    JfItem itemDoFalso(const QString& id) const { return JfItem::fromJson(m_jf.item(id)); }
    // "por", "eng!" (forced), "por*" (default): tracks labelled by their description.
    static QList<JfTrack> faixasDaDescricao(const QStringList& descricao)
    {
        QList<JfTrack> lista;
        // Takes a copy, since the markers are stripped from it below. "eng!" ends up with the
        // label "eng!", forced set and the language "eng", which is why a row can show the mark
        // while the stored preference does not carry it.
        for (QString d : descricao) {
            JfTrack f;
            f.rotulo = d;
            f.forced = d.contains(u'!');
            f.isDefault = d.contains(u'*');
            d.remove(u'!').remove(u'*');
            f.language = d;
            lista.append(f);
        }
        return lista;
    }
    static JfItem comPosicao(JfItem item, int segundos)
    {
        // Ticks are 100 ns, so one second is 10,000,000 of them. The cast comes before the product
        // because 3725 s gives 37,250,000,000, beyond a 32-bit int. Only this copy of the item
        // gets the position; the server's item keeps its own.
        item.playbackPositionTicks = qint64(segundos) * 10000000;
        return item;
    }

    // The page of `id`, loaded from the server, with marks and menus of their own over it.
    DetailsScreenState* abrir(const QString& id, QList<JfItem> versoes = {})
    {
        const DetailsScreen tela{m_client, id, itemDoFalso(id), std::move(versoes), false};
        auto* estado = m_palco->abrir<DetailsScreenState>(tela);
        if (!estado)
            return nullptr;
        // Waits for the server's data as well as the depth, so callers can dereference item() at
        // once. Failure is reported as nullptr, because QVERIFY returns without a value and cannot
        // be used in a function that returns a pointer; each caller verifies the result instead.
        if (!QTest::qWaitFor([&] { return estado->loadedFromServer() && nav().profundidade() == 2; }))
            return nullptr;
        // The marks come first because the menus take their pointer on construction.
        m_marcas = std::make_unique<MarcasDetalhes>();
        m_marcas->definirPai(estado);
        m_menus = std::make_unique<MenusDetalhes>(m_marcas.get());
        m_menus->definirPai(estado);
        return estado;
    }

    // Read through the property system, so any picker with a "titulo" can be checked without
    // knowing its type.
    QString tituloNoTopo() { return topo()->property("titulo").toString(); }
    // The rows of the picker on top: key, main label and grey label.
    QStringList linhasNoTopo()
    {
        // Each row becomes "key=main|grey", for example "audio=Áudio|por". The bar stays when
        // there is no grey label, so "info=Informações|" also proves that the label is empty.
        QStringList linhas;
        for (const QVariant& d : topo()->property("linhas").toList()) {
            const QVariantMap m = d.toMap();
            linhas << m.value(QStringLiteral("chave")).toString() + QLatin1Char('=') + m.value(QStringLiteral("principal")).toString()
                    + QLatin1Char('|') + m.value(QStringLiteral("secundario")).toString();
        }
        return linhas;
    }
    QStringList marcadasNoTopo()
    {
        // Looks at the drawn row items, not the model: a row counts as checked when its item,
        // named "linha_" plus the key, shows the "check" icon. A key whose item is not found is
        // left out.
        QStringList marcadas;
        for (const QVariant& d : topo()->property("linhas").toList()) {
            const QString chave = d.toMap().value(QStringLiteral("chave")).toString();
            QQuickItem* linha = testes::itemPorNome(topo(), QStringLiteral("linha_") + chave);
            if (linha && linha->property("icone").toString() == u"check")
                marcadas << chave;
        }
        return marcadas;
    }
    QString focadaNoTopo()
    {
        // Uses the window's focus item and strips the six characters of "linha_". The result is
        // empty while focus is nowhere or on something other than a row, so callers poll it with
        // QTRY_COMPARE.
        QQuickItem* f = janela().activeFocusItem();
        return f && f->objectName().startsWith(QLatin1String("linha_")) ? f->objectName().mid(6) : QString();
    }
    void clicarLinha(const QString& chave)
    {
        // A missing row fails the test and leaves this helper before the pointer is used. The
        // click goes to the centre of the row, mapped to scene coordinates because the event is
        // sent to the window.
        QQuickItem* linha = testes::itemPorNome(topo(), QStringLiteral("linha_") + chave);
        QVERIFY2(linha, qPrintable(chave));
        QTest::mouseClick(&janela(), Qt::LeftButton, {},
                          linha->mapToScene(QPointF(linha->width() / 2, linha->height() / 2)).toPoint());
    }
    // Null at any depth but 3. A picker sits at that depth too, and seletorAberto counts on a null
    // result here to tell it from the player.
    PlayerScreenState* player() { return nav().profundidade() == 3 ? estadoDaTela<PlayerScreenState>(topo()) : nullptr; }
    void fecharPlayer()
    {
        // Needs the player page on top, as the cast is not checked. Waiting for depth 2 makes sure
        // the details page is back before the case goes on.
        QVERIFY(qobject_cast<Pagina*>(topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 2);
    }
    // A picker is on top and ready for input.
    bool seletorAberto(const QString& titulo) { return aberto(3) && !player() && tituloNoTopo() == titulo; }

private slots:
    void initTestCase()
    {
        // The cases open the real player screen, so the mpv library is loaded up front. If this
        // fails, Qt Test runs none of the cases and the message carries the loader's error.
        QVERIFY2(BibliotecaMpv::carregar(), qPrintable(BibliotecaMpv::erro()));
        QVERIFY(iniciar(true));
        registrarEscritas();
    }

    void init()
    {
        // Qt Test calls this before each data row, not just each function, so a reply replaced on
        // the fake in one row does not reach the next.
        comecar();
        JellyfinClient::desligarLote();
        m_jf.limparSubstituicoes();
        palco(1280, 800);
    }

    void cleanup()
    {
        // Also runs after a failed case. The menus go before the marks they point to, and both go
        // before terminar(), since they were attached to a page of the stage being closed.
        m_menus.reset();
        m_marcas.reset();
        terminar();
    }

    // "Você parou em …": when it is asked, and where the player starts after each answer.
    void perguntaDeRetomada_data()
    {
        // The rows sit on both sides of the limit: 60 s resumes without asking, 61 s asks. The
        // title drops the seconds once there are hours, so 61 s reads "1min01s" and 3725 s, which
        // is 1 h 2 min 5 s, reads "1h02min".
        QTest::addColumn<int>("segundos");
        QTest::addColumn<int>("retomar");        // -1: asks; 0: from the start; 1: resumes
        QTest::addColumn<QString>("titulo");     // empty: no question
        QTest::addColumn<QString>("resposta");   // "dispensar": Escape
        QTest::addColumn<bool>("toca");
        QTest::addColumn<qint64>("inicioUs");    // -1: none, the item's own point
        const int perguntar = -1;
        // Same number as perguntar but another type and meaning: here it stands for a player
        // opened with no explicit start. The types matter, because Qt Test checks each value
        // against its column's type, hence qint64(0) instead of a plain 0 in the rows below.
        const qint64 doPonto = -1;
        QTest::newRow("60 s não pergunta e retoma") << 60 << perguntar << "" << "" << true << doPonto;
        QTest::newRow("61 s, Continuar") << 61 << perguntar << "Você parou em 1min01s" << "continuar" << true << doPonto;
        QTest::newRow("61 s, Do início") << 61 << perguntar << "Você parou em 1min01s" << "inicio" << true << qint64(0);
        // Nothing plays in this row, so the start value is only a filler and is not compared.
        QTest::newRow("61 s, dispensada") << 61 << perguntar << "Você parou em 1min01s" << "dispensar" << false << doPonto;
        QTest::newRow("1h02min05s, Continuar") << 3725 << perguntar << "Você parou em 1h02min" << "continuar" << true
                                               << doPonto;
        QTest::newRow("retomar sem perguntar") << 3725 << 1 << "" << "" << true << doPonto;
        QTest::newRow("do início sem perguntar") << 3725 << 0 << "" << "" << true << qint64(0);
    }
    void perguntaDeRetomada()
    {
        QFETCH(int, segundos);
        QFETCH(int, retomar);
        QFETCH(QString, titulo);
        QFETCH(QString, resposta);
        QFETCH(bool, toca);
        QFETCH(qint64, inicioUs);
        DetailsScreenState* estado = abrir(m_jf.idDe(QStringLiteral("A Travessia")));
        QVERIFY(estado);
        const JfItem filme = comPosicao(*estado->item(), segundos);
        // Maps the column to the optional argument: -1 becomes nullopt (ask if needed), 0 becomes
        // false and 1 becomes true. The call returns while the question is still open, so its
        // result is held until the end.
        auto assistir = estado->assistir(filme, retomar < 0 ? std::nullopt : std::optional(retomar == 1));
        if (!titulo.isEmpty()) {
            QTRY_VERIFY(seletorAberto(titulo));
            QCOMPARE(linhasNoTopo(), (QStringList{"continuar=Continuar|", "inicio=Do início|"}));
            // Polled because focus can settle after the picker is already on top.
            QTRY_COMPARE(focadaNoTopo(), QStringLiteral("continuar"));
            if (resposta == u"dispensar")
                QTest::keyClick(&janela(), Qt::Key_Escape);
            else
                clicarLinha(resposta);
        }
        // Concluding first means the action has run to its end, so depth 2 shows that dismissing
        // the question opened no player at all.
        if (!toca) {
            testes::concluir(std::move(assistir));
            QCOMPARE(nav().profundidade(), 2);
            return;
        }
        QTRY_VERIFY(player());
        // A reference into the player's own arguments, so it is read before fecharPlayer(). An
        // absent start is turned into -1 to match the data column.
        const auto& inicio = player()->argumentos().posicaoInicial;
        QCOMPARE(inicio ? qint64(inicio->count()) : qint64(-1), inicioUs);
        QCOMPARE(player()->argumentos().item.id, filme.id);
        fecharPlayer();
        testes::concluir(std::move(assistir));
    }

    // A movie with three sources: all listed in the item's order, the one the
    // preference picks checked and focused, the chosen one played.
    void versaoDoFilme_data()
    {
        // "marcada" is a row key, which is the index in mediaSources. "hd" expects 0, the 1080p
        // source and not the 720p one; "4k" and "auto" expect 1, the 2160p source.
        QTest::addColumn<QString>("preferencia");
        QTest::addColumn<QString>("marcada");
        QTest::newRow("4k") << "4k" << "1";
        QTest::newRow("hd") << "hd" << "0";
        QTest::newRow("auto no desktop") << "auto" << "1";
    }
    void versaoDoFilme()
    {
        QFETCH(QString, preferencia);
        QFETCH(QString, marcada);
        AppSettings::setPreferredVersion(preferencia);
        DetailsScreenState* estado = abrir(m_jf.idDe(QStringLiteral("A Travessia")));
        QVERIFY(estado);
        // Position zero keeps the resume question away, so the player follows directly after the
        // version is chosen.
        JfItem filme = comPosicao(*estado->item(), 0);
        const auto fonte = [](const QString& id, int altura, std::optional<qint64> taxa) {
            JfVersion v;
            v.id = id;
            v.height = altura;
            v.bitrate = taxa;
            return v;
        };
        // Deliberately not sorted by height, so the expected rows show that the item's order is
        // kept. 12345678 bit/s reads "12.3 Mbps", 2160 lines read "4K", and the source without a
        // bitrate shows its height alone.
        filme.mediaSources = {fonte(QStringLiteral("f1080"), 1080, 12345678), fonte(QStringLiteral("f2160"), 2160, 38000000),
                              fonte(QStringLiteral("f720"), 720, std::nullopt)};
        auto dialogo = m_menus->dialogoReproduzirVersao(filme);
        QTRY_VERIFY(seletorAberto(QStringLiteral("Reproduzir versão")));
        QCOMPARE(linhasNoTopo(), (QStringList{"0=12.3 Mbps, 1080p|", "1=38.0 Mbps, 4K|", "2=720p|"}));
        QCOMPARE(marcadasNoTopo(), QStringList{marcada});
        QTRY_COMPARE(focadaNoTopo(), marcada);
        // Row 2 is not the preferred one in any data row, so "f720" in the player can only come
        // from this click.
        clicarLinha(QStringLiteral("2"));
        QTRY_VERIFY(player());
        QCOMPARE(player()->argumentos().sourceId, std::optional(QStringLiteral("f720")));
        fecharPlayer();
        testes::concluir(std::move(dialogo));
    }

    // An episode with one source and no folded copies, on a page with two
    // copies of the series: its namesake in the other copy is offered.
    void versaoDoEpisodio_data()
    {
        QTest::addColumn<bool>("semONumero");
        QTest::addColumn<QString>("nomeOferecido");
        QTest::newRow("temporada de mesmo número") << false << "Episódio 1";
        // The other copy has no season 1: its first season (the specials) is searched.
        QTest::newRow("temporada sem o número: a primeira") << true << "Especial de Inverno";
    }
    void versaoDoEpisodio()
    {
        QFETCH(bool, semONumero);
        QFETCH(QString, nomeOferecido);
        // Makes the 1080p copy the preferred one, which is why row 0 is expected to be checked
        // below.
        AppSettings::setPreferredVersion(QStringLiteral("hd"));
        const QString idHd = idDaSemente(QStringLiteral("serie:Céu de Vidro"));
        const QString id4k = idDaSemente(QStringLiteral("serie:Céu de Vidro 4K"));
        // Confirms that the hashed seed names a real series on the fake, so a changed seed fails
        // here and not later as a missing row.
        QVERIFY(!m_jf.item(id4k).isEmpty());
        if (semONumero) {
            // Replaced before the page opens, so any season request it makes for the other copy
            // already gets this answer. The handler captures this and reads the fake's items when
            // it is called.
            m_jf.substituir(QStringLiteral("/Shows/") + id4k + QStringLiteral("/Seasons"),
                            [this](const fakes::PedidoRecebido&, const QString&) {
                                QJsonObject especiais = m_jf.item(idDaSemente(QStringLiteral("temporada:Céu de Vidro 4K:0")));
                                QJsonObject outra = m_jf.item(idDaSemente(QStringLiteral("temporada:Céu de Vidro 4K:1")));
                                // Renumbers season 1 as 3. The list then holds the specials and
                                // season 3, so a search for number 1 finds no match and falls back
                                // to the first entry.
                                outra.insert("IndexNumber", 3);
                                return fakes::RespostaJf::ok(QJsonObject{
                                    {"Items", QJsonArray{especiais, outra}}, {"TotalRecordCount", 2}, {"StartIndex", 0}});
                            });
        }
        // The page gets both copies, its own first. That order gives the rows: key 0 is the 1080p
        // copy and key 1 the 4K one.
        DetailsScreenState* estado = abrir(idHd, {itemDoFalso(idHd), itemDoFalso(id4k)});
        QVERIFY(estado);
        // The count is awaited before at(1), which needs a second season to exist.
        QTRY_COMPARE(estado->seasons().size(), 2);
        estado->selecionarTemporadaId(estado->seasons().at(1).id);
        // Selecting a season loads its episodes later, so the four are awaited before first() is
        // taken.
        QTRY_COMPARE(estado->episodes().size(), 4);
        const JfItem episodio = estado->episodes().first();
        QCOMPARE(episodio.indexNumber, std::optional(1));
        // Rules out the folded copies as the source of the second row; it has to come from the
        // other copy of the series.
        QVERIFY(!estado->episodeCopies().contains(episodio.id));

        auto dialogo = m_menus->reproduzirVersaoEpisodio(episodio);
        QTRY_VERIFY(seletorAberto(QStringLiteral("Reproduzir versão")));
        QCOMPARE(linhasNoTopo(), (QStringList{"0=5.0 Mbps, 1080p|", "1=18.0 Mbps, 4K|"}));
        QCOMPARE(marcadasNoTopo(), QStringList{QStringLiteral("0")});
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("0"));
        clicarLinha(QStringLiteral("1"));
        QTRY_VERIFY(player());
        // Name and series id together show that the player got the other copy's episode, not the
        // page's episode with another source.
        QCOMPARE(player()->argumentos().item.name, nomeOferecido);
        QCOMPARE(player()->argumentos().item.seriesId, std::optional(id4k));
        fecharPlayer();
        testes::concluir(std::move(dialogo));
    }

    // The track lists: what is checked and focused, and what a choice stores.
    void faixas_data()
    {
        // Row keys differ by kind. The subtitle list starts with "Desligadas" at key 0, so its
        // second track has key 2; the audio list has no such row, so its second track has key 1.
        QTest::addColumn<bool>("audio");
        QTest::addColumn<QStringList>("faixas");
        QTest::addColumn<std::optional<QString>>("preferida");   // stored before the page opens
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("marcada");                    // empty: none
        QTest::addColumn<QString>("escolha");                    // empty: dismissed
        QTest::addColumn<std::optional<QString>>("guardada");
        const std::optional<QString> nada;
        // With nothing stored the off row is already checked, yet choosing it still writes "off".
        // The store keeps "no preference" and "subtitles off" apart.
        QTest::newRow("legendas sem preferência: Desligadas marcada, guarda off")
            << false << QStringList{"por", "eng!"} << nada << QStringList{"0=Desligadas|", "1=por|", "2=eng!|"} << "0"
            << "0" << std::optional<QString>(QStringLiteral("off"));
        // The suffix comes from the forced flag: language "eng" plus forced is stored as
        // "eng-forced".
        QTest::newRow("legenda inglesa forçada guarda eng-forced")
            << false << QStringList{"por", "eng!"} << nada << QStringList{"0=Desligadas|", "1=por|", "2=eng!|"} << "0"
            << "2" << std::optional<QString>(QStringLiteral("eng-forced"));
        // The stored "eng" checks key 2; clicking key 1 then replaces it with "por".
        QTest::newRow("legenda preferida marcada")
            << false << QStringList{"por", "eng"} << std::optional<QString>(QStringLiteral("eng"))
            << QStringList{"0=Desligadas|", "1=por|", "2=eng|"} << "2" << "1" << std::optional<QString>(QStringLiteral("por"));
        // Without a preference the default track is the one checked. The choice is stored as "por"
        // although the track's language is "pt-br".
        QTest::newRow("áudio pt-br guarda por")
            << true << QStringList{"eng*", "pt-br"} << nada << QStringList{"0=eng*|", "1=pt-br|"} << "0" << "1"
            << std::optional<QString>(QStringLiteral("por"));
        // The stored language wins over the default flag of "eng*", and dismissing the list leaves
        // the stored value as it was.
        QTest::newRow("áudio preferido marcado")
            << true << QStringList{"eng*", "spa"} << std::optional<QString>(QStringLiteral("spa"))
            << QStringList{"0=eng*|", "1=spa|"} << "1" << "" << std::optional<QString>(QStringLiteral("spa"));
        // The picker still opens, with its title and no rows, and dismissing it stores nothing.
        QTest::newRow("versão sem áudio: nada marcado") << true << QStringList{} << nada << QStringList{} << "" << ""
                                                        << nada;
    }
    void faixas()
    {
        QFETCH(bool, audio);
        QFETCH(QStringList, faixas);
        QFETCH(std::optional<QString>, preferida);
        QFETCH(QStringList, linhas);
        QFETCH(QString, marcada);
        QFETCH(QString, escolha);
        QFETCH(std::optional<QString>, guardada);
        const QString id = m_jf.idDe(QStringLiteral("A Travessia"));
        // Written before the page opens so that it is there to load. Only the side under test is
        // filled; the other stays absent.
        if (preferida)
            LangPrefs::setItem(id, audio ? LangPref{preferida, std::nullopt} : LangPref{std::nullopt, preferida});
        DetailsScreenState* estado = abrir(id);
        QVERIFY(estado);
        // The page's copy of the preference is awaited, since a picker opened earlier could check
        // the wrong row.
        if (preferida)
            QTRY_VERIFY(estado->langPref().has_value());
        // A version built by hand, so the tracks are exactly those of the data row whatever the
        // film on the server has.
        JfVersion versao;
        versao.id = QStringLiteral("v1");
        (audio ? versao.audios : versao.legendas) = faixasDaDescricao(faixas);

        auto dialogo = m_menus->escolherFaixaFicha(*estado->item(), versao, audio);
        const QString titulo = audio ? QStringLiteral("Áudio") : QStringLiteral("Legendas");
        QTRY_VERIFY(seletorAberto(titulo));
        QCOMPARE(linhasNoTopo(), linhas);
        QCOMPARE(marcadasNoTopo(), marcada.isEmpty() ? QStringList{} : QStringList{marcada});
        if (!marcada.isEmpty())
            QTRY_COMPARE(focadaNoTopo(), marcada);
        else if (!linhas.isEmpty())
            QTRY_COMPARE(focadaNoTopo(), QStringLiteral("0"));
        if (escolha.isEmpty())
            QTest::keyClick(&janela(), Qt::Key_Escape);
        else
            clicarLinha(escolha);
        // The action must be finished before the store is read, otherwise the choice might not be
        // written yet.
        testes::concluir(std::move(dialogo));
        // Compares only the side under test. An item with no entry counts as nothing stored, which
        // is what the last data row expects.
        const std::optional<LangPref> gravada = LangPrefs::forItem(id);
        QCOMPARE(gravada ? (audio ? gravada->audio : gravada->sub) : std::nullopt, guardada);
        // The page has to pick up the new preference as well, not just the store.
        if (guardada)
            QTRY_COMPARE(estado->langPref(), gravada);
    }

    // "Mais ações" of a movie: its rows in each state.
    void maisAcoesDoFilme_data()
    {
        // The rows depend on the state: the version row needs a second source, the audio and
        // subtitle rows need tracks in the given version, and the "Continuar assistindo" row needs
        // a position. The list, watched and info rows are in each expected list.
        QTest::addColumn<int>("fontes");
        QTest::addColumn<bool>("comVersao");
        QTest::addColumn<QStringList>("audios");
        QTest::addColumn<QStringList>("legendas");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("visto");
        QTest::addColumn<std::optional<QString>>("legendaPreferida");
        QTest::addColumn<QStringList>("linhas");
        // The catalogue's copy of the film is in the user's list: the page's title says so.
        const QString lista = QStringLiteral("lista=Remover da Minha lista|");
        const QString visto = QStringLiteral("visto=Marcar como assistido|");
        const QString info = QStringLiteral("info=Informações da mídia|");
        const std::optional<QString> nada;
        QTest::newRow("uma fonte, um áudio, sem legendas, sem posição")
            << 1 << true << QStringList{"por"} << QStringList{} << 0 << false << nada
            << QStringList{"audio=Áudio|por", lista, visto, info};
        // 30 s is under the limit for the resume question but enough for the removal row. The grey
        // audio label names the default track "eng*", not the first one, and the stored "off"
        // shows as "Desligadas".
        QTest::newRow("duas fontes, com posição, legendas desligadas")
            << 2 << true << QStringList{"por", "eng*"} << QStringList{"por", "eng"} << 30 << false
            << std::optional<QString>(QStringLiteral("off"))
            << QStringList{"versao=Assistir a versão|", "audio=Áudio|eng*", "legendas=Legendas|Desligadas", lista, visto,
                           "continuar=Remover de \"Continuar assistindo\"|", info};
        QTest::newRow("legenda preferida") << 1 << true << QStringList{} << QStringList{"por", "eng"} << 0 << false
                                           << std::optional<QString>(QStringLiteral("eng"))
                                           << QStringList{"legendas=Legendas|eng", lista, visto, info};
        // Without a version there are no tracks to offer, so both track rows are gone, and a
        // watched film turns the label into its opposite action.
        QTest::newRow("sem versão, visto") << 1 << false << QStringList{} << QStringList{} << 0 << true << nada
                                           << QStringList{lista, "visto=Marcar como não assistido|", info};
    }
    void maisAcoesDoFilme()
    {
        QFETCH(int, fontes);
        QFETCH(bool, comVersao);
        QFETCH(QStringList, audios);
        QFETCH(QStringList, legendas);
        QFETCH(int, segundos);
        QFETCH(bool, visto);
        QFETCH(std::optional<QString>, legendaPreferida);
        QFETCH(QStringList, linhas);
        const QString id = m_jf.idDe(QStringLiteral("A Travessia"));
        if (legendaPreferida)
            LangPrefs::setItem(id, LangPref{std::nullopt, legendaPreferida});
        DetailsScreenState* estado = abrir(id);
        QVERIFY(estado);
        if (legendaPreferida)
            QTRY_VERIFY(estado->langPref().has_value());
        JfItem filme = comPosicao(*estado->item(), segundos);
        // Keeps the first sources of the server's film. mid() takes what there is if there are
        // fewer, so the two-source row needs a film with at least two.
        filme.mediaSources = filme.mediaSources.mid(0, fontes);
        filme.played = visto;
        std::optional<JfVersion> versao;
        if (comVersao) {
            versao = JfVersion{};
            versao->id = QStringLiteral("v1");
            versao->audios = faixasDaDescricao(audios);
            versao->legendas = faixasDaDescricao(legendas);
        }
        auto menu = m_menus->maisAcoesFilme(filme, versao);
        QTRY_VERIFY(seletorAberto(QStringLiteral("Mais ações")));
        // The whole list is compared, so an extra row or a changed order fails too.
        QCOMPARE(linhasNoTopo(), linhas);
        // The key is the text before the first "=": "audio=Áudio|por" gives "audio". Focus is
        // expected on whichever row comes first.
        QTRY_COMPARE(focadaNoTopo(), linhas.first().section(u'=', 0, 0));
        QTest::keyClick(&janela(), Qt::Key_Escape);
        testes::concluir(std::move(menu));
    }

    // "Remover de "Continuar assistindo"": the resume point is cleared, the
    // catalogue hears of it and the page reloads.
    void maisAcoesDoFilmeRemoveDoContinuar()
    {
        const QString id = m_jf.idDe(QStringLiteral("A Travessia"));
        DetailsScreenState* estado = abrir(id);
        QVERIFY(estado);
        // The position is set on the local copy so that the removal row is offered.
        const JfItem filme = comPosicao(*estado->item(), 30);
        // Both counters are read before the menu opens, as the checks below are relative to them.
        const int mudancas = catalogoMudou().valor();
        const int revisao = estado->revisao();
        auto menu = m_menus->maisAcoesFilme(filme, std::nullopt);
        QTRY_VERIFY(seletorAberto(QStringLiteral("Mais ações")));
        clicarLinha(QStringLiteral("continuar"));
        testes::concluir(std::move(menu));
        // Flattened to "METHOD path" strings, so that one comparison proves the request was sent,
        // to the right item, and that no other write was recorded.
        QStringList escritas;
        for (const auto& p : std::as_const(m_escritas))
            escritas << QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.caminho;
        QCOMPARE(escritas, QStringList{QStringLiteral("POST /UserItems/") + id + QStringLiteral("/UserData")});
        QCOMPARE(catalogoMudou().valor(), mudancas + 1);
        // Only growth is required here, while the catalogue counter must rise by exactly one.
        QVERIFY(estado->revisao() > revisao);
    }

    // "Mais ações" of a series, and its language row: the editor titled with
    // the series, whose choice is stored for the series.
    void maisAcoesDaSerie()
    {
        const QString id = m_jf.idDe(QStringLiteral("Terra Alta"));
        DetailsScreenState* estado = abrir(id);
        QVERIFY(estado);
        auto menu = m_menus->maisAcoesSerie(*estado->item());
        QTRY_VERIFY(seletorAberto(QStringLiteral("Mais ações")));
        QCOMPARE(linhasNoTopo(), (QStringList{"idioma=Idioma desta série|", "visto=Marcar série como assistida|",
                                              "info=Informações|"}));
        // Menu, editor and language list are awaited with the same depth check, so each is
        // expected in the place of the one before it and not stacked on top.
        clicarLinha(QStringLiteral("idioma"));
        QTRY_VERIFY(seletorAberto(QStringLiteral("Idioma — Terra Alta")));
        // Both sides read "Padrão" because nothing is stored for this series yet.
        QCOMPARE(linhasNoTopo(), (QStringList{"audio=Áudio|Padrão", "legenda=Legenda|Padrão"}));
        clicarLinha(QStringLiteral("audio"));
        QTRY_VERIFY(seletorAberto(QStringLiteral("Áudio")));
        QCOMPARE(linhasNoTopo().first(), QStringLiteral("padrao=Padrão (das Configurações)|"));
        clicarLinha(QStringLiteral("eng"));
        // Choosing a language leads back to the editor. Its title is awaited before the store is
        // read, and only the audio side may have changed.
        QTRY_VERIFY(seletorAberto(QStringLiteral("Idioma — Terra Alta")));
        QCOMPARE(LangPrefs::forSeries(id), std::optional(LangPref{QStringLiteral("eng"), std::nullopt}));
        // Escape in the editor ends the whole action: depth 2 below shows that the "Mais ações"
        // menu does not come back.
        QTest::keyClick(&janela(), Qt::Key_Escape);
        testes::concluir(std::move(menu));
        QCOMPARE(nav().profundidade(), 2);
    }

    // The episode menu's own rows at the resume limit, and where each plays from.
    void menuDoEpisodio_data()
    {
        // Same limit as the resume question. At 60 s there is a single "Assistir" row, which still
        // plays from the item's own point; at 61 s it becomes "Continuar" and a row for starting
        // over appears.
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("temVersoes");
        QTest::addColumn<QStringList>("proprias");
        QTest::addColumn<QString>("escolha");   // empty: dismissed
        QTest::addColumn<qint64>("inicioUs");   // -1: none, the item's own point
        const qint64 doPonto = -1;
        QTest::newRow("60 s: Assistir, retoma sem perguntar") << 60 << false << QStringList{"play=Assistir|"} << "play"
                                                              << doPonto;
        QTest::newRow("61 s: Continuar sem perguntar")
            << 61 << false << QStringList{"play=Continuar|", "inicio=Assistir do início|"} << "play" << doPonto;
        QTest::newRow("61 s: Assistir do início")
            << 61 << false << QStringList{"play=Continuar|", "inicio=Assistir do início|"} << "inicio" << qint64(0);
        // Dismissed without playing, so the start value is not compared.
        QTest::newRow("com outras versões") << 0 << true << QStringList{"play=Assistir|", "versao=Reproduzir versão…|"}
                                            << "" << doPonto;
    }
    void menuDoEpisodio()
    {
        QFETCH(int, segundos);
        QFETCH(bool, temVersoes);
        QFETCH(QStringList, proprias);
        QFETCH(QString, escolha);
        QFETCH(qint64, inicioUs);
        DetailsScreenState* estado = abrir(m_jf.idDe(QStringLiteral("Terra Alta")));
        QVERIFY(estado);
        // The episodes arrive after the page itself, and last() needs a list that is not empty.
        QTRY_VERIFY(!estado->episodes().isEmpty());
        JfItem episodio = comPosicao(estado->episodes().last(), segundos);
        // Fixes the watched state, so the row after the menu's own ones reads "Marcar como
        // assistido" whatever the server says.
        episodio.played = false;
        auto menu = m_menus->abrirMenuEpisodio(episodio, temVersoes);
        QTRY_VERIFY(seletorAberto(episodio.name));
        const QStringList linhas = linhasNoTopo();
        // Only the leading rows are compared exactly. The next one is read with value(), which
        // gives an empty string past the end, so a missing row fails the comparison instead of
        // reading out of range.
        QCOMPARE(linhas.mid(0, proprias.size()), proprias);
        // The item menu's own rows follow.
        QCOMPARE(linhas.value(proprias.size()), QStringLiteral("assistido=Marcar como assistido|"));
        QTRY_COMPARE(focadaNoTopo(), QStringLiteral("play"));
        if (escolha.isEmpty()) {
            QTest::keyClick(&janela(), Qt::Key_Escape);
            testes::concluir(std::move(menu));
            QCOMPARE(nav().profundidade(), 2);
            return;
        }
        clicarLinha(escolha);
        // No resume question: the menu's row already said where to start.
        QTRY_VERIFY(player());
        // Read while the player is open, as in perguntaDeRetomada. "play" must pass no start at
        // all, while "inicio" must pass an explicit zero; leaving it out would resume at the
        // item's point.
        const auto& inicio = player()->argumentos().posicaoInicial;
        QCOMPARE(inicio ? qint64(inicio->count()) : qint64(-1), inicioUs);
        QCOMPARE(player()->argumentos().item.id, episodio.id);
        fecharPlayer();
        testes::concluir(std::move(menu));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp, and it
// has to come after the class.
TELVIO_TESTE(QGuiApplication, TstMenusDetalhes)
#include "tst_menusdetalhes.moc"
