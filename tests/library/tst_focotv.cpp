#include "support/ProgramaDeTestes.h"
#include "support/RaizComFoco.h"
#include "support/AnelDeFoco.h"
#include "support/CapturaLog.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/CasoNovo.h"
#include "support/RedefinirProcesso.h"
#include "support/SessaoFalsa.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"
#include "app/imagens/CacheImagens.h"
#include "app/imagens/ProvedorImagensRede.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "fakes/JellyfinFalso.h"
#include "features/library/LibraryScreen.h"
#include "features/library/MinhaListaScreen.h"
#include "features/library/tv/TvPessoaScreen.h"
#include "features/library/tv/TvSearchScreen.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using fakes::PedidoRecebido;
using fakes::RespostaFalsa;
using testes::CenaQml;

namespace focotv {

const QByteArray& raiz = testes::raizComFoco;

// The colour of the person's photo the fake serves: plain, so any pixel of
// it is told from the page behind.
const QColor corDaFoto(200, 30, 30);
// Every poster: a mid blue, far from the white of the focus ring.
const QColor corDoPoster(60, 90, 140);

RespostaFalsa respostaDeItens(const QJsonArray& itens)
{
    return RespostaFalsa::json(QJsonDocument(QJsonObject{{"Items", itens}, {"TotalRecordCount", itens.size()}}).toJson());
}

QJsonArray filmes(int n, const QString& prefixo)
{
    QJsonArray itens;
    for (int i = 0; i < n; ++i)
        itens.append(QJsonObject{{"Id", prefixo + QString::number(i)},
                                 {"Name", QStringLiteral("%1 %2").arg(prefixo).arg(i + 1)},
                                 {"Type", "Movie"},
                                 {"ProductionYear", 2020}});
    return itens;
}

} // namespace focotv

// What the remote's user sees of the focus on the library's screens: the
// focused poster is ringed, moving on takes the ring along, and no screen
// logs a fault while the focus moves.
class TstFocoTv : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    fakes::JellyfinFalso m_jf;
    std::shared_ptr<JellyfinClient> m_cliente;
    // Outlives the test: the engine's picture reader may hold a provider, and
    // its loader writing here, a moment after the window that made it is gone.
    static CacheImagens& memoria()
    {
        static CacheImagens cache;
        return cache;
    }
    int m_caso = 0;

    std::optional<RespostaFalsa> responder(const PedidoRecebido& p) const
    {
        if (p.caminho == QLatin1String("/Items/p1/Images/Primary")) {
            QImage foto(200, 200, QImage::Format_RGB32);
            foto.fill(focotv::corDaFoto);
            return RespostaFalsa::texto(fakes::png(foto), 200, "image/png");
        }
        if (p.caminho.contains(QLatin1String("/Images/"))) {
            QImage poster(200, 300, QImage::Format_RGB32);
            poster.fill(focotv::corDoPoster);
            return RespostaFalsa::texto(fakes::png(poster), 200, "image/png");
        }
        if (p.caminho == QLatin1String("/Persons"))
            return focotv::respostaDeItens({QJsonObject{{"Id", "p1"},
                                                {"Name", "Ana Maria"},
                                                {"Type", "Person"},
                                                {"ImageTags", QJsonObject{{"Primary", "t1"}}}}});
        if (p.parametro("filters") == QLatin1String("IsFavorite"))
            return focotv::respostaDeItens(focotv::filmes(9, QStringLiteral("Favorito")));
        if (p.temParametro("personIds"))
            return focotv::respostaDeItens(focotv::filmes(7, QStringLiteral("ComAna")));
        if (p.temParametro("searchTerm"))
            return focotv::respostaDeItens({});
        return focotv::respostaDeItens(focotv::filmes(30, QStringLiteral("Filme")));
    }

    struct Bancada {
        explicit Bancada(QSize tamanho) : cena(tamanho) {}
        CenaQml cena;
        Navegador* nav = nullptr;
        Navegacao& de() const { return *qobject_cast<Pagina*>(nav->pagina(0))->navegacao(); }
        QQuickItem* foco() { return cena.janela().activeFocusItem(); }
        QString nomeDoFoco() { return foco() ? foco()->objectName() : QString(); }
        void tecla(int codigo) { testes::teclaRemota(cena.janela(), codigo); }
        QQuickItem* topo() const { return nav->profundidade() > 1 ? nav->topo() : nullptr; }
    };

    std::unique_ptr<Bancada> bancada(bool tv = true, QSize tamanho = {1280, 720})
    {
        globais().ehTv = tv;
        auto b = std::make_unique<Bancada>(tamanho);
        b->cena.engine().addImageProvider(QString::fromLatin1(ProvedorImagensRede::nome),
                                          new ProvedorImagensRede(m_dir.filePath(QStringLiteral("imagens")), memoria()));
        if (!b->cena.carregar(focotv::raiz))
            return nullptr;
        b->nav = b->cena.achar<Navegador>(QStringLiteral("nav"));
        return b;
    }

    static JfItem biblioteca()
    {
        JfItem b;
        b.id = QStringLiteral("bib");
        b.name = QStringLiteral("Filmes");
        b.type = QStringLiteral("CollectionFolder");
        b.collectionType = QStringLiteral("movies");
        return b;
    }

    static JfItem pessoa()
    {
        JfItem p;
        p.id = QStringLiteral("p1");
        p.name = QStringLiteral("Ana Maria");
        p.type = QStringLiteral("Person");
        return p;
    }

    // Opens the screen and brings the focus to its first poster by the
    // remote's keys; the poster's name prefix is returned in `prefixo`.
    std::unique_ptr<Bancada> telaComPrimeiroFocado(const QString& tela, QString& prefixo)
    {
        auto b = bancada();
        if (!b)
            return nullptr;
        if (tela == QLatin1String("biblioteca")) {
            semEsperar(LibraryScreen{m_cliente, biblioteca()}.abrirEm(b->de()));
            prefixo = QStringLiteral("bib-");
        } else if (tela == QLatin1String("pessoa")) {
            semEsperar(TvPessoaScreen{m_cliente, pessoa()}.abrirEm(b->de()));
            prefixo = QStringLiteral("titulo-");
        } else {
            semEsperar(MinhaListaScreen{m_cliente}.abrirEm(b->de()));
            prefixo = QStringLiteral("card-");
            // The filters come first; the grid lies below them.
            if (!QTest::qWaitFor([&] { return b->nomeDoFoco() == QLatin1String("pilulaTudo")
                                               && b->cena.achar(QStringLiteral("card-Favorito0")); }))
                return nullptr;
            b->tecla(Qt::Key_Down);
        }
        if (!QTest::qWaitFor([&] { return b->nomeDoFoco().startsWith(prefixo) && b->nomeDoFoco().endsWith(u"0"); }))
            return nullptr;
        return b;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_jf.iniciar());
        m_cliente = testes::clienteDo(m_jf);
        m_jf.servidor().interceptar([this](const PedidoRecebido& p) { return responder(p); });
    }
    void init()
    {
        testes::comecarCaso(m_dir, ++m_caso);
    }
    void cleanup() { redefinirGlobais(); }

    // The focused poster of the grid wears a white ring round its frame; the
    // ring follows the focus to the next poster and leaves the first plain.
    void anelNoCartaoFocado_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::newRow("biblioteca") << "biblioteca";
        QTest::newRow("minha lista") << "minha_lista";
        QTest::newRow("pessoa") << "pessoa";
    }
    void anelNoCartaoFocado()
    {
        QFETCH(QString, tela);
        QString prefixo;
        auto b = telaComPrimeiroFocado(tela, prefixo);
        QVERIFY(b);
        QPointer<QQuickItem> primeiro = b->foco();
        QQuickItem* moldura = testes::itemPorNome(primeiro, QStringLiteral("moldura"));
        QVERIFY(moldura);
        const QRect ret = testes::retanguloNaJanela(moldura);
        QVERIFY(ret.width() > 40 && ret.height() > 40);
        // Over the poster's own picture.
        QTRY_VERIFY(testes::parecido(testes::pixel(b->cena.captura(), ret.center().x(), ret.center().y()),
                                     focotv::corDoPoster));
        QCOMPARE(testes::anelBranco(b->cena.captura(), ret), 1.0);
        QVERIFY(testes::salvarCaptura(b->cena.captura(), QStringLiteral("foco_") + tela + QStringLiteral("_tv.png")));

        b->tecla(Qt::Key_Right);
        QTRY_VERIFY(b->foco() != primeiro.data() && b->nomeDoFoco().startsWith(prefixo));
        QQuickItem* segunda = testes::itemPorNome(b->foco(), QStringLiteral("moldura"));
        QVERIFY(segunda);
        const QRect ret2 = testes::retanguloNaJanela(segunda);
        QTRY_COMPARE(testes::anelBranco(b->cena.captura(), ret2), 1.0);
        QCOMPARE(testes::anelBranco(b->cena.captura(), ret), 0.0);
    }

    // On TV the name shows under the focused card only, and a card taking
    // the focus logs nothing: the page's state, not the card's, records it.
    void nomeDoCartaoFocado()
    {
        testes::CapturaLog registro;
        QString prefixo;
        auto b = telaComPrimeiroFocado(QStringLiteral("minha_lista"), prefixo);
        QVERIFY(b);
        const auto nomeVisivel = [&](const QString& id) {
            QQuickItem* nome = b->cena.achar(QStringLiteral("nome-") + id);
            return nome && nome->isVisible();
        };
        const auto semFalhas = [&] {
            for (const QString& m : registro.mensagens()) {
                if (m.contains(QLatin1String("MinhaListaScreen.qml")) || m.contains(QLatin1String("non-existent")))
                    return m;
            }
            return QString();
        };
        QCOMPARE(semFalhas(), QString());
        QTRY_VERIFY(nomeVisivel(QStringLiteral("Favorito0")));
        QVERIFY(!nomeVisivel(QStringLiteral("Favorito1")));
        b->tecla(Qt::Key_Right);
        QTRY_VERIFY(nomeVisivel(QStringLiteral("Favorito1")));
        QVERIFY(!nomeVisivel(QStringLiteral("Favorito0")));
        b->tecla(Qt::Key_Up);
        QTRY_VERIFY(b->nomeDoFoco().startsWith(QLatin1String("pilula")));
        QTRY_VERIFY(!nomeVisivel(QStringLiteral("Favorito1")));
        QCOMPARE(semFalhas(), QString());
    }

    // As many posters side by side as my list's columns: 7 on TV, on the
    // desktop by the window's width.
    void colunasDaMinhaLista_data()
    {
        QTest::addColumn<bool>("tv");
        QTest::addColumn<int>("largura");
        QTest::addColumn<int>("colunas");
        QTest::newRow("tv") << true << 1280 << 7;
        QTest::newRow("tv 1920") << true << 1920 << 7;
        QTest::newRow("desktop 699") << false << 699 << 5;
        QTest::newRow("desktop 700") << false << 700 << 4;
        QTest::newRow("desktop 1280") << false << 1280 << 7;
    }
    void colunasDaMinhaLista()
    {
        QFETCH(bool, tv);
        QFETCH(int, largura);
        QFETCH(int, colunas);
        auto b = bancada(tv, {largura, 720});
        QVERIFY(b);
        semEsperar(MinhaListaScreen{m_cliente}.abrirEm(b->de()));
        QTRY_VERIFY(b->cena.achar(QStringLiteral("card-Favorito8")));
        QQuickItem* grade = b->cena.achar(QStringLiteral("gradeMinhaLista"));
        QVERIFY(grade);
        // The page's content edge: the grid's own reaches into the margin.
        const qreal borda = b->cena.achar(QStringLiteral("contagem"))->mapToScene(
            QPointF(b->cena.achar(QStringLiteral("contagem"))->width(), 0)).x();
        const qreal topo = b->cena.achar(QStringLiteral("card-Favorito0"))->mapToScene(QPointF(0, 0)).y();
        int naPrimeiraLinha = 0;
        for (int i = 0; i < 9; ++i) {
            QQuickItem* card = b->cena.achar(QStringLiteral("card-Favorito%1").arg(i));
            QVERIFY(card);
            const QRectF r = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
            if (qFuzzyCompare(r.top(), topo)) {
                ++naPrimeiraLinha;
                QVERIFY2(r.right() <= borda + 0.5, qPrintable(QStringLiteral("%1 > %2").arg(r.right()).arg(borda)));
            }
        }
        QCOMPARE(naPrimeiraLinha, colunas);
    }

    // A person found by the search shows the photo as a disc inside the
    // ring: the photo's colour at the centre and just inside the circle, the
    // page's where the square around the circle reaches past it.
    void fotoRedondaDaPessoa()
    {
        auto b = bancada();
        QVERIFY(b);
        semEsperar(TvSearchScreen{m_cliente}.abrirEm(b->de()));
        QTRY_VERIFY(estadoDaTela<TvSearchScreenState>(b->topo()));
        estadoDaTela<TvSearchScreenState>(b->topo())->definir(QStringLiteral("ana"));
        QQuickItem* cartao = nullptr;
        QTRY_VERIFY((cartao = b->cena.achar(QStringLiteral("pessoa_Ana Maria"))) && cartao->isVisible());
        // The 64-pixel circle is centred 34 below the card's top; the page
        // may still move as the rest of the results come.
        const auto cor = [&](const QImage& img, qreal dx, qreal dy) {
            const QPointF centro = cartao->mapToScene(QPointF(cartao->width() / 2, 34));
            return testes::pixel(img, qRound(centro.x() + dx), qRound(centro.y() + dy));
        };
        QImage imagem;
        QTRY_VERIFY((imagem = b->cena.captura(), testes::parecido(cor(imagem, 0, 0), focotv::corDaFoto)));
        QVERIFY(testes::salvarCaptura(imagem, QStringLiteral("busca_pessoa_tv.png")));
        for (const int sx : {-1, 1}) {
            for (const int sy : {-1, 1}) {
                // 27 along each axis: 38 from the centre, outside the circle of 32.
                QVERIFY2(!testes::parecido(cor(imagem, sx * 27, sy * 27), focotv::corDaFoto, 60),
                         qPrintable(cor(imagem, sx * 27, sy * 27).name()));
                // 20 along each axis: 28 from the centre, inside it.
                QVERIFY(testes::parecido(cor(imagem, sx * 20, sy * 20), focotv::corDaFoto));
            }
        }
    }
};

TELVIO_TESTE(QGuiApplication, TstFocoTv)
#include "tst_focotv.moc"
