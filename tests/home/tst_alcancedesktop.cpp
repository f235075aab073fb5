// Every desktop screen walked by Tab alone, as a keyboard user meets it: each
// control of the screen is reached in reading order, comes into the window
// and draws its focus.
#include "support/ProgramaDeTestes.h"
#include "support/BancadaHome.h"
#include "support/Capturas.h"
#include "support/PercursoTab.h"
#include "support/ItemPorNome.h"
#include "features/catalog/DetailsScreen.h"
#include "features/home/Destaque.h"

#include <QTest>

using namespace telvio;

class TstAlcanceDesktop : public QObject, testes::BancadaHome {
    Q_OBJECT

    QQuickWindow& janela() { return *m_palco->janela; }
    QQuickItem* achar(const QString& nome) const { return testes::itemPorNome(topo(), nome); }
    // A page above the home, fully come in.
    bool abertaSobreAHome() const
    {
        const QVariant progresso = topo()->property("progresso");
        return m_palco->navegador->profundidade() == m_profundidadeHome + 1
            && (!progresso.isValid() || progresso.toReal() == 1.0);
    }
    int m_profundidadeHome = 0;
    // The home loaded: its carousel and its rows with their cards.
    HomeScreenState* homePronta()
    {
        HomeScreenState* home = abrirHome(false);
        if (!home)
            return nullptr;
        janela().requestActivate();
        if (!QTest::qWaitForWindowActive(&janela())
            || !QTest::qWaitFor([&] { return home->destaques().size() >= 3 && home->fileiras()->count() >= 5; })
            || !QTest::qWaitFor([&] { return achar(QStringLiteral("PosterCard")) && achar(QStringLiteral("CartaoContinuar")); }))
            return nullptr;
        m_profundidadeHome = m_palco->navegador->profundidade();
        return home;
    }
    // The row of the home that holds `item`, by its object name; empty outside rows.
    static QString fileiraDe(QQuickItem* item)
    {
        for (QQuickItem* i = item; i; i = i->parentItem()) {
            if (i->objectName().startsWith(QLatin1String("fileira_")))
                return i->objectName();
        }
        return {};
    }
    static QString resumo(const testes::PercursoTab& p) { return p.nomes.join(u' '); }

private slots:
    void initTestCase() { QVERIFY(iniciar()); }
    void init() { comecar(); }
    void cleanup() { terminar(); }

    // The home: the side menu, the shown page of the carousel with its
    // arrow, then every card of every row (those its strip builds only as
    // it scrolls too) with each row's "Ver todos", and round to the menu.
    void home()
    {
        HomeScreenState* home = homePronta();
        QVERIFY(home);
        const testes::PercursoTab p = testes::percorrerPorTab(janela(), 400);
        QVERIFY2(p.falha.isEmpty(), qPrintable(p.falha + QStringLiteral(": ") + resumo(p)));
        const QStringList esperados{"menuInicio", "menuBuscar", "menuMinhaLista", "menuDownloads", "menuBiblioteca",
                                    "menuConfiguracoes", "menuPerfil", "assistir", "maisInformacoes",
                                    "minhaListaDestaque", "proximoDestaque", "CartaoContinuar", "PosterCard", "verTodos",
                                    "PosterCard"};
        QVERIFY2(testes::faltamNaOrdem(p.nomes, esperados).isEmpty(),
                 qPrintable(testes::faltamNaOrdem(p.nomes, esperados).join(u' ') + QStringLiteral(" | ") + resumo(p)));
        // Back at the start: the walk went round.
        QCOMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        // Each row's cards, all of them, one after the other.
        for (int i = 0; i < home->fileiras()->count(); ++i) {
            const QString id = QStringLiteral("fileira_")
                + home->fileiras()->data(home->fileiras()->index(i), ModeloFileiras::FileiraIdRole).toString();
            const int cartoes = testes::itemPorNome(achar(id), QStringLiteral("faixa"))->property("count").toInt();
            QStringList daFileira;
            for (qsizetype k = 0; k < p.itens.size(); ++k) {
                if (p.itens.at(k) && fileiraDe(p.itens.at(k)) == id && p.nomes.at(k) != QLatin1String("verTodos"))
                    daFileira.append(p.nomes.at(k));
            }
            QVERIFY2(daFileira.size() == cartoes, qPrintable(QStringLiteral("%1: %2 of %3").arg(id).arg(daFileira.size()).arg(cartoes)));
        }
        // Shift+Tab goes the same way back: from the menu's first entry to
        // the last card of the last row, in sight.
        const testes::PercursoTab volta = testes::percorrerPorTab(janela(), 3, false);
        QVERIFY2(volta.falha.isEmpty(), qPrintable(volta.falha));
        QCOMPARE(volta.itens.value(1).data(), p.itens.last().data());
    }

    // On the home Down goes from the carousel's buttons to the first card
    // of each row below in turn, in sight and drawn focused; Up comes back.
    void setasEntreFileiras()
    {
        HomeScreenState* home = homePronta();
        QVERIFY(home);
        for (int i = 0; i < 20 && nomeFocado() != QLatin1String("assistir"); ++i)
            QTest::keyClick(&janela(), Qt::Key_Tab);
        QCOMPARE(nomeFocado(), QStringLiteral("assistir"));
        QStringList fileiras;
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(&janela(), Qt::Key_Down);
            QQuickItem* f = focado();
            QVERIFY(f);
            QVERIFY2(!fileiraDe(f).isEmpty() && !fileiras.contains(fileiraDe(f)), qPrintable(nomeFocado()));
            fileiras.append(fileiraDe(f));
            QTRY_VERIFY2(testes::aVista(f) && testes::focoDesenhado(f), qPrintable(fileiraDe(f)));
        }
        QCOMPARE(fileiras.first(), QStringLiteral("fileira_continuar"));
        QTest::keyClick(&janela(), Qt::Key_Up);
        QCOMPARE(fileiraDe(focado()), fileiras.at(1));
        QTRY_VERIFY(testes::aVista(focado()));
    }

    // A film's and a series' details page: the way back, the main button and
    // every action beside it, the seasons and episodes with their menus, the
    // cast and the similar titles.
    void detalhes_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("filme") << "A Travessia"
                               << QStringList{"voltar", "botaoPrincipal", "acao_lista", "acao_visto", "acao_baixar",
                                              "acao_mais", "PessoaNova", "PessoaNova", "PessoaNova", "PosterCard"};
        QTest::newRow("série") << "Terra Alta"
                               << QStringList{"voltar", "botaoPrincipal", "acao_lista", "acao_temporada", "acao_mais",
                                              "chip", "chip", "EpisodioCartao", "maisAcoes", "EpisodioCartao",
                                              "maisAcoes", "EpisodioCartao", "maisAcoes", "PessoaNova"};
    }
    void detalhes()
    {
        QFETCH(QString, titulo);
        QFETCH(QStringList, esperados);
        HomeScreenState* home = homePronta();
        QVERIFY(home);
        auto* estado = m_palco->abrir<DetailsScreenState>(DetailsScreen{.client = home->client(), .itemId = m_jf.idDe(titulo), .item = {}, .versions = {}});
        QVERIFY(estado);
        QTRY_VERIFY(abertaSobreAHome() && estado->loadedFromServer() && achar(QStringLiteral("PessoaNova")));
        for (const QString& nome : {QStringLiteral("EpisodioCartao"), QStringLiteral("PosterCard")}) {
            if (esperados.contains(nome))
                QTRY_VERIFY(achar(nome));
        }
        const testes::PercursoTab p = testes::percorrerPorTab(janela(), 60);
        QVERIFY2(p.falha.isEmpty(), qPrintable(p.falha + QStringLiteral(": ") + resumo(p)));
        QVERIFY2(testes::faltamNaOrdem(p.nomes, esperados).isEmpty(),
                 qPrintable(testes::faltamNaOrdem(p.nomes, esperados).join(u' ') + QStringLiteral(" | ") + resumo(p)));
        QCOMPARE(nomeFocado(), QStringLiteral("voltar"));
        QVERIFY(testes::salvarCaptura(janela(), QStringLiteral("tab_detalhes_%1.png").arg(QTest::currentDataTag())));
        // Return presses the focused control: the way back.
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(m_palco->navegador->profundidade(), m_profundidadeHome);
    }

    // On a film's details page the "Voltar" hint of the way back, shown as
    // the focus comes to it, stands clear of the button; the rows of "Mais
    // ações" show their labels whole, a long one on two lines.
    void dicaEMenuDoFilme()
    {
        HomeScreenState* home = homePronta();
        QVERIFY(home);
        auto* estado = m_palco->abrir<DetailsScreenState>(
            DetailsScreen{.client = home->client(), .itemId = m_jf.idDe(QStringLiteral("A Travessia")), .item = {}, .versions = {}});
        QVERIFY(estado);
        QTRY_VERIFY(abertaSobreAHome() && estado->loadedFromServer() && achar(QStringLiteral("acao_mais")));
        QTest::keyClick(&janela(), Qt::Key_Tab);
        QQuickItem* voltar = achar(QStringLiteral("voltar"));
        QTRY_VERIFY(voltar->hasActiveFocus());
        QObject* dica = nullptr;
        QTRY_VERIFY((dica = voltar->findChild<QObject*>(QStringLiteral("dica"))) && dica->property("opened").toBool());
        auto* caixa = dica->property("background").value<QQuickItem*>();
        QVERIFY(caixa);
        QTRY_VERIFY(caixa->width() > 0);
        const QRectF r = caixa->mapRectToScene(QRectF(0, 0, caixa->width(), caixa->height()));
        QVERIFY2(!r.intersects(voltar->mapRectToScene(QRectF(0, 0, voltar->width(), voltar->height()))),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
        QVERIFY(testes::aVista(caixa));

        QQuickItem* mais = achar(QStringLiteral("acao_mais"));
        QTest::mouseClick(&janela(), Qt::LeftButton, {}, mais->mapToScene(QPointF(mais->width() / 2, mais->height() / 2)).toPoint());
        QTRY_VERIFY(testes::itemPorNome(topo(), QStringLiteral("linha_continuar")));
        QQuickItem* linha = testes::itemPorNome(topo(), QStringLiteral("linha_continuar"));
        QQuickItem* rotulo = testes::itemPorNome(linha, QStringLiteral("rotuloPrincipal"));
        QCOMPARE(rotulo->property("text").toString(), QStringLiteral("Remover de \"Continuar assistindo\""));
        QTRY_COMPARE(topo()->property("progresso").toReal(), 1.0);
        const QList<QQuickItem*> rotulos
            = testes::itensQue(testes::itemPorNome(topo(), QStringLiteral("listaOpcoes")), [](QQuickItem* i) {
                  return i->objectName() == QLatin1String("rotuloPrincipal");
              });
        QVERIFY(rotulos.size() >= 4);
        for (QQuickItem* r : rotulos)
            QVERIFY2(!r->property("truncated").toBool(), qPrintable(r->property("text").toString()));
        QVERIFY(testes::aVista(rotulo));
        QVERIFY(testes::salvarCaptura(janela(), QStringLiteral("mais_acoes_filme_desktop.png")));
    }

    // The screens the home opens: every stop of each in sight and drawn
    // focused, and the controls named here among them in this order.
    void telas_data()
    {
        QTest::addColumn<QString>("tela");
        // A control that shows once the screen has loaded.
        QTest::addColumn<QString>("pronto");
        QTest::addColumn<QStringList>("esperados");
        QTest::newRow("minha lista") << "minhaLista" << "gradeMinhaLista"
                                     << QStringList{"botaoVoltar", "pilulaTudo", "pilulaFilmes", "pilulaSéries", "card-"};
        QTest::newRow("biblioteca") << "biblioteca" << "pilula4k"
                                    << QStringList{"botaoVoltar", "pilulaTodos", "pilulaGenero", "pilulaAno",
                                                   "pilulaOrdem", "pilula4k", "botaoBusca", "botaoIdioma"};
        QTest::newRow("busca") << "busca" << "campoBusca" << QStringList{"botaoVoltar", "campoBusca"};
        QTest::newRow("downloads") << "downloads" << "botaoVoltar" << QStringList{"botaoVoltar"};
        QTest::newRow("configurações") << "configuracoes" << "fechar"
                                       << QStringList{"chave_auto_skip_intro", "chave_auto_skip_credits", "idiomaPadrao",
                                                      "lista_video_quality", "lista_subtitle_color", "descer", "fechar"};
        QTest::newRow("conta") << "conta" << "sair" << QStringList{"voltar", "abrirPainel", "atualizar", "sair"};
    }
    void telas()
    {
        QFETCH(QString, tela);
        QFETCH(QString, pronto);
        QFETCH(QStringList, esperados);
        HomeScreenState* home = homePronta();
        QVERIFY(home);
        if (tela == QLatin1String("minhaLista"))
            home->abrirMinhaLista();
        else if (tela == QLatin1String("biblioteca"))
            home->abrirBiblioteca(home->bibliotecas()->data(home->bibliotecas()->index(0), ModeloItens::ItemRole));
        else if (tela == QLatin1String("busca"))
            home->abrirBusca();
        else if (tela == QLatin1String("downloads"))
            home->abrirDownloads();
        else if (tela == QLatin1String("configuracoes"))
            home->abrirConfiguracoes();
        else
            home->abrirConta();
        QTRY_VERIFY(abertaSobreAHome());
        QTRY_VERIFY(achar(pronto) && achar(pronto)->isVisible());
        const testes::PercursoTab p = testes::percorrerPorTab(janela(), 120);
        QVERIFY2(!p.nomes.isEmpty(), "Tab reached nothing");
        QVERIFY2(p.falha.isEmpty(), qPrintable(p.falha + QStringLiteral(": ") + resumo(p)));
        QVERIFY2(testes::faltamNaOrdem(p.nomes, esperados).isEmpty(),
                 qPrintable(testes::faltamNaOrdem(p.nomes, esperados).join(u' ') + QStringLiteral(" | ") + resumo(p)));
    }

    // The rows' arrows answer the pointer over the home, not over a dialog
    // that lies on it.
    void setasSoComAHomeNoTopo()
    {
        HomeScreenState* home = homePronta();
        QVERIFY(home);
        QQuickItem* fileira = achar(QStringLiteral("fileira_continuar"));
        QVERIFY(fileira);
        QQuickItem* seta = testes::itemPorNome(fileira, QStringLiteral("setaDireita"));
        const QPoint sobre = fileira->mapToScene(QPointF(fileira->width() / 2, fileira->height() / 2)).toPoint();
        const auto pairar = [&] {
            QTest::mouseMove(&janela(), sobre - QPoint(10, 0));
            QTest::mouseMove(&janela(), sobre);
        };
        // The pointer rests on the row as the dialog opens over it, then moves
        // on the dialog.
        pairar();
        QTRY_VERIFY(seta->isVisible());
        home->abrirConfiguracoes();
        QTRY_VERIFY(topo()->objectName() == QLatin1String("dialogoConfiguracoes") && abertaSobreAHome());
        pairar();
        QTRY_VERIFY(testes::itemPorNome(topo(), QStringLiteral("fechar")));
        QVERIFY(!seta->isVisible());
        QVERIFY(testes::salvarCaptura(janela(), QStringLiteral("setas_sob_dialogo.png")));
    }

    // With the focus on one of the carousel's buttons the pages stop
    // turning, so Return acts on the title in sight; once the focus leaves,
    // they turn again.
    void destaqueParaComFoco()
    {
        HomeScreenState* home = homePronta();
        QVERIFY(home);
        auto* destaque = qobject_cast<DestaqueState*>(achar(QStringLiteral("destaque"))->property("estado").value<QObject*>());
        QVERIFY(destaque);
        QTRY_VERIFY(destaque->timerAtivo());
        for (int i = 0; i < 20 && nomeFocado() != QLatin1String("maisInformacoes"); ++i)
            QTest::keyClick(&janela(), Qt::Key_Tab);
        QCOMPARE(nomeFocado(), QStringLiteral("maisInformacoes"));
        QVERIFY(!destaque->timerAtivo());
        const QString mostrado = home->destaques().at(destaque->atual()).value<JfItem>().id;
        QTest::keyClick(&janela(), Qt::Key_Return);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("DetailsScreen"));
        auto* detalhes = estadoDaTela<DetailsScreenState>(topo());
        QVERIFY(detalhes);
        QCOMPARE(detalhes->itemId(), mostrado);
    }
};

TELVIO_TESTE(QGuiApplication, TstAlcanceDesktop)
#include "tst_alcancedesktop.moc"
