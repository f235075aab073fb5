#include "support/ProgramaDeTestes.h"
#include "support/BancadaHome.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/RelogioManual.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"
#include "support/Continua.h"
#include "core/Globais.h"
#include "features/home/tv/RealceTv.h"
#include "features/home/tv/TvHome.h"
#include "features/tv/SairDoAplicativo.h"
#include "features/tv/TvMenuGlobal.h"
#include "platform/tvhost/SemPonteiroTv.h"

#include <QJsonObject>
#include <QQmlProperty>
#include <QScopeGuard>
#include <QTimer>
#include <QQuickItem>
#include <QTest>
#include <functional>

using namespace telvio;

namespace {

JfItem itemDeTeste(const QString& id, const QString& tipo = QStringLiteral("Movie"))
{
    JfItem i;
    i.id = id;
    i.name = QStringLiteral("Nome ") + id;
    i.type = tipo;
    return i;
}

} // namespace

// The home on the TV against the fake media server, by the remote's keys:
// where the focus goes, the highlight and backdrop of the focused card, the
// neighbours' backdrops loaded ahead, the rows' ends, the menu and Back.
class TstTvHomeTela : public QObject, testes::BancadaHome {
    Q_OBJECT
    int m_saidas = 0;

    QQuickItem* achar(const QString& nome) const { return testes::itemPorNome(m_palco->janela->contentItem(), nome); }
    TvHomeState* estado() const
    {
        QQuickItem* tv = achar(QStringLiteral("TvHome"));
        return tv ? qobject_cast<TvHomeState*>(tv->property("estado").value<QObject*>()) : nullptr;
    }
    // The home's side menu is open.
    bool menuAberto() const
    {
        QQuickItem* menu = achar(QStringLiteral("TvComMenu"));
        return menu && menu->property("aberto").toBool();
    }
    void tecla(int k, bool repeticao = false) { testes::teclaRemota(*m_palco->janela, k, repeticao); }
    // The row the focused card lies in, by its object name; empty outside rows.
    QString fileiraFocada() const
    {
        for (QQuickItem* i = focado(); i; i = i->parentItem()) {
            if (i->objectName().startsWith(QLatin1String("fileira_")))
                return i->objectName();
        }
        return {};
    }
    QString itemFocado() const
    {
        return focado() && focado()->objectName() == QLatin1String("PosterCard")
                   ? focado()->property("item").value<JfItem>().id
                   : QString();
    }
    QString nomeDestaque() { return estado()->destaque().value(QStringLiteral("nome")).toString(); }
    // The TV home with its first card focused and the window taking keys.
    // Under a manual clock, time goes on while it comes up.
    HomeScreenState* abrirHomeTv(testes::RelogioManual* relogio = nullptr)
    {
        QTimer passo;
        if (relogio) {
            QObject::connect(&passo, &QTimer::timeout, [relogio] { relogio->avancar(std::chrono::milliseconds(40)); });
            passo.start(10);
        }
        HomeScreenState* home = abrirHomeTvNoCartao();
        if (!home)
            return nullptr;
        testes::esperarQuadros(*m_palco->janela);
        return home;
    }
    // The first shown row with at least `n` cards.
    LinhaFileira fileiraCom(HomeScreenState* home, int n, bool verTodos = false)
    {
        const QList<LinhaFileira> fileiras = home->fileiras()->linhas();
        for (const LinhaFileira& f : fileiras) {
            if (f.itens && f.itens->rowCount() >= n && (!verTodos || f.temVerTodos))
                return f;
        }
        return {};
    }

    static bool temFundo(const JfItem& i) { return !i.isEpisode() && i.backdropTag.has_value(); }
    // The first shown row whose cards, as shown, pass `serve`.
    static LinhaFileira fileiraOnde(HomeScreenState* home, const std::function<bool(const QList<JfItem>&)>& serve)
    {
        const QList<LinhaFileira> todas = home->fileiras()->linhas();
        for (const LinhaFileira& f : todas) {
            if (f.itens && serve(f.itens->linhas()))
                return f;
        }
        return {};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(iniciar());
        // Every case is the TV's, and a TV has no pointer to hover a row.
        esconderPonteiroTv();
    }
    void init()
    {
        comecar();
        m_saidas = 0;
        substituirSaidaDoAplicativo([this] { ++m_saidas; });
    }
    void cleanup()
    {
        terminar();
        substituirSaidaDoAplicativo({});
    }

    void alvoFoco_data()
    {
        QTest::addColumn<QString>("fileira");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("semFileiras");
        QTest::addColumn<QString>("alvo");
        QTest::newRow("o de antes") << "b" << "b2" << false << "b/b2";
        QTest::newRow("item que saiu") << "b" << "b9" << false << "a/a1";
        QTest::newRow("fileira que saiu") << "z" << "b2" << false << "a/a1";
        QTest::newRow("nada focado ainda") << "" << "" << false << "a/a1";
        QTest::newRow("sem fileiras") << "b" << "b2" << true << "";
    }
    void alvoFoco()
    {
        QFETCH(QString, fileira);
        QFETCH(QString, item);
        QFETCH(bool, semFileiras);
        QFETCH(QString, alvo);
        ModeloItens a, b;
        a.definir({itemDeTeste("a1"), itemDeTeste("a2")});
        b.definir({itemDeTeste("b1"), itemDeTeste("b2")});
        QList<LinhaFileira> fileiras;
        if (!semFileiras)
            fileiras = {LinhaFileira{"a", "A", {}, false, false, &a}, LinhaFileira{"b", "B", {}, false, false, &b}};
        const auto achado = TvHomeState::alvoFoco(fileiras, fileira, item);
        QCOMPARE(achado ? achado->first + u'/' + achado->second : QString(), alvo);
    }

    void realce_data()
    {
        QTest::addColumn<JfItem>("item");
        QTest::addColumn<std::optional<JfItem>>("detalhes");
        QTest::addColumn<QVariantMap>("esperado");
        JfItem ep = itemDeTeste("e1", QStringLiteral("Episode"));
        ep.seriesName = QStringLiteral("A Série");
        ep.seriesId = QStringLiteral("s1");
        ep.indexNumber = 3;
        ep.runTimeTicks = 42LL * 60 * 10000000;
        ep.overview = QStringLiteral("O episódio.");
        JfItem serie = itemDeTeste("s1", QStringLiteral("Series"));
        serie.productionYear = 2019;
        serie.genres = {"Drama", "Suspense", "Crime", "Ação"};
        serie.officialRating = QStringLiteral("BR-16");
        serie.runTimeTicks = 50LL * 60 * 10000000;
        serie.overview = QStringLiteral("A série.");
        QTest::newRow("episódio sem detalhes")
            << ep << std::optional<JfItem>()
            << QVariantMap{{"nome", "A Série"}, {"episodio", "T1E3"}, {"ano", ""}, {"duracao", "42 min"},
                           {"classificacao", ""}, {"sinopse", "O episódio."}};
        QTest::newRow("episódio com a série")
            << ep << std::optional<JfItem>(serie)
            << QVariantMap{{"nome", "A Série"}, {"episodio", "T1E3"}, {"ano", "2019"}, {"duracao", "42 min"},
                           {"generos", "Drama, Suspense, Crime"}, {"classificacao", "16"}, {"sinopse", "O episódio."}};
        JfItem curto = itemDeTeste("f1");
        curto.runTimeTicks = 40LL * 10000000;
        curto.productionYear = 2021;
        QTest::newRow("40 s não aparecem") << curto << std::optional<JfItem>()
                                           << QVariantMap{{"nome", "Nome f1"}, {"ano", "2021"}, {"duracao", ""}};
        JfItem longo = itemDeTeste("f2");
        longo.runTimeTicks = 118LL * 60 * 10000000;
        longo.mediaSourceCount = 2;
        QTest::newRow("4K e horas") << longo << std::optional<JfItem>()
                                    << QVariantMap{{"duracao", "1 h 58 min"}, {"tem4k", true}};
    }
    // What the highlight says of a card, with and without its details.
    void realce()
    {
        QFETCH(JfItem, item);
        QFETCH(std::optional<JfItem>, detalhes);
        QFETCH(QVariantMap, esperado);
        const JellyfinClient cliente(MediaSession{"http://servidor", "u", "t"});
        const QVariantMap dados = realceTv(item, detalhes, cliente);
        for (auto i = esperado.cbegin(); i != esperado.cend(); ++i)
            QCOMPARE(dados.value(i.key()), i.value());
        // An episode's backdrop is its series' once known, never its own.
        if (item.isEpisode()) {
            item.backdropTag = QStringLiteral("proprio");
            QCOMPARE(fundoTv(item, std::nullopt, cliente), QString());
        }
    }

    // The highlight's line of facts stays in its 450 column, with long
    // genres, a rating and the 4K badge: the genres give way to both.
    void linhaDoRealceNaColuna_data()
    {
        QTest::addColumn<bool>("classificacao");
        QTest::addColumn<bool>("tem4k");
        QTest::newRow("4K e classificação") << true << true;
        QTest::newRow("só 4K") << false << true;
        QTest::newRow("só classificação") << true << false;
    }
    void linhaDoRealceNaColuna()
    {
        QFETCH(bool, classificacao);
        QFETCH(bool, tem4k);
        testes::CenaQml cena(QSize(600, 300));
        QVERIFY(cena.carregar(R"(
import QtQuick
import Telvio.Home
Item { RealceTv { x: 20; y: 20; width: 450 } }
)"));
        QQuickItem* realce = cena.achar(QStringLiteral("realceTv"));
        QVERIFY(realce);
        QCOMPARE(realce->width(), 450.0);
        QVariantMap dados{{"nome", "Um título"}, {"episodio", "T12E104"}, {"ano", "2024"}, {"duracao", "1 h 58 min"},
                          {"generos", "Ficção científica, Suspense psicológico, Documentário musical"},
                          {"sinopse", "Uma sinopse."}};
        if (classificacao)
            dados.insert("classificacao", "16");
        dados.insert("tem4k", tem4k);
        realce->setProperty("dados", dados);
        testes::esperarQuadros(cena.janela());
        QQuickItem* linha = cena.achar(QStringLiteral("linhaRealce"));
        QVERIFY(linha);
        QTRY_VERIFY(linha->childrenRect().width() > 0);
        for (QQuickItem* peca : linha->childItems()) {
            if (!peca->isVisible())
                continue;
            const QRectF r = peca->mapRectToItem(realce, QRectF(0, 0, peca->width(), peca->height()));
            QVERIFY2(r.right() <= realce->width() + 0.5, qPrintable(peca->objectName() + QString::number(r.right())));
        }
        QVERIFY(cena.achar(QStringLiteral("selo4kRealce"))->isVisible() == tem4k);
        if (classificacao && tem4k)
            QVERIFY(testes::salvarCaptura(cena.janela(), QStringLiteral("home_realce_linha_tv.png")));
    }

    // The first card of the first row has the focus, and the highlight
    // shows its title at once; the rail's avatar is the profile's.
    void primeiraExibicao()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        const LinhaFileira primeira = home->fileiras()->linhas().first();
        QCOMPARE(fileiraFocada(), QStringLiteral("fileira_") + primeira.id);
        QCOMPARE(itemFocado(), primeira.itens->linhas().first().id);
        QVERIFY(estado()->itemDestaque());
        QCOMPARE(estado()->itemDestaque()->id, itemFocado());
        QTRY_VERIFY(!nomeDestaque().isEmpty());
        QTRY_VERIFY(TvMenuGlobal::perfil());
        QCOMPARE(TvMenuGlobal::acoes(), home->acoesMenuTv());
        QTRY_VERIFY(!estado()->urlFundo().isEmpty());
        QVERIFY(testes::salvarCaptura(*m_palco->janela, QStringLiteral("home_tv.png")));

        // An episode: its series' name and year once the series is fetched.
        QTRY_VERIFY(home->fileiras()->count() >= 5);
        const QList<LinhaFileira> fileiras = home->fileiras()->linhas();
        for (const LinhaFileira& f : fileiras) {
            const JfItem primeiro = f.itens->linhas().first();
            if (!primeiro.isEpisode() || !primeiro.seriesId)
                continue;
            QQuickItem* linha = achar(QStringLiteral("fileira_") + f.id);
            QTRY_VERIFY(linha && testes::itemPorNome(linha, QStringLiteral("PosterCard")));
            testes::itemPorNome(linha, QStringLiteral("PosterCard"))->forceActiveFocus();
            QTRY_COMPARE(estado()->itemDestaque()->id, primeiro.id);
            QTRY_VERIFY(!estado()->destaque().value(QStringLiteral("ano")).toString().isEmpty());
            QCOMPARE(nomeDestaque(), primeiro.seriesName.value_or(QString()));
            QTRY_VERIFY(!estado()->urlFundo().isEmpty());
            QVERIFY(testes::salvarCaptura(*m_palco->janela, QStringLiteral("home_episodio_tv.png")));
            return;
        }
        QFAIL("no row starts with an episode");
    }

    // Moving over three cards within 250 ms changes the highlight once, to
    // the last; 600 ms of rest load its neighbours' backdrops into the
    // memory cache, once each, where the backdrop finds them.
    void destaqueEVizinhos()
    {
        testes::RelogioManual relogio;
        HomeScreenState* home = abrirHomeTv(&relogio);
        QVERIFY(home);
        // A row of four films whose third has no backdrop.
        QTRY_VERIFY(home->fileiras()->count() >= 5);
        const LinhaFileira fileira = fileiraOnde(home, [](const QList<JfItem>& l) {
            return l.size() >= 4 && temFundo(l[0]) && temFundo(l[1]) && !temFundo(l[2]) && temFundo(l[3]);
        });
        QVERIFY(fileira.itens);
        const QList<JfItem> itens = fileira.itens->linhas();
        const auto fundo = [&](int p) { return enderecoFundoTv(itens[p], *home->client()); };
        // The row's view comes a frame after its model.
        QQuickItem* linha = nullptr;
        QTRY_VERIFY((linha = achar(QStringLiteral("fileira_") + fileira.id))
                    && testes::itemPorNome(linha, QStringLiteral("PosterCard")));
        testes::itemPorNome(linha, QStringLiteral("PosterCard"))->forceActiveFocus();
        relogio.avancar(std::chrono::milliseconds(700));
        QCOMPARE(itemFocado(), itens[0].id);
        QCOMPARE(estado()->itemDestaque()->id, itens[0].id);
        QCOMPARE(estado()->fundosAdiantados(), QSet<QString>{fundo(1)});

        // The titles the highlight showed, and the item reads the server got.
        QStringList mostrados;
        connect(estado(), &TvHomeState::destaqueMudou, this, [&] {
            const QString id = estado()->itemDestaque()->id;
            if (mostrados.isEmpty() || mostrados.last() != id)
                mostrados << id;
        });
        const auto leiturasDe = [&](const QString& id) {
            const QString fim = QStringLiteral("/Items/") + id;
            qsizetype n = std::count_if(m_jf.servidor().pedidos().cbegin(), m_jf.servidor().pedidos().cend(),
                                        [&](const fakes::PedidoRecebido& p) { return p.caminho.endsWith(fim); });
            for (const QList<fakes::PedidoRecebido>& lote : m_jf.lotes())
                n += std::count_if(lote.cbegin(), lote.cend(),
                                   [&](const fakes::PedidoRecebido& p) { return p.caminho.endsWith(fim); });
            return n;
        };
        for (int i = 0; i < 3; ++i) {
            tecla(Qt::Key_Right);
            relogio.avancar(std::chrono::milliseconds(50));
        }
        QCOMPARE(itemFocado(), itens[3].id);
        QCOMPARE(estado()->itemDestaque()->id, itens[0].id);
        // 250 ms after the last move.
        relogio.avancar(std::chrono::milliseconds(199));
        QCOMPARE(estado()->itemDestaque()->id, itens[0].id);
        relogio.avancar(std::chrono::milliseconds(1));
        QCOMPARE(estado()->itemDestaque()->id, itens[3].id);
        // One highlight and one read for the three moves: the cards passed
        // over are neither shown nor asked for.
        QTRY_COMPARE(leiturasDe(itens[3].id), 1);
        QCOMPARE(leiturasDe(itens[1].id), 0);
        QCOMPARE(leiturasDe(itens[2].id), 0);
        QCOMPARE(mostrados, QStringList{itens[3].id});

        // Resting on the third: the fourth, then the second, both loaded
        // into the memory cache where the backdrop will ask for them.
        tecla(Qt::Key_Left);
        relogio.avancar(std::chrono::milliseconds(599));
        QCOMPARE(estado()->fundosAdiantados(), QSet<QString>{fundo(1)});
        relogio.avancar(std::chrono::milliseconds(1));
        QCOMPARE(estado()->fundosAdiantados(), (QSet<QString>{fundo(1), fundo(3)}));
        const QSize tamanho(estado()->larguraFundo(), 0);
        for (int p : {1, 3})
            QTRY_VERIFY(m_memoria.obter(ProvedorImagensRede::chaveMemoria(fundo(p), tamanho)));
        // On the second: the third has no backdrop, the first has one.
        tecla(Qt::Key_Left);
        relogio.avancar(std::chrono::milliseconds(600));
        QCOMPARE(estado()->fundosAdiantados(), (QSet<QString>{fundo(0), fundo(1), fundo(3)}));
        QTRY_VERIFY(m_memoria.obter(ProvedorImagensRede::chaveMemoria(fundo(0), tamanho)));
    }

    // A row whose list repeats a title shows it once: the neighbours loaded
    // ahead are those of the cards shown, not of the list as it came.
    void vizinhosComRepetido()
    {
        testes::RelogioManual relogio;
        HomeScreenState* home = abrirHomeTv(&relogio);
        QVERIFY(home);
        QTRY_VERIFY(home->fileiras()->count() >= 5);
        const LinhaFileira fileira = fileiraOnde(
            home, [](const QList<JfItem>& l) { return l.size() >= 2 && temFundo(l[0]) && temFundo(l[1]); });
        QVERIFY(fileira.itens);
        const QList<JfItem> l = fileira.itens->linhas();
        // As it came: l0, l0, l1; shown: l0, l1.
        fileira.itens->definir({l[0], l[0], l[1]});
        QCOMPARE(fileira.itens->rowCount(), 2);
        QQuickItem* linha = nullptr;
        QTRY_VERIFY((linha = achar(QStringLiteral("fileira_") + fileira.id))
                    && testes::itemPorNome(linha, QStringLiteral("PosterCard")));
        testes::itemPorNome(linha, QStringLiteral("PosterCard"))->forceActiveFocus();
        relogio.avancar(std::chrono::milliseconds(700));
        QCOMPARE(itemFocado(), l[0].id);
        // The card after the focused one is l1, never the focused card again.
        QCOMPARE(estado()->fundosAdiantados(), QSet<QString>{enderecoFundoTv(l[1], *home->client())});
    }

    // Left repeats do nothing, Left on a second card moves to the first,
    // Left on the first opens the menu; Right at a row's end goes nowhere,
    // and Left on "Ver todos" goes back to the card before it.
    void pontasDasFileiras()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        const QString primeiro = itemFocado();
        tecla(Qt::Key_Left, true);
        QVERIFY(!menuAberto());
        QCOMPARE(itemFocado(), primeiro);
        tecla(Qt::Key_Right);
        QTRY_VERIFY(itemFocado() != primeiro);
        tecla(Qt::Key_Left);
        QCOMPARE(itemFocado(), primeiro);
        QVERIFY(!menuAberto());
        tecla(Qt::Key_Left);
        QVERIFY(menuAberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        tecla(Qt::Key_Return);
        QVERIFY(!menuAberto());
        QCOMPARE(itemFocado(), primeiro);

        // A row without "Ver todos": its last card keeps Right.
        QTRY_VERIFY(home->fileiras()->count() >= 5);
        const QList<LinhaFileira> fileiras = home->fileiras()->linhas();
        for (const LinhaFileira& f : fileiras) {
            QQuickItem* linha = achar(QStringLiteral("fileira_") + f.id);
            if (!linha)
                continue;
            QQuickItem* faixa = testes::itemPorNome(linha, QStringLiteral("faixa"));
            QMetaObject::invokeMethod(faixa, "positionViewAtEnd");
            testes::esperarQuadros(*m_palco->janela);
            const QString idUltimo = f.itens->linhas().last().id;
            const QList<QQuickItem*> cartoes = testes::itensQue(faixa, [&](QQuickItem* i) {
                return i->objectName() == QLatin1String("PosterCard") && i->property("item").value<JfItem>().id == idUltimo;
            });
            QQuickItem* ultimo = cartoes.isEmpty() ? nullptr : cartoes.last();
            QVERIFY(ultimo);
            ultimo->forceActiveFocus();
            tecla(Qt::Key_Right);
            if (!f.temVerTodos) {
                QCOMPARE(focado(), ultimo);
                continue;
            }
            QCOMPARE(nomeFocado(), QStringLiteral("cartaoVerTodos"));
            tecla(Qt::Key_Right);
            QCOMPARE(nomeFocado(), QStringLiteral("cartaoVerTodos"));
            tecla(Qt::Key_Left);
            QCOMPARE(focado(), ultimo);
            QVERIFY(!menuAberto());
        }
    }

    // A reload that moves the focused card within its row: Left reads where
    // the card stands now, not where it was when it took the focus.
    void esquerdaDepoisDeMudarOLugar_data()
    {
        QTest::addColumn<int>("de");
        QTest::addColumn<int>("para");
        QTest::addColumn<bool>("abreMenu");
        QTest::newRow("segundo que passa a primeiro") << 1 << 0 << true;
        QTest::newRow("primeiro que passa a segundo") << 0 << 1 << false;
    }
    void esquerdaDepoisDeMudarOLugar()
    {
        QFETCH(int, de);
        QFETCH(int, para);
        QFETCH(bool, abreMenu);
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        QTRY_VERIFY(!home->atualizando());
        // The continue-watching row, the most recently watched first.
        const LinhaFileira fileira = home->fileiras()->linhas().first();
        QCOMPARE(fileira.id, QStringLiteral("continuar"));
        QVERIFY(fileira.itens && fileira.itens->rowCount() >= 2);
        const QList<JfItem> antes = fileira.itens->linhas();
        for (int i = 0; i < de; ++i)
            tecla(Qt::Key_Right);
        const QString id = antes[de].id;
        QTRY_COMPARE(itemFocado(), id);
        QPointer<QQuickItem> cartao = focado();
        // Another title watched elsewhere meanwhile: the reload reorders the row.
        const QString outro = antes[para].id == id ? antes[de == 0 ? 1 : 0].id : antes[para].id;
        const QString mover = para < de ? id : outro;
        const QJsonObject original = m_jf.item(mover).value(QStringLiteral("UserData")).toObject();
        // The fake server outlives the case: the next ones find the row as it was.
        const auto restaurar = qScopeGuard([&] { m_jf.mesclarNoItem(mover, {{QStringLiteral("UserData"), original}}); });
        QJsonObject dados = original;
        dados.insert(QStringLiteral("LastPlayedDate"), QStringLiteral("2100-01-01T00:00:00.0000000Z"));
        m_jf.mesclarNoItem(mover, {{QStringLiteral("UserData"), dados}});
        home->atualizar();
        QTRY_COMPARE(fileira.itens->indiceDe(id), para);
        QTRY_VERIFY(!home->atualizando());
        testes::esperarQuadros(*m_palco->janela);
        // The same card, kept by the keyed model, at its new place.
        QCOMPARE(focado(), cartao.data());
        tecla(Qt::Key_Left);
        QCOMPARE(menuAberto(), abreMenu);
        if (abreMenu) {
            QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        } else {
            QTRY_COMPARE(itemFocado(), fileira.itens->linhas().first().id);
            QVERIFY(focado()->isVisible() && focado()->isEnabled());
        }
    }

    // Back opens the menu; with the submenu open it closes only that; with
    // the menu open it asks whether to leave. "Ficar" and Back keep the menu
    // with its focus; "Sair" leaves, once.
    void voltar()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        QCOMPARE(estado()->navegacao()->naPilha(), true);
        tecla(Qt::Key_Escape);
        QVERIFY(menuAberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        testes::esperarQuadros(*m_palco->janela);
        tecla(Qt::Key_Up);
        tecla(Qt::Key_Up);
        tecla(Qt::Key_Right);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("submenuTrocarPerfil"));
        tecla(Qt::Key_Back);
        QCOMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        QCOMPARE(m_palco->navegador->profundidade(), 1);

        tecla(Qt::Key_Back);
        QTRY_VERIFY(achar(QStringLiteral("dialogoSair")));
        QTRY_COMPARE(nomeFocado(), QStringLiteral("ficar"));
        QVERIFY(testes::salvarCaptura(*m_palco->janela, QStringLiteral("home_sair_tv.png")));
        tecla(Qt::Key_Return);
        QTRY_COMPARE(m_palco->navegador->profundidade(), 1);
        QVERIFY(menuAberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuPerfil"));

        tecla(Qt::Key_Escape);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("ficar"));
        tecla(Qt::Key_Escape);
        QTRY_COMPARE(m_palco->navegador->profundidade(), 1);
        QVERIFY(menuAberto());
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuPerfil"));
        QCOMPARE(m_saidas, 0);

        tecla(Qt::Key_Escape);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("ficar"));
        tecla(Qt::Key_Right);
        QCOMPARE(nomeFocado(), QStringLiteral("sair"));
        tecla(Qt::Key_Return);
        QTRY_COMPARE(m_saidas, 1);
        QTRY_COMPARE(m_palco->navegador->profundidade(), 1);
        TELVIO_CONTINUA_IGUAL(m_saidas, 1);
    }

    // A reload keeps the focus on its card; a row the list builds anew
    // while the menu is open leaves the focus in the menu.
    void focoSobreviveAsReconstrucoes()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        tecla(Qt::Key_Right);
        QTRY_VERIFY(!itemFocado().isEmpty());
        QPointer<QQuickItem> cartao = focado();
        const int antes = home->reconstrucoes();
        home->atualizar();
        QTRY_VERIFY(home->reconstrucoes() > antes + 1);
        QTRY_VERIFY(!home->atualizando());
        QVERIFY(cartao);
        QCOMPARE(focado(), cartao.data());

        tecla(Qt::Key_Escape);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        QObject* lista = achar(QStringLiteral("listaFileiras"));
        const QVariant modelo = lista->property("model");
        lista->setProperty("model", QVariant());
        lista->setProperty("model", modelo);
        QTRY_VERIFY(achar(QStringLiteral("PosterCard")));
        testes::esperarQuadros(*m_palco->janela);
        QCOMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        // Closed, the menu gives the focus to the card it remembers.
        tecla(Qt::Key_Return);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("PosterCard"));
    }

    // Down to the last row and Up back to the first, one row per press: the
    // focus goes through every row both ways, its card on screen, and the
    // rows above the focused one keep their titles inside the rows area.
    void descerESubirTodasAsFileiras()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        // Every row of the fake server's home, collections too.
        QTRY_VERIFY(home->fileiras()->count() >= 7);
        QStringList esperadas;
        for (const LinhaFileira& f : home->fileiras()->linhas()) {
            if (f.itens && f.itens->rowCount() > 0)
                esperadas << QStringLiteral("fileira_") + f.id;
        }
        QCOMPARE(fileiraFocada(), esperadas.first());
        QQuickItem* area = achar(QStringLiteral("areaFileiras"));
        const QRectF caixa = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
        const auto conferir = [&](const QString& fileira) {
            QTRY_COMPARE(fileiraFocada(), fileira);
            QQuickItem* f = focado();
            QVERIFY(f && f->isVisible() && f->isEnabled());
            // Where the row's scroll comes to rest.
            QTRY_VERIFY(caixa.contains(f->mapRectToScene(QRectF(0, 0, f->width(), f->height()))));
            testes::esperarQuadros(*m_palco->janela);
        };
        for (int i = 1; i < esperadas.size(); ++i) {
            tecla(Qt::Key_Down);
            conferir(esperadas[i]);
        }
        // The end: Down stays.
        tecla(Qt::Key_Down);
        conferir(esperadas.last());
        // Once the scroll rests, the area's top edge cuts through no row:
        // each row it shows starts with its title.
        const auto cortada = [&] {
            for (const QString& nome : esperadas) {
                QQuickItem* linha = achar(nome);
                if (!linha || !linha->isVisible())
                    continue;
                const QRectF r = linha->mapRectToScene(QRectF(0, 0, linha->width(), linha->height()));
                if (r.bottom() > caixa.top() + 0.5 && r.top() < caixa.top() - 0.5)
                    return nome;
            }
            return QString();
        };
        QTRY_COMPARE(cortada(), QString());
        QVERIFY(testes::salvarCaptura(*m_palco->janela, QStringLiteral("home_ultima_fileira_tv.png")));
        for (int i = esperadas.size() - 2; i >= 0; --i) {
            tecla(Qt::Key_Up);
            conferir(esperadas[i]);
        }
        QCOMPARE(fileiraFocada(), esperadas.first());
    }

    // Signed out with the menu's record set and the highlight's reads under
    // way: the record goes with the home, and nothing reads what is gone.
    void sairComLeiturasPendentes()
    {
        HomeScreenState* home = abrirHomeTv();
        QVERIFY(home);
        tecla(Qt::Key_Right);
        tecla(Qt::Key_Down);
        QVERIFY(TvMenuGlobal::acoes());
        home->sair();
        QTRY_VERIFY(!TvMenuGlobal::acoes());
        QTRY_VERIFY(topo() && topo()->objectName() != QLatin1String("HomeScreen"));
        QTest::qWait(100);
    }
};

TELVIO_TESTE(QGuiApplication, TstTvHomeTela)
#include "tst_tvhometela.moc"
