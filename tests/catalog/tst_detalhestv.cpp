#include "support/ProgramaDeTestes.h"
#include "support/MetatiposDeTeste.h"
#include "support/AnfitriaoRoteirizado.h"
#include "support/BancadaCatalogo.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"
#include "app/avisos/HostAvisos.h"
#include "app/foco/GrupoFocoTv.h"
#include "app/foco/Travessia.h"
#include "core/Globais.h"
#include "core/settings/AppSettings.h"
#include "features/catalog/TitulosDaPessoa.h"
#include "motor/BibliotecaMpv.h"
#include "features/player/TvPlayerScreen.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "features/tv/AcoesMenuTv.h"
#include "features/tv/TvComMenu.h"
#include "features/tv/TvMenuGlobal.h"
#include "platform/tvhost/SemPonteiroTv.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace telvio;

// The details page's TV layout driven by the remote's keys alone, in the
// program's TV root: the arrows' traversal around the page stack, whose
// Back goes through the navigator.
class TstDetalhesTv : public QObject, testes::BancadaCatalogo {
    Q_OBJECT
    // The series' next episode the server names, when set.
    // The TV player the page opens speaks to a host, as on a TV.
    std::unique_ptr<testes::AnfitriaoRoteirizado> m_anfitriao;
    std::optional<QJsonObject> m_proximo;
    bool m_falharPessoa = false;
    bool m_falharLogo = false;
    // The extra rows' and the next episode's requests never answer.
    bool m_pendurar = false;
    bool m_falharEpisodios = false;
    // The list and watched writes answer 500.
    bool m_falharMarcas = false;
    bool m_episodiosVazios = false;

    QPointer<DetailsScreenState> m_estado;
    // The home's side-menu actions, as a TV home hands them out; its search
    // opens a page named "busca" over the first page.
    std::unique_ptr<AcoesMenuTv> m_acoes;

    void definirAcoes()
    {
        nav().pagina(0)->setObjectName(QStringLiteral("home"));
        AcoesMenuTv::Campos campos;
        campos.abrirBusca = [this] {
            QQmlComponent componente(&m_palco->engine);
            componente.setData("import Telvio\nPagina { objectName: \"busca\" }", QUrl());
            auto* pagina = qobject_cast<QQuickItem*>(componente.create());
            QVERIFY(pagina);
            semEsperar(m_palco->navegacao().abrir(pagina));
        };
        campos.navegacao = [this] { return &m_palco->navegacao(); };
        m_acoes = std::make_unique<AcoesMenuTv>(std::move(campos));
        TvMenuGlobal::definir(Perfil{QStringLiteral("p1"), QStringLiteral("Ana"), 3, true}, {}, m_acoes.get());
    }
    QStringList pilha()
    {
        QStringList nomes;
        for (int i = 0; i < nav().profundidade(); ++i)
            nomes << nav().pagina(i)->objectName();
        return nomes;
    }
    TvComMenu* comMenu() { return qobject_cast<TvComMenu*>(testes::itemPorNome(pagina(), QStringLiteral("TvComMenu"))); }

    DetailsScreenState* abrir(const QString& nome)
    {
        const QString id = m_jf.idDe(nome);
        const DetailsScreen tela{m_client, id, JfItem::fromJson(m_jf.item(id)), {}, false};
        m_estado = m_palco->abrir<DetailsScreenState>(tela);
        return m_estado;
    }
    // The details page, under whatever lies over it.
    QQuickItem* pagina() { return m_estado ? qobject_cast<QQuickItem*>(m_estado->parent()) : nullptr; }
    void palcoTv(int largura = 1280, int altura = 720)
    {
        globais().ehTv = true;
        palco(largura, altura);
        auto* grupo = new GrupoFocoTv(janela().contentItem());
        grupo->setSize(QSizeF(largura, altura));
        grupo->setFocus(true);
        nav().setParentItem(grupo);
        nav().setFocus(true);
        nav().setProperty("voltarComEsc", true);
    }
    bool prontoTv(DetailsScreenState* e)
    {
        return e && e->loadedFromServer() && achar(QStringLiteral("DetalhesTv"))
            && nomeFocado() == QStringLiteral("botaoPrincipal");
    }
    QQuickItem* focado() { return janela().activeFocusItem(); }
    QString nomeFocado() { return focado() ? focado()->objectName() : QString(); }
    // What the layout's logic offers its view, read as the view reads it.
    QVariant daLogica(const char* nome)
    {
        QQuickItem* l = testes::itemPorNome(pagina(), QStringLiteral("DetalhesTv"));
        QObject* logica = l ? l->property("logica").value<QObject*>() : nullptr;
        return logica ? logica->property(nome) : QVariant();
    }
    int contagem(const char* modelo)
    {
        auto* m = qobject_cast<QAbstractItemModel*>(daLogica(modelo).value<QObject*>());
        return m ? m->rowCount() : 0;
    }
    QQuickItem* rolagem() { return testes::itemPorNome(pagina(), QStringLiteral("rolagem")); }
    qreal rolagemY() { return rolagem()->property("contentY").toReal(); }
    // The hint line as it is drawn: each piece's text, "*" around a highlighted one.
    QStringList dica()
    {
        QStringList pecas;
        const QList<QQuickItem*> vistas = testes::itensQue(testes::itemPorNome(pagina(), QStringLiteral("linhaDica")), [](QQuickItem* i) {
            return i->objectName() == u"pecaDica" && i->isVisible();
        });
        for (QQuickItem* i : vistas)
            pecas << (i->property("destaque").toBool() ? QStringLiteral("*%1*") : QStringLiteral("%1"))
                         .arg(i->property("text").toString());
        return pecas;
    }
    // The shown items of that name, in the order they are drawn.
    static QList<QQuickItem*> todos(QQuickItem* raiz, const QString& nome)
    {
        return testes::itensQue(raiz, [&nome](QQuickItem* i) { return i->objectName() == nome && i->isVisible(); });
    }
    // Whether the episodes row holds its cards; once they are drawn, the
    // row jump from the seasons lands on them.
    bool cartoesNaFileira()
    {
        return !todos(testes::itemPorNome(pagina(), QStringLiteral("fileiraEpisodios")), QStringLiteral("EpisodioCardTv")).isEmpty();
    }
    // Whether the focused control stands wholly on screen, with its section's scroll settled.
    bool focoNaTela()
    {
        QQuickItem* f = focado();
        if (!f)
            return false;
        const QRectF r = f->mapRectToScene(QRectF(0, 0, f->width(), f->height()));
        return r.top() >= 0 && r.bottom() <= janela().height() && r.left() >= 0 && r.right() <= janela().width();
    }
    // The control the focus is on draws it: a lit frame, ring or button.
    bool desenhaFoco(QQuickItem* f)
    {
        if (f->objectName() == u"EpisodioCardTv" || f->objectName() == u"PessoaTv" || f->objectName() == u"PosterCard")
            return f->property("focado").toBool();
        return f->hasActiveFocus();
    }

    qsizetype leiturasDeEpisodios()
    {
        const QList<fakes::PedidoRecebido>& pedidos = m_jf.servidor().pedidos();
        return std::count_if(pedidos.cbegin(), pedidos.cend(),
                             [](const fakes::PedidoRecebido& p) { return p.caminho.endsWith(QLatin1String("/Episodes")); });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(BibliotecaMpv::carregar(), qPrintable(BibliotecaMpv::erro()));
        QVERIFY(iniciar(true));
        // Every case is the TV's, and a TV has no pointer to hover a row.
        esconderPonteiroTv();
        m_jf.servidor().interceptar([this](const fakes::PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (m_proximo && p.caminho == u"/Shows/NextUp") {
                const QJsonObject corpo{{"Items", QJsonArray{*m_proximo}}, {"TotalRecordCount", 1}, {"StartIndex", 0}};
                return fakes::RespostaFalsa::json(QJsonDocument(corpo).toJson(QJsonDocument::Compact));
            }
            if (m_falharPessoa && p.parametro(QStringLiteral("personIds")) != u"" && p.parametro(QStringLiteral("limit")) == u"65")
                return fakes::RespostaFalsa::vazia(500);
            if (m_falharEpisodios && p.caminho.endsWith(QLatin1String("/Episodes")))
                return fakes::RespostaFalsa::vazia(500);
            if (m_falharMarcas && p.metodo != "GET"
                && (p.caminho.contains(QLatin1String("/UserFavoriteItems/"))
                    || p.caminho.contains(QLatin1String("/UserPlayedItems/"))))
                return fakes::RespostaFalsa::vazia(500);
            if (m_episodiosVazios && p.caminho.endsWith(QLatin1String("/Episodes"))) {
                const QJsonObject corpo{{"Items", QJsonArray{}}, {"TotalRecordCount", 0}, {"StartIndex", 0}};
                return fakes::RespostaFalsa::json(QJsonDocument(corpo).toJson(QJsonDocument::Compact));
            }
            if (m_falharLogo && p.caminho.contains(QLatin1String("/Images/Logo")))
                return fakes::RespostaFalsa::vazia(404);
            if (m_pendurar && (p.caminho.endsWith(QLatin1String("/Similar")) || p.caminho == u"/Shows/NextUp")) {
                fakes::RespostaFalsa r = fakes::RespostaFalsa::vazia(200);
                r.semResposta = true;
                return r;
            }
            return std::nullopt;
        });
    }
    void init()
    {
        comecar();
        m_anfitriao = std::make_unique<testes::AnfitriaoRoteirizado>();
        JellyfinClient::desligarLote();
        m_proximo.reset();
        m_falharPessoa = false;
        m_falharLogo = false;
        m_pendurar = false;
        m_falharEpisodios = false;
        m_falharMarcas = false;
        m_episodiosVazios = false;
        // The HD copies: a first season of four episodes once copies are folded.
        AppSettings::setPreferredVersion(QStringLiteral("hd"));
    }
    void cleanup()
    {
        terminar();
        TvMenuGlobal::definir(std::nullopt, {}, nullptr);
        m_acoes.reset();
        m_anfitriao.reset();
        globais().ehTv = false;
    }

    // Episodes that could not be read: the row offers to try again, within
    // reach of the remote, and the retry brings the cards.
    void episodiosQueFalham()
    {
        m_falharEpisodios = true;
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_VERIFY(testes::itemPorNome(pagina(), QStringLiteral("falhaEpisodios"))->isVisible());
        QVERIFY(!testes::itemPorNome(pagina(), QStringLiteral("esperaEpisodios"))->isVisible());
        testes::teclaRemota(janela(), Qt::Key_Down);
        testes::teclaRemota(janela(), Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("tentarEpisodios"));
        // The remote's keys come straight to the window and leave the event
        // loop to the test: what the moves set going ends before the reads
        // are counted.
        testes::esperarQuadros(janela());
        m_falharEpisodios = false;
        const qsizetype leituras = leiturasDeEpisodios();
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(estado->episodes().size(), 3);
        QTRY_VERIFY(!todos(testes::itemPorNome(pagina(), QStringLiteral("fileiraEpisodios")), QStringLiteral("EpisodioCardTv")).isEmpty());
        // The retry hid under the focus: a control that is shown holds it
        // now, drawn focused and on screen, and the keys go on from there.
        QTRY_VERIFY(foco::temFocoReal(focado()));
        QVERIFY(!testes::itemPorNome(pagina(), QStringLiteral("tentarEpisodios"))->isVisible());
        QVERIFY(desenhaFoco(focado()));
        QTRY_VERIFY(focoNaTela());
        QCOMPARE(leiturasDeEpisodios(), leituras + 1);
        QQuickItem* antes = focado();
        testes::teclaRemota(janela(), Qt::Key_Down);
        QVERIFY(focado() != antes);
        QVERIFY(foco::temFocoReal(focado()) && desenhaFoco(focado()));
        QTRY_VERIFY(focoNaTela());
        QCOMPARE(leiturasDeEpisodios(), leituras + 1);
    }

    // A season whose episodes came back empty says so where the spinner was,
    // and the remote goes past it.
    void temporadaSemEpisodios()
    {
        m_episodiosVazios = true;
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(prontoTv(estado));
        QQuickItem* aviso = nullptr;
        QTRY_VERIFY((aviso = testes::itemPorNome(pagina(), QStringLiteral("semEpisodios"))) && aviso->isVisible());
        QCOMPARE(aviso->property("text").toString(), QStringLiteral("Nenhum episódio nesta temporada."));
        QVERIFY(!testes::itemPorNome(pagina(), QStringLiteral("esperaEpisodios"))->isVisible());
        QVERIFY(!testes::itemPorNome(pagina(), QStringLiteral("falhaEpisodios"))->isVisible());
        capturar(QStringLiteral("details_season_empty_tv.png"));
        for (int i = 0; i < 4; ++i) {
            testes::teclaRemota(janela(), Qt::Key_Down);
            QVERIFY(foco::temFocoReal(focado()) && desenhaFoco(focado()));
            QTRY_VERIFY(focoNaTela());
        }
        // Another season that has episodes shows them, not the notice.
        m_episodiosVazios = false;
        estado->tentarEpisodiosDeNovo();
        QTRY_VERIFY(!estado->episodes().isEmpty());
        QTRY_VERIFY(!aviso->isVisible());
    }

    // "Assistir do início" hides under the focus when a reload brings the
    // resume point under a minute: the focus goes to the button taking its
    // place, and the hint line follows it.
    void inicioSomeSobOFoco()
    {
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(prontoTv(estado));
        testes::teclaRemota(janela(), Qt::Key_Right);
        QCOMPARE(nomeFocado(), QStringLiteral("botao_inicio"));
        const QString id = estado->itemId();
        const QJsonObject original = m_jf.item(id).value(QStringLiteral("UserData")).toObject();
        // The fake server outlives the case: the next ones find the film as it was.
        const auto restaurar = qScopeGuard([&] { m_jf.mesclarNoItem(id, {{QStringLiteral("UserData"), original}}); });
        QJsonObject dados = original;
        dados.insert(QStringLiteral("PlaybackPositionTicks"), 30LL * 10000000);
        m_jf.mesclarNoItem(id, {{QStringLiteral("UserData"), dados}});
        semEsperar(estado->carregar());
        QTRY_VERIFY(!testes::itemPorNome(pagina(), QStringLiteral("botao_inicio"))->isVisible());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("botao_lista"));
        QVERIFY(foco::temFocoReal(focado()) && desenhaFoco(focado()));
        QCOMPARE(dica(), QStringList{daLogica("naLista").toBool() ? "Remover da Minha lista" : "Adicionar à Minha lista"});
        testes::teclaRemota(janela(), Qt::Key_Left);
        QCOMPARE(nomeFocado(), QStringLiteral("botaoPrincipal"));
        QCOMPARE(dica(), QStringList{});
    }

    // A round button's mark: OK turns its hint to the other state at once; a
    // failed write puts it back, telling the server's word for the list and
    // nothing for the watched mark. The focus stays on the button.
    void marcaPeloBotao_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<bool>("falha");
        QTest::newRow("lista") << QStringLiteral("botao_lista") << false;
        QTest::newRow("lista, falha") << QStringLiteral("botao_lista") << true;
        QTest::newRow("assistido") << QStringLiteral("botao_visto") << false;
        QTest::newRow("assistido, falha") << QStringLiteral("botao_visto") << true;
    }
    void marcaPeloBotao()
    {
        QFETCH(QString, botao);
        QFETCH(bool, falha);
        const bool lista = botao == u"botao_lista";
        m_falharMarcas = falha;
        // The fake server outlives the case: the next ones find the film as it was.
        const QSet<QString> favoritos = m_jf.favoritos;
        const QSet<QString> assistidos = m_jf.assistidos;
        const auto restaurar = qScopeGuard([&] {
            m_jf.favoritos = favoritos;
            m_jf.assistidos = assistidos;
        });
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(prontoTv(estado));
        for (int i = 0; i < 4 && nomeFocado() != botao; ++i)
            testes::teclaRemota(janela(), Qt::Key_Right);
        QCOMPARE(nomeFocado(), botao);
        const auto palavra = [lista](bool marcado) {
            if (lista)
                return marcado ? QStringLiteral("Remover da Minha lista") : QStringLiteral("Adicionar à Minha lista");
            return marcado ? QStringLiteral("Marcar como não assistido") : QStringLiteral("Marcar como assistido");
        };
        const bool antes = daLogica(lista ? "naLista" : "visto").toBool();
        QCOMPARE(dica(), QStringList{palavra(antes)});

        testes::teclaRemota(janela(), Qt::Key_Return);
        QCOMPARE(dica(), QStringList{palavra(!antes)});
        if (falha) {
            QTRY_COMPARE(dica(), QStringList{palavra(antes)});
            QCOMPARE(HostAvisos::instancia().texto(),
                     lista ? QStringLiteral("Não foi possível atualizar a Minha lista (500).") : QString());
        } else {
            const QSet<QString>& noServidor = lista ? m_jf.favoritos : m_jf.assistidos;
            QTRY_COMPARE(noServidor.contains(estado->itemId()), !antes);
            QCOMPARE(dica(), QStringList{palavra(!antes)});
            QCOMPARE(HostAvisos::instancia().texto(), QString());
        }
        QCOMPARE(nomeFocado(), botao);
    }

    // The page opens on its main button; a film's hint line is empty, the
    // round buttons' hints follow the focus, and OK plays.
    void filmeAbreNoPrincipal()
    {
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(prontoTv(estado));
        QCOMPARE(dica(), QStringList{});
        // The demo's film was left past its first minute.
        QVERIFY2(daLogica("textoPrincipalTv").toString().startsWith(u"Continuar · "), qPrintable(daLogica("textoPrincipalTv").toString()));
        testes::teclaRemota(janela(), Qt::Key_Right);
        QCOMPARE(nomeFocado(), QStringLiteral("botao_inicio"));
        QCOMPARE(dica(), QStringList{"Assistir do início"});
        testes::teclaRemota(janela(), Qt::Key_Right);
        QCOMPARE(nomeFocado(), QStringLiteral("botao_lista"));
        QCOMPARE(dica(), QStringList{daLogica("naLista").toBool() ? "Remover da Minha lista" : "Adicionar à Minha lista"});
        testes::teclaRemota(janela(), Qt::Key_Left);
        testes::teclaRemota(janela(), Qt::Key_Left);
        QCOMPARE(nomeFocado(), QStringLiteral("botaoPrincipal"));
        QCOMPARE(dica(), QStringList{});
        QTRY_VERIFY(achar(QStringLiteral("tituloLogo"))->property("status").toInt() == 1);
        capturar(QStringLiteral("details_movie_tv.png"));
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().profundidade(), 3);
        auto* player = estadoDaTela<TvPlayerScreenState>(nav().topo());
        QVERIFY(player);
        QCOMPARE(player->argumentos().item.id, estado->itemId());
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 2);
    }

    // The series' main button names its target episode; the name is one
    // highlighted piece whatever it holds, the minutes plain text after it.
    void dicaDaSerie_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<qint64>("posicaoMin");
        QTest::addColumn<QString>("principal");
        QTest::addColumn<QStringList>("esperada");
        QTest::newRow("começado") << "A geada" << qint64(15) << "Continuar T2:E5"
                                  << QStringList{"*A geada*", " · faltam 30 min"};
        QTest::newRow("não começado") << "A geada" << qint64(0) << "Continuar T2:E5"
                                      << QStringList{"*A geada*", " · 45 min"};
        QTest::newRow("nome com asteriscos") << "Parte *um* e *dois*" << qint64(15) << "Continuar T2:E5"
                                             << QStringList{"*Parte *um* e *dois**", " · faltam 30 min"};
        QTest::newRow("nome com marcação") << "<b>Negrito</b><img src=\"http://x/y.png\">" << qint64(0)
                                           << "Continuar T2:E5"
                                           << QStringList{"*<b>Negrito</b><img src=\"http://x/y.png\">*", " · 45 min"};
    }
    void dicaDaSerie()
    {
        QFETCH(QString, nome);
        QFETCH(qint64, posicaoMin);
        QFETCH(QString, principal);
        QFETCH(QStringList, esperada);
        const QString serie = m_jf.idDe(QStringLiteral("Terra Alta"));
        constexpr qint64 minuto = 600000000LL;
        m_proximo = QJsonObject{{"Id", "proximo-episodio"},        {"Type", "Episode"},
                                {"Name", nome},                    {"SeriesId", serie},
                                {"SeriesName", "Terra Alta"},      {"IndexNumber", 5},
                                {"ParentIndexNumber", 2},          {"RunTimeTicks", 45 * minuto},
                                {"UserData", QJsonObject{{"PlaybackPositionTicks", posicaoMin * minuto},
                                                         {"Played", false}}}};
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_COMPARE(daLogica("textoPrincipalTv").toString(), principal);
        QTRY_COMPARE(dica(), esperada);
        // The round buttons' hints stand in while they have the focus.
        testes::teclaRemota(janela(), Qt::Key_Right);
        QCOMPARE(nomeFocado(), QStringLiteral("botao_inicio"));
        QCOMPARE(dica(), QStringList{"Assistir desde o primeiro episódio"});
        testes::teclaRemota(janela(), Qt::Key_Left);
        QCOMPARE(dica(), esperada);
    }

    // The remote alone reaches every control of a film and of a series, and
    // each one shows that it has the focus and stands on screen.
    void todosOsControles_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::newRow("filme") << QStringLiteral("A Travessia");
        QTest::newRow("série") << QStringLiteral("Terra Alta");
    }
    void todosOsControles()
    {
        QFETCH(QString, titulo);
        palcoTv();
        DetailsScreenState* estado = abrir(titulo);
        QTRY_VERIFY(prontoTv(estado));
        const bool serie = daLogica("ehSerie").toBool();
        if (serie)
            QTRY_VERIFY(estado->episodes().size() >= 2);
        // The genre's row is the last of the extra rows to come.
        QTRY_VERIFY(!daLogica("tituloGenero").toString().isEmpty());
        // Every row's length, top to bottom: what a walk must visit.
        QList<int> fileiras{serie || daLogica("retomarFilme").toBool() ? 5 : 4};
        if (serie) {
            fileiras << int(estado->seasons().size()) << int(estado->episodes().size());
        }
        fileiras << contagem("elenco") << contagem("recs");
        if (contagem("personTitles") > 0)
            fileiras << contagem("personTitles");
        if (contagem("genreTitles") > 0)
            fileiras << contagem("genreTitles");

        QSet<QQuickItem*> visitados;
        for (qsizetype f = 0; f < fileiras.size(); ++f) {
            if (f > 0) {
                testes::teclaRemota(janela(), Qt::Key_Down);
                QTRY_VERIFY2(focoNaTela(), qPrintable(nomeFocado()));
            }
            for (int i = 0; i < fileiras[f]; ++i) {
                if (i > 0)
                    testes::teclaRemota(janela(), Qt::Key_Right);
                QQuickItem* atual = focado();
                QVERIFY2(atual && !visitados.contains(atual),
                         qPrintable(QStringLiteral("fileira %1, item %2: %3").arg(f).arg(i).arg(nomeFocado())));
                QVERIFY(desenhaFoco(atual));
                QTRY_VERIFY2(focoNaTela(), qPrintable(QStringLiteral("fileira %1, item %2").arg(f).arg(i)));
                visitados.insert(atual);
            }
            // Right on the last item of a row stays.
            QQuickItem* ultimo = focado();
            testes::teclaRemota(janela(), Qt::Key_Right);
            QCOMPARE(focado(), ultimo);
        }
        // Down on the last row does nothing; Up goes back to the top, row by row.
        QQuickItem* ultimo = focado();
        testes::teclaRemota(janela(), Qt::Key_Down);
        QCOMPARE(focado(), ultimo);
        for (qsizetype f = 1; f < fileiras.size(); ++f)
            testes::teclaRemota(janela(), Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("botaoPrincipal"));
        QTRY_COMPARE(rolagemY(), 0.0);
    }

    // A section entered by the row jump comes up to 150 below the top,
    // clamped at both ends; a row scrolled sideways starts over when entered
    // from above; Up on the top block goes to the page's top.
    void rolarPara()
    {
        // Narrow enough that the three episodes do not fit: the row scrolls.
        palcoTv(640, 720);
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_COMPARE(estado->episodes().size(), 3);
        QTRY_VERIFY(contagem("elenco") > 0);
        // Every row in: the page no longer grows under the scroll.
        QTRY_VERIFY(!daLogica("tituloGenero").toString().isEmpty());
        QQuickItem* conteudo = testes::itemPorNome(pagina(), QStringLiteral("conteudo"));
        QQuickItem* elenco = testes::itemPorNome(pagina(), QStringLiteral("elenco"));
        QQuickItem* episodios = testes::itemPorNome(pagina(), QStringLiteral("episodios"));
        const qreal maximo = conteudo->height() - rolagem()->height();
        QTRY_VERIFY(cartoesNaFileira());
        testes::esperarQuadros(janela());
        testes::teclaRemota(janela(), Qt::Key_Down);   // seasons
        testes::teclaRemota(janela(), Qt::Key_Down);   // episodes
        QCOMPARE(focado()->objectName(), QStringLiteral("EpisodioCardTv"));
        const qreal alvoEpisodios = std::clamp(episodios->mapToItem(conteudo, QPointF()).y() - 150, 0.0, maximo);
        QTRY_COMPARE(rolagemY(), alvoEpisodios);
        QQuickItem* primeiro = focado();
        testes::teclaRemota(janela(), Qt::Key_Right);
        testes::teclaRemota(janela(), Qt::Key_Right);
        QQuickItem* fileira = testes::itemPorNome(pagina(), QStringLiteral("fileiraEpisodios"));
        QTRY_VERIFY(fileira->property("contentX").toReal() > -56 + 1);
        testes::teclaRemota(janela(), Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("PessoaTv"));
        QTRY_COMPARE(rolagemY(), std::clamp(elenco->mapToItem(conteudo, QPointF()).y() - 150, 0.0, maximo));
        testes::teclaRemota(janela(), Qt::Key_Up);
        QTRY_COMPARE(focado(), primeiro);
        QCOMPARE(fileira->property("contentX").toReal(), -56.0);
        QTRY_COMPARE(rolagemY(), alvoEpisodios);
        // Up, Up: the top block, then nothing above it: the page at 0, the focus kept.
        testes::teclaRemota(janela(), Qt::Key_Up);
        testes::teclaRemota(janela(), Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("botaoPrincipal"));
        QTRY_COMPARE(rolagemY(), 0.0);
        testes::teclaRemota(janela(), Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("botaoPrincipal"));
        QCOMPARE(rolagemY(), 0.0);
        QCOMPARE(nav().profundidade(), 2);
    }

    // A short select on an episode plays it, a held one opens its menu, and a
    // hold whose card loses the focus opens nothing.
    void cartaoDeEpisodio()
    {
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_COMPARE(estado->episodes().size(), 3);
        QTRY_VERIFY(cartoesNaFileira());
        testes::esperarQuadros(janela());
        testes::teclaRemota(janela(), Qt::Key_Down);
        testes::teclaRemota(janela(), Qt::Key_Down);
        QQuickItem* cartao = focado();
        QCOMPARE(cartao->objectName(), QStringLiteral("EpisodioCardTv"));
        capturar(QStringLiteral("details_series_tv.png"));

        // Held: the card shrinks, its release opens the episode's menu.
        QTest::keyPress(&janela(), Qt::Key_Return);
        QTRY_VERIFY(cartao->property("scale").toReal() < 0.93);
        QTest::keyRelease(&janela(), Qt::Key_Return);
        QTRY_VERIFY(aberto(3));
        // Keys go to the menu, not to the page.
        const qreal y = rolagemY();
        QQuickItem* noMenu = focado();
        testes::teclaRemota(janela(), Qt::Key_Down);
        QVERIFY(focado() != noMenu);
        QVERIFY(nav().topo()->isAncestorOf(focado()));
        QCOMPARE(rolagemY(), y);
        testes::teclaRemota(janela(), Qt::Key_Escape);
        QTRY_COMPARE(nav().profundidade(), 2);
        QTRY_COMPARE(focado(), cartao);

        // Focus moved mid-hold: nothing opens and nothing plays.
        QTest::keyPress(&janela(), Qt::Key_Return);
        testes::teclaRemota(janela(), Qt::Key_Right);
        QQuickItem* segundo = focado();
        QVERIFY(segundo != cartao);
        QTest::keyRelease(&janela(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(nav().profundidade(), 2);

        // A short press plays that episode (after the resume question, when
        // it was left past its first minute).
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().profundidade(), 3);
        if (!estadoDaTela<TvPlayerScreenState>(nav().topo())) {
            QTRY_VERIFY(aberto(3));
            testes::teclaRemota(janela(), Qt::Key_Return);
        }
        QTRY_VERIFY(estadoDaTela<TvPlayerScreenState>(nav().topo()));
        auto* player = estadoDaTela<TvPlayerScreenState>(nav().topo());
        QCOMPARE(player->argumentos().item.id, estado->episodes().at(1).id);
        const int revisao = estado->revisao();
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 2);
        // The page reloads after the player; the focus stays on that card.
        QTRY_VERIFY(estado->revisao() > revisao);
        QTRY_COMPARE(focado(), segundo);

        // A reload by an ended playback elsewhere keeps it too.
        const int outra = estado->revisao();
        const qsizetype leituras = leiturasDeEpisodios();
        // Listening from before the reload: its answer can come back in the
        // same turn as its request reaches the fake.
        QSignalSpy episodios(estado, &DetailsScreenState::episodiosMudaram);
        reproducaoEncerrada().incrementar();
        QTRY_VERIFY(estado->revisao() > outra);
        // The reload's episodes have come back from the server (the case
        // does not end with its read in flight).
        QTRY_VERIFY(leiturasDeEpisodios() > leituras);
        QTRY_VERIFY(!episodios.isEmpty());
        QCOMPARE(estado->episodes().size(), 3);
        QCOMPARE(focado(), segundo);
    }

    // "Mais ações" over the page takes the keys.
    void maisAcoes()
    {
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(prontoTv(estado));
        for (int i = 0; i < 4; ++i)
            testes::teclaRemota(janela(), Qt::Key_Right);
        QCOMPARE(nomeFocado(), QStringLiteral("botao_mais"));
        QCOMPARE(dica(), QStringList{"Mais ações"});
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_VERIFY(aberto(3));
        QQuickItem* noMenu = focado();
        QVERIFY(nav().topo()->isAncestorOf(noMenu));
        testes::teclaRemota(janela(), Qt::Key_Down);
        QVERIFY(nav().topo()->isAncestorOf(focado()));
        QVERIFY(focado() != noMenu);
        QCOMPARE(rolagemY(), 0.0);
        capturar(QStringLiteral("details_more_actions_tv.png"));
        testes::teclaRemota(janela(), Qt::Key_Escape);
        QTRY_COMPARE(nav().profundidade(), 2);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("botao_mais"));
    }

    // The cast row: the focused photo ringed, a person opened by OK on the
    // TV look of the titles page (no bar, 9 columns at 1,174 wide).
    void pessoa()
    {
        // The person page's body is the window less its TV margins: 1174 wide.
        palcoTv(1174 + 112, 900);
        DetailsScreenState* estado = abrir(QStringLiteral("Céu de Vidro"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_VERIFY(contagem("elenco") > 0);
        QTRY_VERIFY(!estado->seasons().isEmpty());
        while (focado()->objectName() != u"PessoaTv") {
            const QQuickItem* antes = focado();
            testes::teclaRemota(janela(), Qt::Key_Down);
            QVERIFY(focado() != antes);
        }
        QTRY_VERIFY(focoNaTela());
        capturar(QStringLiteral("details_cast_tv.png"));
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("TitulosDaPessoaTv"));
        auto* pessoa = estadoDaTela<TitulosDaPessoaState>(nav().topo());
        QTRY_VERIFY(pessoa->carregado());
        QVERIFY(!visivel(QStringLiteral("voltar")));
        QQuickItem* grade = achar(QStringLiteral("grade"));
        QTRY_VERIFY(grade && grade->isVisible());
        QCOMPARE(grade->property("colunas").toInt(), 9);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("PosterCard"));
        QCOMPARE(nav().profundidade(), 3);
        capturar(QStringLiteral("details_person_tv.png"));
        testes::teclaRemota(janela(), Qt::Key_Escape);
        QTRY_COMPARE(nav().profundidade(), 2);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("PessoaTv"));
    }

    // A failing query shows the empty message and a focused "Voltar".
    void pessoaSemTitulos()
    {
        m_falharPessoa = true;
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_VERIFY(contagem("elenco") > 0);
        QTRY_COMPARE(estado->episodes().size(), 3);
        while (focado()->objectName() != u"PessoaTv")
            testes::teclaRemota(janela(), Qt::Key_Down);
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("TitulosDaPessoaTv"));
        QTRY_VERIFY(visivel(QStringLiteral("vazio")));
        QTRY_COMPARE(nomeFocado(), QStringLiteral("botaoVoltar"));
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().profundidade(), 2);
    }

    // A logo that fails leaves the title in text.
    void logoQueFalha()
    {
        m_falharLogo = true;
        m_imagensDoCaso = true;
        m_memoria.esvaziar();
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_VERIFY(visivel(QStringLiteral("tituloTexto")));
        QVERIFY(!visivel(QStringLiteral("tituloLogo")));
        capturar(QStringLiteral("details_logo_failing_tv.png"));
        m_imagensDoCaso = false;
    }

    // Left on a row's first item opens the side menu; while it is open Up and
    // Down stay in it, Back closes it and gives the focus back, and the next
    // Back leaves the page.
    void menuLateral()
    {
        palcoTv();
        definirAcoes();
        DetailsScreenState* estado = abrir(QStringLiteral("A Travessia"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_VERIFY(contagem("elenco") > 0);
        while (focado()->objectName() != u"PessoaTv")
            testes::teclaRemota(janela(), Qt::Key_Down);
        QQuickItem* pessoa = focado();
        QQuickItem* conteudo = testes::itemPorNome(pagina(), QStringLiteral("conteudo"));
        const qreal y = std::clamp(testes::itemPorNome(pagina(), QStringLiteral("elenco"))->mapToItem(conteudo, QPointF()).y() - 150, 0.0,
                                   conteudo->height() - rolagem()->height());
        QTRY_COMPARE(rolagemY(), y);
        testes::teclaRemota(janela(), Qt::Key_Left);
        QVERIFY(comMenu()->aberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        testes::esperarQuadros(janela());
        testes::teclaRemota(janela(), Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("menuMinhaLista"));
        testes::teclaRemota(janela(), Qt::Key_Up);
        testes::teclaRemota(janela(), Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuBuscar"));
        QCOMPARE(rolagemY(), y);
        capturar(QStringLiteral("details_side_menu_tv.png"));
        testes::teclaRemota(janela(), Qt::Key_Escape);
        QVERIFY(!comMenu()->aberto());
        QCOMPARE(nav().profundidade(), 2);
        QTRY_COMPARE(focado(), pessoa);
        testes::teclaRemota(janela(), Qt::Key_Escape);
        QTRY_COMPARE(nav().profundidade(), 1);
    }

    // "Buscar" in the menu of a page deep above the home closes every page
    // above it and opens the search there.
    void buscarDeLonge()
    {
        palcoTv();
        definirAcoes();
        DetailsScreenState* estado = abrir(QStringLiteral("Céu de Vidro"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_VERIFY(contagem("elenco") > 0);
        QTRY_VERIFY(!estado->seasons().isEmpty());
        while (focado()->objectName() != u"PessoaTv")
            testes::teclaRemota(janela(), Qt::Key_Down);
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(nav().topo()->objectName(), QStringLiteral("TitulosDaPessoaTv"));
        QTRY_COMPARE(nomeFocado(), QStringLiteral("PosterCard"));
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(pilha(), (QStringList{"home", "DetailsScreen", "TitulosDaPessoaTv", "DetailsScreen"}));
        m_estado = estadoDaTela<DetailsScreenState>(nav().topo());
        QTRY_VERIFY(prontoTv(m_estado));
        // The main button stands at the screen's left edge: Left opens the menu.
        testes::teclaRemota(janela(), Qt::Key_Left);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        testes::esperarQuadros(janela());
        testes::teclaRemota(janela(), Qt::Key_Up);
        QCOMPARE(nomeFocado(), QStringLiteral("menuBuscar"));
        testes::teclaRemota(janela(), Qt::Key_Return);
        QTRY_COMPARE(pilha(), (QStringList{"home", "busca"}));
    }

    // Closed in the middle of a hold and with its requests unanswered: the
    // page goes quietly (the sanitizers watch the rest).
    void fechadaNoMeio()
    {
        palcoTv();
        DetailsScreenState* estado = abrir(QStringLiteral("Terra Alta"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_COMPARE(estado->episodes().size(), 3);
        QTRY_VERIFY(cartoesNaFileira());
        testes::esperarQuadros(janela());
        testes::teclaRemota(janela(), Qt::Key_Down);
        testes::teclaRemota(janela(), Qt::Key_Down);
        QCOMPARE(nomeFocado(), QStringLiteral("EpisodioCardTv"));
        QTest::keyPress(&janela(), Qt::Key_Return);
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 1);
        QTest::keyRelease(&janela(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(nav().profundidade(), 1);

        m_pendurar = true;
        estado = abrir(QStringLiteral("Céu de Vidro"));
        QTRY_VERIFY(prontoTv(estado));
        QTRY_VERIFY(!m_jf.servidor().pedidosPara(QStringLiteral("/Shows/NextUp")).isEmpty());
        QVERIFY(qobject_cast<Pagina*>(nav().topo())->navegacao()->fechar());
        QTRY_COMPARE(nav().profundidade(), 1);
    }
};

TELVIO_TESTE(QGuiApplication, TstDetalhesTv)
#include "tst_detalhestv.moc"
