// The TV player's segments and countdowns on the scripted host with the
// manual clock: skip offers and countdowns, the end of the video, "Ainda está
// assistindo?", the switch to another episode through a see-through page
// above the playing one, and the season's episodes for the episodes menu.
#include "support/ProgramaDeTestes.h"

#include "app/navegacao/Navegador.h"
#include "app/navegacao/RegistroTelas.h"
#include "core/jellyfin/ApiCache.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/AppSettings.h"
#include "features/player/tv/TvPlayerScreenState.h"
#include "fakes/JellyfinFalso.h"
#include "support/BancadaTvPlayer.h"
#include "support/Continua.h"
#include "support/Concluir.h"

#include <QJsonArray>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;

namespace {

constexpr qint64 ticksPorSegundo = 10000000;

// One media-segment record, as the server lists them.
QJsonObject trecho(const char* tipo, qint64 inicioS, qint64 fimS)
{
    return {{"Id", QStringLiteral("%1-%2-%3").arg(tipo).arg(inicioS).arg(fimS)},
            {"Type", tipo},
            {"StartTicks", inicioS * ticksPorSegundo},
            {"EndTicks", fimS * ticksPorSegundo}};
}

// A media source of the given height, as "MediaSources" carries it.
QJsonObject versao(const QString& id, int altura)
{
    return {{"Id", id},
            {"Name", QString::number(altura) + QStringLiteral("p")},
            {"MediaStreams", QJsonArray{QJsonObject{{"Type", "Video"}, {"Index", 0}, {"Height", altura},
                                                    {"Width", altura * 16 / 9}}}}};
}

} // namespace

class TstTvPlayerSegmentos : public QObject, public BancadaTvPlayer {
    Q_OBJECT

    // The series' episodes in catalogue order: T1E1, T1E2, T1E3, T2E1, T2E2.
    JfItem episodio(int indice) const
    {
        return JfItem::fromJson(m_jf->item(m_jf->itensDoTipo(QStringLiteral("Episode")).value(indice)));
    }

    TvPlayerScreen telaDoEpisodio(int indice, int seguidos = 0) const
    {
        TvPlayerScreen t = tela();
        t.item = episodio(indice);
        t.seguidos = seguidos;
        return t;
    }

    // Every item's segments from now on.
    void servirSegmentos(const QJsonArray& itens)
    {
        m_jf->substituir(QStringLiteral("/MediaSegments/([^/]+)"), [itens](const fakes::PedidoRecebido&, const QString&) {
            return fakes::RespostaJf::ok(
                QJsonObject{{"Items", itens}, {"TotalRecordCount", itens.size()}, {"StartIndex", 0}});
        });
    }

    // Opened, its view set up, the segments read and the next episode looked up.
    TvPlayerScreenState* abrirPronto(const TvPlayerScreen& t, int& id)
    {
        TvPlayerScreenState* estado = abrir(t);
        id = estado ? aberta(estado) : -1;
        if (id < 0)
            return nullptr;
        const bool esperaProximo = t.item.isEpisode() && t.item.id != m_jf->itensDoTipo(QStringLiteral("Episode")).last();
        if (!QTest::qWaitFor([&] { return !estado->segmentos()->lista().isEmpty() && estado->segmentos()->temProximo() == esperaProximo; },
                             5000))
            return nullptr;
        return estado;
    }

    // The player on top of the stack, when it is another one.
    TvPlayerScreenState* novoAcima(const TvPlayerScreenState* antigo) const
    {
        auto* novo = estadoDaTela<TvPlayerScreenState>(m_palco->navegador->topo());
        return novo == antigo ? nullptr : novo;
    }

    // Lets `segundos` of the countdowns pass, one second at a time.
    void passar(int segundos)
    {
        for (int i = 0; i < segundos; ++i)
            m_relogio->avancar(1s);
    }

    // The old player switching, the new one above it with its view set up.
    TvPlayerScreenState* trocar(TvPlayerScreenState* antigo, int& idNovo)
    {
        antigo->tocarProximo();
        TvPlayerScreenState* novo = novoAcima(antigo);
        if (!novo)
            return nullptr;
        if (!QTest::qWaitFor([&] { return vistaDe(novo) > 0; }, 5000))
            return nullptr;
        idNovo = vistaDe(novo);
        m_anfitriao->responder(idNovo, QStringLiteral("state"), leitura(0, false, true));
        // The 20 s wait is armed with the poll, once the stream is open.
        if (!QTest::qWaitFor([&] { return m_relogio->temAlarmeEm(TvPlayerScreenState::esperaPronto); }, 5000))
            return nullptr;
        return novo;
    }

private slots:
    void initTestCase() { ouvirErrosRelatados(); }
    void init()
    {
        prepararBancada();
        servirSegmentos({trecho("Intro", 10, 20), trecho("Outro", 540, 580)});
    }
    void cleanup()
    {
        desmontarBancada();
        ApiCache::usarPasta({});
    }

    // What a reading inside a segment starts, and what the countdown's end does.
    void contagemDoPulo_data()
    {
        QTest::addColumn<bool>("ehEpisodio");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("autoAbertura");
        QTest::addColumn<bool>("autoCreditos");
        QTest::addColumn<int>("segundos");   // -1: only offered for skipping
        QTest::addColumn<QString>("efeito");
        QTest::newRow("créditos com próximo, preferência ligada: 5 s") << true << "Outro" << false << true << 5 << "troca";
        QTest::newRow("créditos com próximo, preferência desligada: 10 s")
            << true << "Outro" << true << false << 10 << "troca";
        QTest::newRow("abertura com preferência: 3 s") << true << "Intro" << true << false << 3 << "busca";
        QTest::newRow("abertura sem preferência: só a oferta") << true << "Intro" << false << true << -1 << "";
        QTest::newRow("créditos sem próximo: só a oferta") << false << "Outro" << true << true << -1 << "";
    }
    void contagemDoPulo()
    {
        QFETCH(bool, ehEpisodio);
        QFETCH(QString, tipo);
        QFETCH(bool, autoAbertura);
        QFETCH(bool, autoCreditos);
        QFETCH(int, segundos);
        QFETCH(QString, efeito);
        AppSettings::setAutoSkipIntro(autoAbertura);
        AppSettings::setAutoSkipCredits(autoCreditos);
        const bool abertura = tipo == QLatin1String("Intro");
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(ehEpisodio ? telaDoEpisodio(0) : tela(), id);
        QVERIFY(estado);
        const qint64 dentroMs = abertura ? 12000 : 550000;
        ler(estado, id, leitura(dentroMs, true));
        if (segundos < 0) {
            ler(estado, id, leitura(dentroMs + 500, true));
            QVERIFY(estado->segmentos()->pulavel());
            QCOMPARE(estado->segmentos()->atualEhAbertura(), abertura);
            passar(15);
            QVERIFY(!estado->segmentos()->pulandoAtivo());
            QCOMPARE(quantas(id, QStringLiteral("seekTo")), 0);
            QCOMPARE(m_palco->navegador->profundidade(), 2);
            return;
        }
        QVERIFY(estado->segmentos()->pulandoAtivo());
        QCOMPARE(estado->segmentos()->pulandoEhAbertura(), abertura);
        QCOMPARE(estado->segmentos()->puloRestante(), segundos);
        QCOMPARE(estado->segmentos()->puloTotal(), segundos);
        passar(segundos - 1);
        QCOMPARE(estado->segmentos()->puloRestante(), 1);
        // Credits leading to the next episode are not offered for skipping: the countdown is the offer.
        QCOMPARE(estado->segmentos()->pulavel(), abertura);
        QCOMPARE(quantas(id, QStringLiteral("seekTo")), 0);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        passar(1);
        QVERIFY(!estado->segmentos()->pulandoAtivo());
        if (efeito == QLatin1String("busca")) {
            QTRY_COMPARE(quantas(id, QStringLiteral("seekTo")), 1);
            QCOMPARE(argumentosDe(id, QStringLiteral("seekTo"))->toMap().value("ms"), i64(20000));
            QCOMPARE(m_palco->navegador->profundidade(), 2);
        } else {
            TvPlayerScreenState* novo = novoAcima(estado);
            QVERIFY(novo);
            QVERIFY(estado->segmentos()->trocando());
            QCOMPARE(novo->argumentos().item.id, episodio(1).id);
            // The first automatic step in a row.
            QCOMPARE(novo->argumentos().seguidos, 1);
            QVERIFY(!novo->pronto());
            QVERIFY(!paginaDe(novo)->property("opaca").toBool());
        }
    }

    // Leaving the segment or cancelling (what Back does) stops the countdown
    // for good; the credits play on without an offer and the end still
    // leads to the next episode.
    void contagemDoPuloInterrompida_data()
    {
        QTest::addColumn<bool>("cancelada");
        QTest::newRow("saiu do segmento") << false;
        QTest::newRow("cancelada") << true;
    }
    void contagemDoPuloInterrompida()
    {
        QFETCH(bool, cancelada);
        AppSettings::setAutoSkipCredits(true);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(telaDoEpisodio(0), id);
        QVERIFY(estado);
        ler(estado, id, leitura(550000, true));
        QCOMPARE(estado->segmentos()->puloRestante(), 5);
        passar(1);
        QCOMPARE(estado->segmentos()->puloRestante(), 4);
        if (cancelada) {
            estado->segmentos()->regras().cancelarPulo();
        } else {
            // Seeking back before the credits.
            m_anfitriao->responder(id, QStringLiteral("state"), leitura(500000, true));
            passar(1);
        }
        QVERIFY(!estado->segmentos()->pulandoAtivo());
        // Back in the credits, or still in them: no countdown again, no offer.
        ler(estado, id, leitura(551000, true));
        passar(10);
        QVERIFY(!estado->segmentos()->pulandoAtivo());
        QVERIFY(!estado->segmentos()->pulavel());
        QVERIFY(!novoAcima(estado));
        ler(estado, id, leitura(600000, false, false, true));
        QCOMPARE(estado->segmentos()->contagem(), RegrasSegmentos::contagemProximo);
    }

    // The third automatic episode in a row asks first; "Continuar
    // assistindo" starts the next one as if the user had chosen it.
    void aindaAssistindo_data()
    {
        QTest::addColumn<bool>("pelosCreditos");
        QTest::addColumn<int>("seguidos");
        QTest::addColumn<bool>("pergunta");
        QTest::newRow("créditos, segundo seguido: troca") << true << 1 << false;
        QTest::newRow("créditos, terceiro seguido: pausa e pergunta") << true << 2 << true;
        QTest::newRow("fim, segundo seguido: troca") << false << 1 << false;
        QTest::newRow("fim, terceiro seguido: pergunta sem pausa") << false << 2 << true;
    }
    void aindaAssistindo()
    {
        QFETCH(bool, pelosCreditos);
        QFETCH(int, seguidos);
        QFETCH(bool, pergunta);
        AppSettings::setAutoSkipCredits(true);
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(telaDoEpisodio(0, seguidos), id);
        QVERIFY(estado);
        int segundos = RegrasSegmentos::puloCreditosAuto;
        if (pelosCreditos) {
            ler(estado, id, leitura(550000, true));
        } else {
            ler(estado, id, leitura(600000, false, false, true));
            segundos = RegrasSegmentos::contagemProximo;
            QCOMPARE(estado->segmentos()->contagem(), segundos);
            // Every later poll still sees the end; the countdown goes on undisturbed.
            passar(1);
            QCOMPARE(estado->segmentos()->contagem(), segundos - 1);
            segundos -= 1;
        }
        passar(segundos);
        if (!pergunta) {
            TvPlayerScreenState* novo = novoAcima(estado);
            QVERIFY(novo);
            QCOMPARE(novo->argumentos().seguidos, seguidos + 1);
            return;
        }
        QVERIFY(estado->segmentos()->aindaAssistindo());
        QVERIFY(!novoAcima(estado));
        QCOMPARE(estado->segmentos()->contagem(), -1);
        QCOMPARE(quantas(id, QStringLiteral("pause")), pelosCreditos ? 1 : 0);
        // While it asks, neither the end nor the credits start anything.
        ler(estado, id, leitura(600000, false, false, true));
        passar(10);
        QVERIFY(!novoAcima(estado));
        QCOMPARE(estado->segmentos()->contagem(), -1);
        estado->continuarAssistindo();
        QVERIFY(!estado->segmentos()->aindaAssistindo());
        TvPlayerScreenState* novo = novoAcima(estado);
        QVERIFY(novo);
        QCOMPARE(novo->argumentos().seguidos, 0);
    }

    // The end is handled once per player: a cancelled countdown does not
    // come back when the video ends again; the end of a title without a
    // next episode closes it, a downloaded file too.
    void fimUmaVez_data()
    {
        QTest::addColumn<bool>("ehEpisodio");
        QTest::addColumn<bool>("arquivo");
        QTest::newRow("episódio: contagem cancelada não volta") << true << false;
        QTest::newRow("filme: fecha") << false << false;
        QTest::newRow("filme baixado: fecha") << false << true;
    }
    void fimUmaVez()
    {
        QFETCH(bool, ehEpisodio);
        QFETCH(bool, arquivo);
        TvPlayerScreen t = ehEpisodio ? telaDoEpisodio(0) : tela();
        if (arquivo)
            t.filePath = QStringLiteral("/tmp/a travessia.mkv");
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(t, id);
        QVERIFY(estado);
        m_anfitriao->responder(id, QStringLiteral("state"), leitura(600000, false, false, true));
        m_relogio->avancar(TvPlayerScreenState::intervaloEstado);
        if (!ehEpisodio) {
            QVERIFY(fechado(estado));
            QTRY_COMPARE(relatos("/Sessions/Playing/Stopped").size(), 1);
            return;
        }
        QTRY_COMPARE(estado->segmentos()->contagem(), RegrasSegmentos::contagemProximo);
        passar(2);
        QCOMPARE(estado->segmentos()->contagem(), RegrasSegmentos::contagemProximo - 2);
        estado->cancelarContagem();
        QCOMPARE(estado->segmentos()->contagem(), -1);
        ler(estado, id, leitura(300000, true));
        ler(estado, id, leitura(600000, false, false, true));
        passar(10);
        QCOMPARE(estado->segmentos()->contagem(), -1);
        QVERIFY(!novoAcima(estado));
        QCOMPARE(m_palco->navegador->profundidade(), 2);
    }

    // Credits without a next episode, skipped by hand (OK on the video):
    // near the end there is nothing left to see and the player closes;
    // otherwise it seeks past them. An unknown duration never closes.
    void pularCreditosSemProximo_data()
    {
        QTest::addColumn<qint64>("fimS");
        QTest::addColumn<qint64>("duracaoMs");
        QTest::addColumn<bool>("fecha");
        QTest::newRow("terminam no fim") << qint64(600) << qint64(600000) << true;
        QTest::newRow("terminam 10 s antes") << qint64(590) << qint64(600000) << true;
        QTest::newRow("terminam 11 s antes") << qint64(589) << qint64(600000) << false;
        QTest::newRow("duração desconhecida") << qint64(600) << qint64(0) << false;
    }
    void pularCreditosSemProximo()
    {
        QFETCH(qint64, fimS);
        QFETCH(qint64, duracaoMs);
        QFETCH(bool, fecha);
        servirSegmentos({trecho("Outro", 540, fimS)});
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(tela(), id);
        QVERIFY(estado);
        ler(estado, id, leitura(550000, true, false, false, duracaoMs));
        QVERIFY(estado->segmentos()->pulavel());
        estado->segmentos()->regras().pularSegmento(*estado->segmentos()->regras().segmentoAtual());
        if (fecha) {
            QVERIFY(fechado(estado));
            return;
        }
        QTRY_COMPARE(quantas(id, QStringLiteral("seekTo")), 1);
        QCOMPARE(argumentosDe(id, QStringLiteral("seekTo"))->toMap().value("ms"), i64(fimS * 1000));
        QVERIFY(!estado->segmentos()->pulavel());
        QCOMPARE(m_palco->navegador->profundidade(), 2);
    }

    void linhaDoProximo()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(telaDoEpisodio(2), id);
        QVERIFY(estado);
        QCOMPARE(estado->segmentos()->linhaProximo(), QStringLiteral("T2:E1 · Episódio 1"));
        m_jf->mesclarNoItem(m_jf->itensDoTipo(QStringLiteral("Episode")).value(1),
                            QJsonObject{{"IndexNumber", QJsonValue::Null}, {"ParentIndexNumber", QJsonValue::Null},
                                        {"Name", "Sem número"}});
        QPointer<TvPlayerScreenState> outro = abrirPronto(telaDoEpisodio(0), id);
        QVERIFY(outro);
        QCOMPARE(outro->segmentos()->linhaProximo(), QStringLiteral("T?:E? · Sem número"));
    }

    // The new player takes over when it is ready, whatever made it ready:
    // the old one is paused, stops polling, leaves the stack and reports
    // its stop.
    void entrega_data()
    {
        QTest::addColumn<QString>("causa");
        QTest::newRow("primeiro quadro") << "quadro";
        QTest::newRow("erro") << "erro";
        QTest::newRow("20 s") << "tempo";
    }
    void entrega()
    {
        QFETCH(QString, causa);
        if (causa != QLatin1String("quadro")) {
            ConfiguracaoAnfitriao semImagem;
            semImagem.modosSemImagem = QStringList{QStringLiteral("auto")};
            montar(semImagem);
        }
        // The old player draws in the mode that needs no watchdog, so only
        // the new one goes without a picture.
        if (causa != QLatin1String("quadro"))
            AppSettings::setVideoRender(QStringLiteral("classico"));
        int id = -1;
        QPointer<TvPlayerScreenState> antigo = abrirPronto(telaDoEpisodio(0), id);
        QVERIFY(antigo);
        AppSettings::setVideoRender(QStringLiteral("auto"));
        const QString sessao = antigo->playSessionId();
        int idNovo = -1;
        QPointer<TvPlayerScreenState> novo = trocar(antigo, idNovo);
        QVERIFY(novo);
        QVERIFY(antigo->segmentos()->trocando());
        QCOMPARE(m_palco->navegador->profundidade(), 3);
        if (causa != QLatin1String("quadro")) {
            // Until then the old one plays on underneath, and keeps polling.
            ler(antigo, id, leitura(3000, true));
            QVERIFY(!novo->pronto());
        }
        QCOMPARE(quantas(id, QStringLiteral("pause")), 0);
        if (causa == QLatin1String("quadro")) {
            QTRY_VERIFY(novo->exo()->primeiroQuadro());
            m_relogio->avancar(TvPlayerScreenState::intervaloEstado);
        } else if (causa == QLatin1String("erro")) {
            concluir(m_anfitriao->chamar(idNovo, QStringLiteral("error"), QStringLiteral("ERROR_CODE_DECODING_FAILED")));
        } else {
            // Half a second of it went by in the reading above.
            m_relogio->avancar(TvPlayerScreenState::esperaPronto - TvPlayerScreenState::intervaloEstado - 1s);
            QVERIFY(!novo->pronto());
            QCOMPARE(quantas(id, QStringLiteral("pause")), 0);
            m_relogio->avancar(1s);
        }
        QTRY_VERIFY(novo->pronto());
        QVERIFY(paginaDe(novo)->property("opaca").toBool());
        QTRY_VERIFY(antigo.isNull());
        QCOMPARE(quantas(id, QStringLiteral("pause")), 1);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        QCOMPARE(m_palco->navegador->topo(), paginaDe(novo));
        QTRY_COMPARE(relatos("/Sessions/Playing/Stopped").size(), 1);
        QCOMPARE(relatos("/Sessions/Playing/Stopped").first().value("PlaySessionId").toString(), sessao);
        QVERIFY(novo);
    }

    // Closing the new player before it shows its picture returns to the old
    // one, which plays on; the end it met meanwhile is handled afterwards.
    void novoFechadoAntesDePronto()
    {
        ConfiguracaoAnfitriao semImagem;
        semImagem.modosSemImagem = QStringList{QStringLiteral("auto")};
        montar(semImagem);
        int id = -1;
        QPointer<TvPlayerScreenState> antigo = abrirPronto(telaDoEpisodio(0), id);
        QVERIFY(antigo);
        int idNovo = -1;
        QPointer<TvPlayerScreenState> novo = trocar(antigo, idNovo);
        QVERIFY(novo);
        // A switch under way ignores the end.
        ler(antigo, id, leitura(600000, false, false, true));
        QCOMPARE(antigo->segmentos()->contagem(), -1);
        QVERIFY(m_palco->navegador->voltar());
        QTRY_VERIFY(!antigo->segmentos()->trocando());
        QTRY_VERIFY(novo.isNull());
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        QCOMPARE(m_palco->navegador->topo(), paginaDe(antigo));
        QCOMPARE(quantas(id, QStringLiteral("pause")), 0);
        ler(antigo, id, leitura(600000, false, false, true));
        QCOMPARE(antigo->segmentos()->contagem(), RegrasSegmentos::contagemProximo);
        // And it can switch again.
        antigo->tocarProximo();
        QVERIFY(novoAcima(antigo));
    }

    // The countdown runs out and the next player is left before it shows a
    // picture: the card's last number goes with the switch, and the remote
    // works the video again (Up shows the controls).
    void trocaDaContagemAbandonada()
    {
        ConfiguracaoAnfitriao semImagem;
        semImagem.modosSemImagem = QStringList{QStringLiteral("auto")};
        montar(semImagem);
        int id = -1;
        QPointer<TvPlayerScreenState> antigo = abrirPronto(telaDoEpisodio(0), id);
        QVERIFY(antigo);
        m_palco->janela->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_palco->janela.get()));
        ler(antigo, id, leitura(600000, false, false, true));
        QCOMPARE(antigo->segmentos()->contagem(), RegrasSegmentos::contagemProximo);
        passar(RegrasSegmentos::contagemProximo);
        QPointer<TvPlayerScreenState> novo = novoAcima(antigo);
        QVERIFY(novo);
        QVERIFY(antigo->segmentos()->trocando());
        QVERIFY(m_palco->navegador->voltar());
        QTRY_VERIFY(novo.isNull());
        QTRY_VERIFY(!antigo->segmentos()->trocando());
        QCOMPARE(antigo->segmentos()->contagem(), -1);
        QQuickItem* foco = m_palco->janela->activeFocusItem();
        QTRY_VERIFY((foco = m_palco->janela->activeFocusItem()) && foco == achar(antigo, "focoTela"));
        QVERIFY(foco->isVisible() && foco->isEnabled());
        QVERIFY(!itemPorNome(paginaDe(antigo), QStringLiteral("contagemCurtaTv"))
                || !itemPorNome(paginaDe(antigo), QStringLiteral("contagemCurtaTv"))->isVisible());
        QTest::keyClick(m_palco->janela.get(), Qt::Key_Up);
        QTRY_VERIFY(antigo->overlayVisivel());
    }

    // A next player whose page cannot be built leaves this one playing and free to try again.
    void paginaQueNaoSeFaz()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(telaDoEpisodio(0), id);
        QVERIFY(estado);
        RegistroTelas& registro = RegistroTelas::de(m_palco->engine);
        delete registro.componente(TvPlayerScreen::nomeTela.toString());
        QTest::ignoreMessage(QtWarningMsg, "no screen named \"tvPlayerScreen\"");
        estado->tocarProximo();
        QVERIFY(!estado->segmentos()->trocando());
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        ler(estado, id, leitura(4000, true));
        QCOMPARE(quantas(id, QStringLiteral("pause")), 0);
        QTest::ignoreMessage(QtWarningMsg, "no screen named \"tvPlayerScreen\"");
        estado->tocarProximo();
        QVERIFY(!estado->segmentos()->trocando());
    }

    // The new player's version is the one of the quality class playing now.
    void versaoDoProximo_data()
    {
        QTest::addColumn<QString>("fonteAtual");
        QTest::addColumn<QJsonArray>("versoesDoProximo");
        QTest::addColumn<QString>("esperada");   // empty: the server's choice
        const QJsonArray duas{versao("prox-hd", 1080), versao("prox-4k", 2160)};
        QTest::newRow("4K pede 4K") << "atual-4k" << duas << "prox-4k";
        QTest::newRow("HD pede HD") << "atual-hd" << duas << "prox-hd";
        QTest::newRow("uma versão só: a do servidor") << "atual-4k" << QJsonArray{versao("prox-4k", 2160)} << "";
    }
    void versaoDoProximo()
    {
        QFETCH(QString, fonteAtual);
        QFETCH(QJsonArray, versoesDoProximo);
        QFETCH(QString, esperada);
        const QStringList episodios = m_jf->itensDoTipo(QStringLiteral("Episode"));
        m_jf->mesclarNoItem(episodios.value(0), QJsonObject{{"MediaSources", QJsonArray{versao("atual-hd", 1080),
                                                                                         versao("atual-4k", 2160)}}});
        m_jf->mesclarNoItem(episodios.value(1), QJsonObject{{"MediaSources", versoesDoProximo}});
        TvPlayerScreen t = telaDoEpisodio(0);
        t.sourceId = fonteAtual;
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(t, id);
        QVERIFY(estado);
        estado->tocarProximo();
        TvPlayerScreenState* novo = novoAcima(estado);
        QVERIFY(novo);
        QCOMPARE(novo->argumentos().sourceId.value_or(QString()), esperada);
    }

    // The old player goes while the new one is still opening: by a close
    // from under it or by the server's stop. The new one then takes over
    // nothing and stays, or goes as well when the stop reached it too.
    void antigoSomeNaTroca_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("novoFecha");
        QTest::newRow("antigo removido, novo fica pronto") << "removido" << false;
        QTest::newRow("antigo removido, novo fechado") << "removido" << true;
        QTest::newRow("parada remota só do antigo") << "parada" << false;
        QTest::newRow("parada remota dos dois") << "paradaDosDois" << true;
    }
    void antigoSomeNaTroca()
    {
        QFETCH(QString, como);
        QFETCH(bool, novoFecha);
        int id = -1;
        QPointer<TvPlayerScreenState> antigo = abrirPronto(telaDoEpisodio(0), id);
        QVERIFY(antigo);
        if (como != QLatin1String("removido"))
            QTRY_COMPARE_WITH_TIMEOUT(m_jf->socket().conexoesAbertas(), 1, 10000);
        antigo->tocarProximo();
        QPointer<TvPlayerScreenState> novo = novoAcima(antigo);
        QVERIFY(novo);
        if (como == QLatin1String("removido")) {
            QVERIFY(m_palco->navegador->remover(paginaDe(antigo)));
        } else {
            if (como == QLatin1String("paradaDosDois"))
                QTRY_COMPARE_WITH_TIMEOUT(m_jf->socket().conexoesAbertas(), 2, 10000);
            // Before the new player's own session is connected, the stop reaches only the old one.
            m_jf->socket().stop();
        }
        QTRY_VERIFY(antigo.isNull());
        if (como == QLatin1String("removido") && novoFecha)
            QVERIFY(m_palco->navegador->voltar());
        if (novoFecha) {
            QTRY_VERIFY(novo.isNull());
            QCOMPARE(m_palco->navegador->profundidade(), 1);
            return;
        }
        QTRY_VERIFY(vistaDe(novo) > 0);
        const int idNovo = vistaDe(novo);
        m_anfitriao->responder(idNovo, QStringLiteral("state"), leitura(0, false, true));
        QTRY_VERIFY(novo->exo()->primeiroQuadro());
        QTRY_VERIFY((m_relogio->avancar(TvPlayerScreenState::intervaloEstado), novo->pronto()));
        QVERIFY(continua([&] { return novo && m_palco->navegador->profundidade() == 2
                                      && quantas(idNovo, QStringLiteral("pause")) == 0; }));
        QVERIFY(novo);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        QCOMPARE(m_palco->navegador->topo(), paginaDe(novo));
        QCOMPARE(quantas(idNovo, QStringLiteral("pause")), 0);
    }

    // The episodes menu's list: the cache's at once, then the server's; a
    // failing server leaves what the cache gave; loaded once per player.
    void episodios_data()
    {
        QTest::addColumn<bool>("comCache");
        QTest::addColumn<bool>("servidorFalha");
        QTest::addColumn<QStringList>("nomes");
        const QStringList doServidor{"Episódio 1", "Episódio 2 (nova versão)", "Episódio 3"};
        const QStringList doCache{"Episódio 1", "Episódio 2", "Episódio 3"};
        QTest::newRow("cache, depois servidor") << true << false << doServidor;
        QTest::newRow("cache, servidor falha") << true << true << doCache;
        QTest::newRow("sem cache") << false << false << doServidor;
        QTest::newRow("sem cache, servidor falha") << false << true << QStringList{};
    }
    void episodios()
    {
        QFETCH(bool, comCache);
        QFETCH(bool, servidorFalha);
        QFETCH(QStringList, nomes);
        ApiCache::usarPasta(m_dir.filePath(QStringLiteral("apicache-") + QTest::currentDataTag()));
        const JfItem atual = episodio(0);
        const std::shared_ptr<JellyfinClient> cliente = clienteDo(*m_jf);
        if (comCache) {
            concluir(cliente->episodes(*atual.seriesId, *atual.seasonId));
            QTRY_VERIFY(concluir(cliente->episodesFromCache(*atual.seriesId, *atual.seasonId)).has_value());
        } else {
            QVERIFY(!concluir(cliente->episodesFromCache(*atual.seriesId, *atual.seasonId)));
        }
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(telaDoEpisodio(0), id);
        QVERIFY(estado);
        // The season's list as the server has it now, and what the menu held when it was asked.
        const QStringList ids = m_jf->itensDoTipo(QStringLiteral("Episode")).mid(0, 3);
        int pedidos = 0;
        std::optional<int> linhasAoPedir;
        m_jf->substituir(QStringLiteral("/Shows/([^/]+)/Episodes"),
                         [&, ids](const fakes::PedidoRecebido& pedido, const QString&) {
                             if (pedido.parametro("seasonId").isEmpty())
                                 return fakes::RespostaJf::naoEncontrado();
                             ++pedidos;
                             linhasAoPedir = estado ? int(estado->episodios()->linhas().size()) : -1;
                             if (servidorFalha)
                                 return fakes::RespostaJf::vazia(500);
                             QJsonArray lista;
                             for (const QString& e : ids) {
                                 QJsonObject dto = m_jf->item(e);
                                 if (e == ids.value(1))
                                     dto.insert("Name", "Episódio 2 (nova versão)");
                                 lista.append(dto);
                             }
                             return fakes::RespostaJf::ok(
                                 QJsonObject{{"Items", lista}, {"TotalRecordCount", lista.size()}, {"StartIndex", 0}});
                         });
        concluir(estado->carregarEpisodios());
        QVERIFY(!estado->carregandoEpisodios());
        QCOMPARE(pedidos, 1);
        QCOMPARE(linhasAoPedir, std::optional<int>(comCache ? 3 : 0));
        QStringList vistos;
        for (const JfItem& e : estado->episodios()->linhas())
            vistos << e.name;
        QCOMPARE(vistos, nomes);
        concluir(estado->carregarEpisodios());
        // A list in hand is not asked for again; an empty one is.
        QCOMPARE(pedidos, nomes.isEmpty() ? 2 : 1);
    }

    // A film has no season to list.
    void episodiosDeFilme()
    {
        int id = -1;
        QPointer<TvPlayerScreenState> estado = abrirPronto(tela(), id);
        QVERIFY(estado);
        QSignalSpy mudancas(estado.data(), &TvPlayerScreenState::episodiosMudaram);
        concluir(estado->carregarEpisodios());
        QCOMPARE(mudancas.count(), 0);
        QCOMPARE(estado->episodios()->rowCount(), 0);
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerSegmentos)
#include "tst_tvplayersegmentos.moc"
