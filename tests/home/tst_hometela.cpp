#include "support/ProgramaDeTestes.h"
#include "support/BancadaHome.h"
#include "support/Capturas.h"
#include "support/Concluir.h"
#include "support/Continua.h"
#include "support/ItemPorNome.h"
#include "app/avisos/HostAvisos.h"
#include "core/Globais.h"
#include "core/async/SemEsperar.h"
#include "core/backend/Perfis.h"
#include "core/backend/TelvioApi.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "core/settings/Preferencias.h"

#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

using namespace telvio;
using fakes::FalhaBackend;

namespace {

// Called for each message of the home's own category, where it is logged,
// with the home's items in the state the message speaks of.
std::function<void(const QString&)> aoRegistroHome;
QtMessageHandler handlerAnterior = nullptr;

void registrar(QtMsgType tipo, const QMessageLogContext& contexto, const QString& mensagem)
{
    if (aoRegistroHome && contexto.category && qstrcmp(contexto.category, "telvio.home") == 0)
        aoRegistroHome(mensagem);
    if (handlerAnterior)
        handlerAnterior(tipo, contexto, mensagem);
}

} // namespace

class TstHomeTela : public QObject, testes::BancadaHome {
    Q_OBJECT
    QQuickItem* achar(const QString& nome) const { return testes::itemPorNome(topo(), nome); }
    // Offscreen copies under `raiz`, itself included: layers and
    // ShaderEffectSources each keep a texture of what they show. The focus
    // glow of the focused card keeps one of its own shape, not of a picture.
    static int copiasForaDaTela(QQuickItem* raiz)
    {
        if (QByteArray(raiz->metaObject()->className()).startsWith("RectangularGlow"))
            return 0;
        auto* camada = raiz->property("layer").value<QObject*>();
        int n = (camada && camada->property("enabled").toBool()) || raiz->inherits("QQuickShaderEffectSource") ? 1 : 0;
        for (QQuickItem* filho : raiz->childItems())
            n += copiasForaDaTela(filho);
        return n;
    }
    // The row the focused control lies in, by its object name; empty outside rows.
    QString fileiraFocada() const
    {
        for (QQuickItem* i = focado(); i; i = i->parentItem()) {
            if (i->objectName().startsWith(QLatin1String("fileira_")))
                return i->objectName();
        }
        return {};
    }
    bool capturar(const QString& arquivo)
    {
        return testes::salvarCaptura(*m_palco->janela, arquivo);
    }
    static QString sufixo(bool tv) { return tv ? QStringLiteral("_tv.png") : QStringLiteral("_desktop.png"); }
    QPoint centro(QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // The page on top has finished coming in, `profundidade` pages deep.
    bool aberto(int profundidade) const
    {
        return m_palco->navegador->profundidade() == profundidade && topo()->property("progresso").toReal() == 1.0;
    }
    void clicar(const QString& nome, int profundidade)
    {
        QTRY_VERIFY(aberto(profundidade) && achar(nome));
        QTest::mouseClick(m_palco->janela.get(), Qt::LeftButton, {}, centro(achar(nome)));
    }
    // The home with its desktop settings dialog open and its input live.
    HomeScreenState* abrirConfiguracoesDesktop()
    {
        HomeScreenState* home = abrirHome(false);
        if (!home)
            return nullptr;
        m_palco->janela->requestActivate();
        if (!QTest::qWaitForWindowActive(m_palco->janela.get())
            || !QTest::qWaitFor([&] { return home->condicao() == HomeScreenState::Condicao::Home; }))
            return nullptr;
        home->abrirConfiguracoes();
        if (!QTest::qWaitFor([&] { return topo()->objectName() == QLatin1String("dialogoConfiguracoes") && aberto(2); }))
            return nullptr;
        return home;
    }

private slots:
    void initTestCase() { QVERIFY(iniciar()); }
    void init() { comecar(); }
    void cleanup() { terminar(); }

    void home_data() { testes::porApresentacao(); }
    // The loaded home, the walk by keys to a poster's details page and back,
    // the settings and the order editor.
    void home()
    {
        QFETCH(bool, tv);
        HomeScreenState* home = abrirHome(tv);
        QVERIFY(home);
        QTRY_COMPARE(home->condicao(), HomeScreenState::Condicao::Home);
        QTRY_VERIFY(achar(QStringLiteral("PosterCard")));
        // Personal rows, the films' rows and the collection.
        QTRY_VERIFY(home->fileiras()->count() >= 5);
        QQuickItem* imagem = testes::itemPorNome(achar(QStringLiteral("PosterCard")), QStringLiteral("imagem"));
        QVERIFY(imagem);
        QTRY_COMPARE(imagem->property("status").toInt(), 1);   // Image.Ready
        // The desktop home's rows, continue-watching cards and carousel; the
        // TV home's own are tested with it (tst_tvhometela).
        if (!tv) {
            // The cards' pictures are rounded as they are drawn: no card keeps
            // an offscreen copy of its picture or of its shape.
            for (int i = 0; i < home->fileiras()->count(); ++i) {
                const QString id = home->fileiras()->data(home->fileiras()->index(i), ModeloFileiras::FileiraIdRole).toString();
                QQuickItem* faixa = testes::itemPorNome(achar(QStringLiteral("fileira_") + id), QStringLiteral("faixa"));
                QVERIFY2(faixa, qPrintable(id));
                QVERIFY(faixa->property("count").toInt() > 0);
                QCOMPARE(copiasForaDaTela(faixa), 0);
            }
            // A library row's "Ver todos" stands after its subtitle, not over it.
            int comSubtitulo = 0;
            for (int i = 0; i < home->fileiras()->count(); ++i) {
                const QString id = home->fileiras()->data(home->fileiras()->index(i), ModeloFileiras::FileiraIdRole).toString();
                QQuickItem* fileira = achar(QStringLiteral("fileira_") + id);
                QQuickItem* subtitulo = testes::itemPorNome(fileira, QStringLiteral("subtitulo"));
                QQuickItem* verTodos = testes::itemPorNome(fileira, QStringLiteral("verTodos"));
                if (!subtitulo || !verTodos || !subtitulo->isVisible() || !verTodos->isVisible())
                    continue;
                ++comSubtitulo;
                const qreal fimSubtitulo = subtitulo->mapToScene(QPointF(subtitulo->width(), 0)).x();
                QVERIFY2(verTodos->mapToScene(QPointF(0, 0)).x() >= fimSubtitulo, qPrintable(id));
            }
            QVERIFY(comSubtitulo > 0);
            // A continue-watching picture is decoded to cover its frame, no
            // larger: its width or its height is the frame's.
            QQuickItem* continuar = achar(QStringLiteral("CartaoContinuar"));
            QVERIFY(continuar);
            QQuickItem* foto = testes::itemPorNome(continuar, QStringLiteral("imagem"));
            QVERIFY(foto);
            QTRY_COMPARE(foto->property("status").toInt(), 1);
            const qreal razao = m_palco->janela->devicePixelRatio();
            const int sobraLargura = qRound(foto->implicitWidth() * razao) - qCeil(foto->width() * razao);
            const int sobraAltura = qRound(foto->implicitHeight() * razao) - qCeil(foto->height() * razao);
            QVERIFY2(sobraLargura >= -1 && sobraAltura >= -1 && std::min(sobraLargura, sobraAltura) <= 1,
                     qPrintable(QStringLiteral("%1 x %2 for %3 x %4")
                                    .arg(foto->implicitWidth()).arg(foto->implicitHeight()).arg(foto->width()).arg(foto->height())));
            // The carousel stands at its full height, its page reads its title's
            // facts and its highlight's backdrop is drawn.
            QTRY_VERIFY(home->destaques().size() >= 3);
            QQuickItem* destaque = achar(QStringLiteral("destaque"));
            QVERIFY(destaque);
            QTRY_VERIFY(destaque->height() > 300);
            QTRY_VERIFY(testes::itemPorNome(destaque, QStringLiteral("infoDestaque"))
                        && !testes::itemPorNome(destaque, QStringLiteral("infoDestaque"))->property("text").toString().isEmpty());
        }
        QVERIFY(capturar(QStringLiteral("home") + sufixo(tv)));

        // Tab until a poster holds the focus, then Return opens its details.
        QQuickWindow* janela = m_palco->janela.get();
        janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QTRY_VERIFY(janela->activeFocusItem());
        for (int i = 0; i < 40 && !(janela->activeFocusItem()
                                     && janela->activeFocusItem()->objectName() == QLatin1String("PosterCard"));
             ++i)
            QTest::keyClick(janela, Qt::Key_Tab);
        QVERIFY(janela->activeFocusItem());
        QCOMPARE(janela->activeFocusItem()->objectName(), QStringLiteral("PosterCard"));
        QTest::keyClick(janela, Qt::Key_Return);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("DetailsScreen"));
        QTest::keyClick(janela, Qt::Key_Escape);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("HomeScreen"));

        home->abrirConfiguracoes();
        QTRY_COMPARE(topo()->objectName(), tv ? QStringLiteral("TvSettingsScreen") : QStringLiteral("dialogoConfiguracoes"));
        QVERIFY(capturar(tv ? QStringLiteral("configuracoes_tv.png") : QStringLiteral("configuracoes_desktop.png")));
        if (tv) {
            // Down to "Tela inicial", Right to its row, select: the editor.
            QTRY_VERIFY(janela->activeFocusItem() && janela->activeFocusItem()->objectName() == "categoria0");
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(janela, Qt::Key_Down);
            QTRY_COMPARE(janela->activeFocusItem()->objectName(), QStringLiteral("categoria3"));
            QTest::keyClick(janela, Qt::Key_Right);
            QTRY_COMPARE(janela->activeFocusItem()->objectName(), QStringLiteral("opcao_ordem"));
            QTest::keyClick(janela, Qt::Key_Return);
        } else {
            m_palco->navegador->voltar();
            QTRY_COMPARE(topo()->objectName(), QStringLiteral("HomeScreen"));
            home->abrirOrdemTelaInicial();
        }
        QTRY_VERIFY(achar(QStringLiteral("listaOrdem")));
        QVERIFY(capturar(QStringLiteral("ordem") + sufixo(tv)));
        // The first row's down arrow has the focus: select moves the entry.
        const QStringList antes = home->ordemHome();
        QTRY_COMPARE(janela->activeFocusItem()->objectName(), QStringLiteral("descer"));
        QTest::keyClick(janela, Qt::Key_Return);
        QTRY_COMPARE(home->ordemHome(), (QStringList{antes[1], antes[0], antes[2]}));
    }

    // Tab from the top of the desktop home to the first poster: of the
    // carousel only the shown page's buttons are on the way, never those of
    // the pages out of sight beside it.
    void tabAtePrimeiroPoster()
    {
        HomeScreenState* home = abrirHome(false);
        QVERIFY(home);
        QTRY_COMPARE(home->condicao(), HomeScreenState::Condicao::Home);
        QTRY_VERIFY(home->destaques().size() >= 3);
        QTRY_VERIFY(achar(QStringLiteral("PosterCard")));
        QQuickItem* paginas = achar(QStringLiteral("paginasDestaque"));
        QVERIFY(paginas);
        const QRectF vista = paginas->mapRectToScene(QRectF(0, 0, paginas->width(), paginas->height()));
        QQuickWindow* janela = m_palco->janela.get();
        janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QTRY_VERIFY(focado());
        QStringList caminho;
        QStringList doDestaque;
        for (int i = 0; i < 60 && nomeFocado() != QLatin1String("PosterCard"); ++i) {
            QTest::keyClick(janela, Qt::Key_Tab);
            caminho.append(nomeFocado());
            if (!paginas->isAncestorOf(focado()))
                continue;
            doDestaque.append(nomeFocado());
            const QRectF botao = focado()->mapRectToScene(QRectF(0, 0, focado()->width(), focado()->height()));
            QVERIFY2(vista.contains(botao), qPrintable(caminho.join(u' ')));
        }
        QCOMPARE(nomeFocado(), QStringLiteral("PosterCard"));
        QCOMPARE(doDestaque, (QStringList{"assistir", "maisInformacoes", "minhaListaDestaque"}));
    }

    // The TV home by the remote's keys alone: the first card holds the focus
    // once the rows show, the arrows reach the menu and every next row (a
    // one-card row too), select opens a poster's details and Back comes
    // back to it.
    void caminhoTv()
    {
        HomeScreenState* home = abrirHome(true);
        QVERIFY(home);
        QQuickWindow* janela = m_palco->janela.get();
        janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QTRY_COMPARE(home->condicao(), HomeScreenState::Condicao::Home);
        QTRY_VERIFY(home->fileiras()->count() >= 3);
        const QString primeira = QStringLiteral("fileira_") + home->fileiras()->data(home->fileiras()->index(0), ModeloFileiras::FileiraIdRole).toString();
        QTRY_COMPARE(fileiraFocada(), primeira);
        QPointer<QQuickItem> primeiroCartao = focado();
        // Drawn focused, though no arrow put the focus there.
        QQuickItem* moldura = testes::itemPorNome(primeiroCartao, QStringLiteral("moldura"));
        QVERIFY(moldura);
        QTRY_COMPARE(moldura->property("border").value<QObject*>()->property("color").value<QColor>(), QColor("white"));

        // Right moves along the row, Left comes back.
        QTest::keyClick(janela, Qt::Key_Right);
        QTRY_VERIFY(focado() != primeiroCartao.data());
        QCOMPARE(fileiraFocada(), primeira);
        QTest::keyClick(janela, Qt::Key_Left);
        QTRY_COMPARE(focado(), primeiroCartao.data());
        // Left of the first card opens the menu; Right there closes it and
        // the card has the focus again.
        QTest::keyClick(janela, Qt::Key_Left);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("menuInicio"));
        QTest::keyClick(janela, Qt::Key_Right);
        QTRY_COMPARE(focado(), primeiroCartao.data());

        // Down from the second card, row by row in their order, to the last.
        QTest::keyClick(janela, Qt::Key_Right);
        QTRY_VERIFY(focado() != primeiroCartao.data());
        QTRY_VERIFY(home->fileiras()->count() >= 5);
        QStringList esperadas, visitadas{fileiraFocada()};
        for (int i = 0; i < home->fileiras()->count(); ++i)
            esperadas << QStringLiteral("fileira_") + home->fileiras()->data(home->fileiras()->index(i), ModeloFileiras::FileiraIdRole).toString();
        for (int i = 1; i < esperadas.size(); ++i) {
            QPointer<QQuickItem> antes = focado();
            QTest::keyClick(janela, Qt::Key_Down);
            QTRY_VERIFY2(focado() != antes.data(), qPrintable(visitadas.join(u' ') + QStringLiteral(" / ") + esperadas.join(u' ')));
            visitadas << fileiraFocada();
            QCOMPARE(nomeFocado(), QStringLiteral("PosterCard"));
        }
        QCOMPARE(visitadas, esperadas);
        QPointer<QQuickItem> poster = focado();
        QTest::keyClick(janela, Qt::Key_Select);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("DetailsScreen"));
        QTest::keyClick(janela, Qt::Key_Back);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("HomeScreen"));
        QTRY_VERIFY(poster && focado() == poster.data());
        // Escape pops the page as Back does.
        QTest::keyClick(janela, Qt::Key_Return);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("DetailsScreen"));
        QTest::keyClick(janela, Qt::Key_Escape);
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("HomeScreen"));
        QTRY_VERIFY(poster && focado() == poster.data());
    }

    void primeiraFileiraDesenhada_data() { testes::porApresentacao(); }
    // The home says once when the first row's pictures are on screen, and
    // only when every card the row shows within its width has its picture.
    void primeiraFileiraDesenhada()
    {
        QFETCH(bool, tv);
        m_memoria.esvaziar();
        QLoggingCategory::setFilterRules(QStringLiteral("telvio.home.info=true"));
        handlerAnterior = qInstallMessageHandler(registrar);
        int ditos = 0;
        int cartoesVistos = 0;
        QStringList semImagem;
        aoRegistroHome = [&](const QString& mensagem) {
            if (mensagem != QLatin1String("the first row's pictures are drawn"))
                return;
            ++ditos;
            HomeScreenState* home = topo() ? estadoDaTela<HomeScreenState>(topo()) : nullptr;
            if (!home || home->fileiras()->count() == 0)
                return;
            QQuickItem* fileira = achar(QStringLiteral("fileira_")
                                        + home->fileiras()->data(home->fileiras()->index(0), ModeloFileiras::FileiraIdRole).toString());
            QQuickItem* faixa = testes::itemPorNome(fileira, QStringLiteral("faixa"));
            if (!faixa)
                return;
            const auto cartoes = testes::itensQue(faixa, [](QQuickItem* item) {
                return item->objectName() == QLatin1String("PosterCard")
                       || item->objectName() == QLatin1String("CartaoContinuar");
            });
            for (QQuickItem* item : cartoes) {
                if (item->mapToItem(faixa, QPointF(0, 0)).x() < faixa->width()) {
                    ++cartoesVistos;
                    if (!item->property("imagemPronta").toBool())
                        semImagem << QString::number(item->mapToItem(faixa, QPointF(0, 0)).x());
                }
            }
        };
        const auto restaurar = qScopeGuard([] {
            qInstallMessageHandler(handlerAnterior);
            aoRegistroHome = nullptr;
            QLoggingCategory::setFilterRules(QString());
        });

        HomeScreenState* home = abrirHome(tv);
        QVERIFY(home);
        QTRY_COMPARE(ditos, 1);
        QVERIFY(cartoesVistos > 0);
        QVERIFY2(semImagem.isEmpty(), qPrintable(semImagem.join(QLatin1Char(','))));
        // The later rows and the fresh answers rebuild the rows: said once still.
        QTRY_VERIFY(home->fileiras()->count() >= 5);
        QTRY_VERIFY(achar(QStringLiteral("PosterCard")));
        QTRY_COMPARE(testes::itemPorNome(achar(QStringLiteral("PosterCard")), QStringLiteral("imagem"))->property("status").toInt(), 1);
        QCOMPARE(ditos, 1);
    }

    // With the program's asynchronous building: the first row is built
    // with the rows' model, the rows below it only in the frames after, so
    // building them never stands between the first row and its pictures;
    // once built they lie one under the other in the model's order.
    void fileirasAbaixoDaPrimeiraDepois()
    {
        // The rows arrive well after the home has opened, so each rebuild
        // that brings new ones is watched.
        m_jf.latenciaMs = 300;
        const auto semLatencia = qScopeGuard([this] { m_jf.latenciaMs = 0; });
        HomeScreenState* home = abrirHome(false, true);
        QVERIFY(home);
        const auto idDe = [home](int i) {
            return home->fileiras()->data(home->fileiras()->index(i), ModeloFileiras::FileiraIdRole).toString();
        };
        QSet<QString> vistas;
        for (int i = 0; i < home->fileiras()->count(); ++i)
            vistas.insert(idDe(i));
        int novasAbaixo = 0;
        QStringList construidasCedo;
        const QMetaObject::Connection aoMudar = connect(home, &HomeScreenState::mudou, this, [&] {
            for (int i = 0; i < home->fileiras()->count(); ++i) {
                const QString id = idDe(i);
                if (vistas.contains(id))
                    continue;
                vistas.insert(id);
                const bool construida = achar(QStringLiteral("fileira_") + id) != nullptr;
                if (i == 0 && !construida)
                    construidasCedo << QStringLiteral("first row not built: ") + id;
                if (i > 0) {
                    ++novasAbaixo;
                    if (construida)
                        construidasCedo << id;
                }
            }
        });
        const auto desligar = qScopeGuard([&] { disconnect(aoMudar); });
        QTRY_VERIFY(home->fileiras()->count() >= 5);
        const auto todasConstruidas = [&] {
            for (int i = 0; i < home->fileiras()->count(); ++i) {
                if (!achar(QStringLiteral("fileira_") + idDe(i)))
                    return false;
            }
            return true;
        };
        QTRY_VERIFY(todasConstruidas());
        QVERIFY(novasAbaixo > 0);
        QVERIFY2(construidasCedo.isEmpty(), qPrintable(construidasCedo.join(QLatin1Char(','))));
        // Laid out one under the other once the column has placed them.
        const auto empilhadas = [&] {
            QStringList fora;
            qreal fimAnterior = -1;
            for (int i = 0; i < home->fileiras()->count(); ++i) {
                const QString id = idDe(i);
                QQuickItem* fileira = achar(QStringLiteral("fileira_") + id);
                const qreal topo = fileira->mapToScene(QPointF(0, 0)).y();
                if (fileira->height() <= 0 || topo < fimAnterior)
                    fora << QStringLiteral("%1 at %2 (%3 high) below %4").arg(id).arg(topo).arg(fileira->height()).arg(fimAnterior);
                fimAnterior = topo + fileira->height();
            }
            return fora.join(QLatin1String("; "));
        };
        QTRY_COMPARE(empilhadas(), QString());
    }

    // A change on the TV settings keeps the focus on its row: the next
    // select changes that setting again, never another one.
    void configuracoesTvMantemFoco()
    {
        HomeScreenState* home = abrirHome(true);
        QVERIFY(home);
        QQuickWindow* janela = m_palco->janela.get();
        janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(janela));
        QTRY_COMPARE(home->condicao(), HomeScreenState::Condicao::Home);
        // Once the home has put its first focus on a card.
        QTRY_VERIFY(!fileiraFocada().isEmpty());
        home->abrirConfiguracoes();
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("TvSettingsScreen"));
        QTRY_COMPARE(nomeFocado(), QStringLiteral("categoria0"));
        QTest::keyClick(janela, Qt::Key_Right);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("opcao_auto_skip_intro"));
        const QPointer<QQuickItem> linha = focado();

        QTest::keyClick(janela, Qt::Key_Return);
        QVERIFY(AppSettings::autoSkipIntro());
        QCOMPARE(focado(), linha.data());
        QTRY_VERIFY(testes::itemPorNome(linha, QStringLiteral("chave"))->property("color").value<QColor>() == QColor("#E5A00D"));
        QTest::keyClick(janela, Qt::Key_Return);
        QVERIFY(!AppSettings::autoSkipIntro());
        QVERIFY(!AppSettings::autoSkipCredits());
        QCOMPARE(focado(), linha.data());

        // A choice: its list closes back on the row, which reads the new value.
        QTest::keyClick(janela, Qt::Key_Down);
        QTest::keyClick(janela, Qt::Key_Down);
        QTRY_COMPARE(nomeFocado(), QStringLiteral("opcao_video_quality"));
        const QPointer<QQuickItem> qualidade = focado();
        QTest::keyClick(janela, Qt::Key_Return);
        QTRY_VERIFY(topo()->objectName() != QLatin1String("TvSettingsScreen") && aberto(3));
        QTest::keyClick(janela, Qt::Key_Down);
        QTest::keyClick(janela, Qt::Key_Return);
        QTRY_COMPARE(AppSettings::videoQuality(), QStringLiteral("1080"));
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("TvSettingsScreen"));
        QTRY_COMPARE(focado(), qualidade.data());
        QCOMPARE(testes::itemPorNome(qualidade, QStringLiteral("detalhe"))->property("text").toString(), QStringLiteral("1080p  ›"));
        QVERIFY(capturar(QStringLiteral("configuracoes_tv_escolha.png")));
    }

    // The desktop dialog opens on the stored values, and each switch and
    // list writes its own key at once.
    void configuracoesDesktopGravam()
    {
        AppSettings::setAutoSkipCredits(true);
        AppSettings::setVideoQuality(QStringLiteral("720"));
        AppSettings::setSubtitleColor(QStringLiteral("ciano"));
        AppSettings::setPreferredVersion(QStringLiteral("hd"));
        QVERIFY(abrirConfiguracoesDesktop());
        const auto lista = [&](const QString& chave) { return achar(QStringLiteral("lista_") + chave); };
        const auto chave = [&](const QString& nome) { return achar(QStringLiteral("chave_") + nome); };
        const QList<std::pair<QString, QString>> mostradas{
            {"video_quality", "720p (internet fraca)"},   {"video_render", "Automático (recomendado)"},
            {"dolby_vision", "Automático (recomendado)"}, {"audio_saida", "Automático (Dolby direto)"},
            {"preferred_version", "Sempre Full HD"},      {"subtitle_size", "Média (padrão)"},
            {"subtitle_color", "Ciano"}};
        for (const auto& [preferencia, rotulo] : mostradas) {
            QVERIFY2(lista(preferencia), qPrintable(preferencia));
            QCOMPARE(lista(preferencia)->property("currentText").toString(), rotulo);
        }
        QVERIFY(chave(QStringLiteral("auto_skip_credits"))->property("checked").toBool());
        QVERIFY(!chave(QStringLiteral("auto_skip_intro"))->property("checked").toBool());
        QVERIFY(capturar(QStringLiteral("configuracoes_desktop_guardadas.png")));

        // The first switch has the focus; a click turns it on and writes it.
        QTRY_VERIFY(chave(QStringLiteral("auto_skip_intro"))->hasActiveFocus());
        clicar(QStringLiteral("chave_auto_skip_intro"), 2);
        QTRY_VERIFY(AppSettings::autoSkipIntro());
        QVERIFY(chave(QStringLiteral("auto_skip_intro"))->property("checked").toBool());
        clicar(QStringLiteral("chave_auto_skip_credits"), 2);
        QTRY_VERIFY(!AppSettings::autoSkipCredits());

        // A list: opened by a click, one down from the stored value, taken.
        QQuickWindow* janela = m_palco->janela.get();
        clicar(QStringLiteral("lista_dolby_vision"), 2);
        QObject* popup = lista(QStringLiteral("dolby_vision"))->property("popup").value<QObject*>();
        QVERIFY(popup);
        QTRY_VERIFY(popup->property("opened").toBool());
        QTest::keyClick(janela, Qt::Key_Down);
        QTest::keyClick(janela, Qt::Key_Return);
        QTRY_COMPARE(AppSettings::dolbyVision(), QStringLiteral("off"));
        QCOMPARE(lista(QStringLiteral("dolby_vision"))->property("currentText").toString(),
                 QStringLiteral("Desligado (usar HDR10)"));
        // The others are as they were.
        QCOMPARE(AppSettings::videoQuality(), QStringLiteral("720"));
        QCOMPARE(AppSettings::audioSaida(), QStringLiteral("auto"));
        QCOMPARE(topo()->objectName(), QStringLiteral("dialogoConfiguracoes"));
    }

    // "Idioma padrão" opens its editor over the dialog and leaves it open;
    // "Automático" for both languages removes the stored choice.
    void configuracoesDesktopIdioma()
    {
        const QString chaveGlobal = QStringLiteral("langpref_global");
        QVERIFY(abrirConfiguracoesDesktop());
        QQuickWindow* janela = m_palco->janela.get();
        clicar(QStringLiteral("idiomaPadrao"), 2);
        clicar(QStringLiteral("linha_audio"), 3);
        QTRY_COMPARE(topo()->property("titulo").toString(), QStringLiteral("Áudio"));
        clicar(QStringLiteral("linha_eng"), 3);
        QTRY_COMPARE(LangPrefs::global(), std::optional<LangPref>(LangPref{QStringLiteral("eng"), std::nullopt}));
        // Back on the editor's list, then dismissed: the dialog is still there.
        QTRY_COMPARE(topo()->property("titulo").toString(), QStringLiteral("Idioma padrão"));
        QTRY_VERIFY(aberto(3));
        QTest::keyClick(janela, Qt::Key_Escape);
        QTRY_COMPARE(m_palco->navegador->profundidade(), 2);
        QCOMPARE(topo()->objectName(), QStringLiteral("dialogoConfiguracoes"));

        // Both set, then each back to "Automático": the key goes.
        LangPrefs::setGlobal(LangPref{QStringLiteral("eng"), QStringLiteral("por")});
        clicar(QStringLiteral("idiomaPadrao"), 2);
        clicar(QStringLiteral("linha_audio"), 3);
        QTRY_COMPARE(topo()->property("titulo").toString(), QStringLiteral("Áudio"));
        clicar(QStringLiteral("linha_padrao"), 3);
        QTRY_COMPARE(LangPrefs::global(), std::optional<LangPref>(LangPref{std::nullopt, QStringLiteral("por")}));
        QTRY_COMPARE(topo()->property("titulo").toString(), QStringLiteral("Idioma padrão"));
        clicar(QStringLiteral("linha_legenda"), 3);
        QTRY_COMPARE(topo()->property("titulo").toString(), QStringLiteral("Legenda"));
        clicar(QStringLiteral("linha_padrao"), 3);
        QTRY_VERIFY(!Preferencias::contem(chaveGlobal));
        QCOMPARE(LangPrefs::global(), std::nullopt);
        QTRY_COMPARE(topo()->property("titulo").toString(), QStringLiteral("Idioma padrão"));
        QTRY_VERIFY(aberto(3));
        QTest::keyClick(janela, Qt::Key_Escape);
        QTRY_COMPARE(m_palco->navegador->profundidade(), 2);
        QCOMPARE(topo()->objectName(), QStringLiteral("dialogoConfiguracoes"));
    }

    void sessaoGuardadaSemGiratorio_data() { testes::porApresentacao(); }
    // With the media session already at hand, as at a signed-in start, the
    // home connects as it is made: no spinner is made at all, not even one
    // hidden at once, whose fade-out would go on drawing frames of nothing.
    void sessaoGuardadaSemGiratorio()
    {
        QFETCH(bool, tv);
        QVERIFY(!testes::concluir(TelvioApi::mediaSession()).accessToken.isEmpty());
        QVERIFY(testes::concluir(TelvioApi::cachedMediaSession()));
        HomeScreenState* home = abrirHome(tv);
        QVERIFY(home);
        QCOMPARE(home->condicao(), HomeScreenState::Condicao::Home);
        QCOMPARE(achar(QStringLiteral("carregandoHome")), nullptr);
    }

    // A case that ends while its home is still loading leaves nothing running
    // into the next. Its reads would otherwise go on in the next case: their
    // answers stored in that case's response cache, and their batch queued
    // beside ids the next case hands out again from 0, so one answer could be
    // matched to another read.
    void casoSeguinteNadaHerda()
    {
        // The home's first answers are held back past the case's end.
        m_jf.latenciaMs = 200;
        const auto semLatencia = qScopeGuard([this] { m_jf.latenciaMs = 0; });
        const qsizetype antes = m_jf.lotes().size();
        QVERIFY(abrirHome(false));
        QTRY_VERIFY(m_jf.lotes().size() > antes);
        terminar();

        int pedidos = 0;
        const auto contar = connect(&m_jf.servidor(), &fakes::ServidorFalso::pedidoRecebido, this, [&] { ++pedidos; });
        const auto desligar = qScopeGuard([&] { disconnect(contar); });
        comecar();
        const QDir cache(m_dir.filePath(QStringLiteral("apicache%1").arg(m_caso)));
        // Long enough for the answers held back to land.
        const bool quieto = testes::continua(
            [&] { return pedidos == 0 && cache.entryList(QDir::Files).isEmpty(); }, std::chrono::milliseconds(600));
        QVERIFY2(quieto, qPrintable(QStringLiteral("%1 requests, cached: %2")
                                        .arg(pedidos)
                                        .arg(cache.entryList(QDir::Files).join(QLatin1Char(',')))));
    }

    void estados_data() { testes::porApresentacao(); }
    // The spinner, the error body with its retry, and the notice banner.
    void estados()
    {
        QFETCH(bool, tv);
        backend().falhar(QStringLiteral("media"), FalhaBackend::silencio());
        HomeScreenState* home = abrirHome(tv);
        QVERIFY(home);
        QTRY_VERIFY(achar(QStringLiteral("carregandoHome")) && achar(QStringLiteral("carregandoHome"))->isVisible());
        QVERIFY(capturar(QStringLiteral("home_carregando") + sufixo(tv)));
        m_palco.reset();

        backend().limparFalhas();
        backend().falhar(QStringLiteral("media"), FalhaBackend::comStatus(500));
        backend().definirAviso(QJsonObject{{"nivel", "alerta"}, {"mensagem", "Instabilidade no servidor hoje à noite."}});
        home = abrirHome(tv);
        QVERIFY(home);
        QTRY_COMPARE(home->condicao(), HomeScreenState::Condicao::Falhou);
        QTRY_VERIFY(achar(QStringLiteral("avisoFaixa")));
        QTRY_VERIFY(achar(QStringLiteral("tentarDeNovo")));
        QVERIFY(capturar(QStringLiteral("home_erro") + sufixo(tv)));

        home->mostrarAviso();
        QTRY_VERIFY(achar(tv ? QStringLiteral("dialogoAvisoTv") : QStringLiteral("dialogoAviso")));
        QVERIFY(capturar(QStringLiteral("aviso") + sufixo(tv)));
        m_palco->navegador->voltar();
        QTRY_COMPARE(topo()->objectName(), QStringLiteral("HomeScreen"));

        // The retry reaches the home once the backend answers.
        backend().limparFalhas();
        QQuickItem* tentar = achar(QStringLiteral("tentarDeNovo"));
        QVERIFY(tentar);
        QMetaObject::invokeMethod(tentar, "clicked");
        QTRY_COMPARE(home->condicao(), HomeScreenState::Condicao::Home);
    }

    void fileiraLongaPedeSoOQueCabe_data()
    {
        QTest::addColumn<bool>("incubarNaJanela");
        QTest::newRow("ao longo dos quadros") << true;
        QTest::newRow("de uma vez") << false;
    }
    // A long row asks only for the posters of the cards within its width and
    // cache, whether it was built at once or over the frames after the first
    // row: a card still being built takes its room all the same. Last of the
    // cases: the library it adds stays on the fake server.
    void fileiraLongaPedeSoOQueCabe()
    {
        QFETCH(bool, incubarNaJanela);
        constexpr int filmes = 30;
        static bool acervo = false;
        if (!acervo) {
            m_jf.adicionarAcervo(1, filmes);
            acervo = true;
        }
        // Every poster comes from the server, none from an earlier case's caches.
        m_memoria.esvaziar();
        QVERIFY(QDir(m_dir.filePath(QStringLiteral("imagens"))).removeRecursively());
        // The network thread of the home that went with the last case may
        // still deliver a poster it had sent for: let it come before counting.
        QElapsedTimer quieto;
        quieto.start();
        const auto pedido = connect(&m_jf.servidor(), &fakes::ServidorFalso::pedidoRecebido, this, [&] { quieto.restart(); });
        QTRY_VERIFY(quieto.elapsed() > 300);
        disconnect(pedido);
        m_jf.servidor().limparPedidos();

        HomeScreenState* home = abrirHome(false, incubarNaJanela);
        QVERIFY(home);
        // Every row built whole, the library's two long ones (its newest and
        // its own) among them; what each may ask for is its cards within its
        // width and cache. The rows below the first are built over the frames
        // after it, again after the home rebuilds them as more rows come.
        QSet<QString> cabem;
        const auto todasConstruidas = [&] {
            cabem.clear();
            int longas = 0;
            for (const LinhaFileira& l : home->fileiras()->linhas()) {
                QQuickItem* faixa = testes::itemPorNome(achar(QStringLiteral("fileira_") + l.id), QStringLiteral("faixa"));
                const QList<JfItem> itens = l.itens->linhas();
                if (!faixa || faixa->property("count").toInt() != itens.size())
                    return false;
                const qreal passo = (l.continuar ? 300 : 158) + faixa->property("spacing").toReal();
                const int quantos = int(std::ceil((faixa->width() + faixa->property("cacheBuffer").toReal()) / passo)) + 1;
                longas += itens.size() == filmes ? 1 : 0;
                for (int i = 0; i < std::min(quantos, int(itens.size())); ++i)
                    cabem.insert(itens.at(i).id);
            }
            return longas == 2;
        };
        // The library's rows come after the first entries' (1.2 s later).
        QTRY_VERIFY_WITH_TIMEOUT(todasConstruidas(), 10000);
        // Once the posters asked for have come.
        QTRY_VERIFY(testes::itemPorNome(achar(QStringLiteral("PosterCard")), QStringLiteral("imagem"))
                    && testes::itemPorNome(achar(QStringLiteral("PosterCard")), QStringLiteral("imagem"))->property("status").toInt() == 1);
        QTRY_VERIFY(todasConstruidas());
        QStringList fora;
        for (const fakes::PedidoRecebido& p : m_jf.servidor().pedidos()) {
            const QStringList partes = p.caminho.split(QLatin1Char('/'));
            if (partes.size() == 5 && partes.at(1) == QLatin1String("Items") && partes.at(4) == QLatin1String("Primary")
                && !cabem.contains(partes.at(2)) && !fora.contains(partes.at(2)))
                fora << partes.at(2);
        }
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join(QLatin1Char(','))));
    }
};

TELVIO_TESTE(QGuiApplication, TstHomeTela)
#include "tst_hometela.moc"
