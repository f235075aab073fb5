// The desktop player's state over real libmpv: segments, skipping, the
// next-episode countdown and hand-over, the automatic track choice, the
// track panels and the statistics.
#include "support/ProgramaDeTestes.h"
#include "support/JanelaVideo.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/RegistroTelas.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LangPrefs.h"
#include "motor/BibliotecaMpv.h"
#include "motor/MotorMpv.h"
#include "features/player/PlayerScreen.h"
#include "features/player/TrackPanelState.h"
#include "fakes/JellyfinFalso.h"
#include "support/BancadaPlayer.h"
#include "fakes/MidiaGerada.h"
#include "support/Palco.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/Continua.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using fakes::PedidoRecebido;
using fakes::VideoDeTeste;
using fakes::gerarVideo;

namespace {

struct Trecho {
    const char* tipo;
    double inicio;
    double fim;
};

QJsonObject segmento(const Trecho& t)
{
    return QJsonObject{{"Type", t.tipo}, {"StartTicks", qint64(t.inicio * 1e7)}, {"EndTicks", qint64(t.fim * 1e7)}};
}

} // namespace

Q_DECLARE_METATYPE(QList<Trecho>)

class TstPlayerEstado : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;      // 30 s
    QString m_curto;      // 4 s, for runs to the end
    QString m_faixas;     // tracks with languages, titles, channels and a forced one
    QString m_demo;       // 8 s, as the demo service's episodes
    int m_buscasProximo = 0;
    bool m_comProximo = false;

    void servirSegmentos(const QList<Trecho>& trechos)
    {
        QJsonArray itens;
        for (const Trecho& t : trechos)
            itens.append(segmento(t));
        BancadaPlayer::servirSegmentos(itens);
    }

    JfItem episodio() const
    {
        JfItem item;
        item.id = m_id;
        item.name = QStringLiteral("O Começo");
        item.type = QStringLiteral("Episode");
        item.seriesId = QStringLiteral("serie-1");
        item.seriesName = QStringLiteral("A Série");
        item.indexNumber = 1;
        item.parentIndexNumber = 1;
        return item;
    }

    PlayerScreenState* abrir(int seguidos = 0, std::optional<QString> arquivo = std::nullopt)
    {
        PlayerScreen p;
        p.client = clienteDo(*m_jf);
        p.item = episodio();
        p.posicaoInicial = 0us;
        p.seguidos = seguidos;
        p.filePath = std::move(arquivo);
        return m_palco->abrir<PlayerScreenState>(p);
    }

    PlayerScreenState* topo() const { return estadoDaTela<PlayerScreenState>(m_palco->navegador->topo()); }

    // Plays until the segments are known, then holds still at `segundos`.
    static bool pararEm(PlayerScreenState* estado, double segundos)
    {
        MotorMpv* motor = estado->motor();
        if (!QTest::qWaitFor([&] { return motor->posicao() > 0.2; }, 20000))
            return false;
        motor->pausar();
        motor->buscar(segundos);
        return QTest::qWaitFor([&] { return std::abs(motor->posicao() - segundos) < 0.05 && !motor->tocando(); }, 10000);
    }

    static bool esperarSegmentos(PlayerScreenState* estado)
    {
        return QTest::qWaitFor([&] { return !estado->segmentos().isEmpty(); }, 20000);
    }

    // Once the next episode is known, plays to the end: the countdown at 5.
    static bool contarNoFim(PlayerScreenState* estado)
    {
        return QTest::qWaitFor([&] { return estado->temProximo(); }, 10000) && irAoFim(estado)
               && QTest::qWaitFor([&] { return estado->contagem() == 5; }, 10000);
    }

    // Next episodes made up by the test, counted.
    void instalarBusca()
    {
        PlayerScreenState::definirBuscaProximo([this](JellyfinClient&, JfItem atual) -> QCoro::Task<std::optional<JfItem>> {
            ++m_buscasProximo;
            if (!m_comProximo)
                co_return std::nullopt;
            co_return episodioSeguinte(atual);
        });
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("longo"), {.segundos = 30});
        m_curto = gerarVideo(m_dir.path(), QStringLiteral("curto"), {.segundos = 4});
        VideoDeTeste f;
        // Long enough not to end, and close its page, during a test.
        f.segundos = 30;
        f.audios = {{QStringLiteral("por"), QString(), 2}, {QStringLiteral("eng"), QStringLiteral("Dolby Atmos"), 8},
                    {QStringLiteral("fre")}};
        f.legendas = {{QStringLiteral("eng")}, {QStringLiteral("por"), QStringLiteral("Forçada"), 1, true},
                      {QString(), QString()}};
        m_faixas = gerarVideo(m_dir.path(), QStringLiteral("faixas"), f);
        m_demo = gerarVideo(m_dir.path(), QStringLiteral("demo"), {.segundos = 8});
        QVERIFY(!m_video.isEmpty() && !m_curto.isEmpty() && !m_faixas.isEmpty() && !m_demo.isEmpty());
        PlayerScreenState::definirAjusteMotor([](MotorMpv& motor) { semSom(motor); });
        instalarBusca();
    }

    void cleanupTestCase() { PlayerScreenState::definirBuscaProximo({}); }

    void init()
    {
        QVERIFY(montar(m_dir, m_video));
        servirSegmentos({});
        m_buscasProximo = 0;
        m_comProximo = false;
    }

    void cleanup() { desmontar(); }

    void posicaoNosSegmentos_data()
    {
        QTest::addColumn<QList<Trecho>>("trechos");
        QTest::addColumn<double>("posicao");
        QTest::addColumn<QString>("pilula");
        QTest::newRow("no início está dentro") << QList<Trecho>{{"Intro", 5, 10}} << 5.0 << "Pular abertura";
        QTest::newRow("no fim está fora") << QList<Trecho>{{"Intro", 5, 10}} << 10.0 << "";
        QTest::newRow("sobrepostos: o primeiro vale")
            << QList<Trecho>{{"Outro", 4, 12}, {"Intro", 5, 10}} << 6.0 << "Pular créditos";
        QTest::newRow("fora de todos") << QList<Trecho>{{"Intro", 5, 10}, {"Outro", 20, 30}} << 15.0 << "";
    }

    void posicaoNosSegmentos()
    {
        QFETCH(QList<Trecho>, trechos);
        QFETCH(double, posicao);
        QFETCH(QString, pilula);
        servirSegmentos(trechos);
        PlayerScreenState* estado = abrir();
        QVERIFY(esperarSegmentos(estado));
        QVERIFY(pararEm(estado, posicao));
        QTRY_COMPARE_WITH_TIMEOUT(estado->pilulaTitulo(), pilula, 5000);
        QCOMPARE(estado->pilulaVisivel(), !pilula.isEmpty());
        // Only an offer: nothing counts down without the preferences.
        QCOMPARE(estado->puloRestante(), -1);
    }

    void contagemDoPulo_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("autoAbertura");
        QTest::addColumn<bool>("autoCreditos");
        QTest::addColumn<bool>("comProximo");
        QTest::addColumn<int>("segundos");   // -1: only the offer
        QTest::newRow("abertura com preferência: 3 s") << "Intro" << true << false << false << 3;
        QTest::newRow("abertura sem preferência: só a oferta") << "Intro" << false << true << true << -1;
        QTest::newRow("créditos com próximo e preferência: 5 s") << "Outro" << false << true << true << 5;
        QTest::newRow("créditos com próximo sem preferência: 10 s") << "Outro" << false << false << true << 10;
        QTest::newRow("créditos sem próximo: só a oferta") << "Outro" << true << true << false << -1;
    }

    void contagemDoPulo()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, autoAbertura);
        QFETCH(bool, autoCreditos);
        QFETCH(bool, comProximo);
        QFETCH(int, segundos);
        AppSettings::setAutoSkipIntro(autoAbertura);
        AppSettings::setAutoSkipCredits(autoCreditos);
        m_comProximo = comProximo;
        const bool abertura = tipo == QLatin1String("Intro");
        servirSegmentos({{abertura ? "Intro" : "Outro", 5, 12}});
        PlayerScreenState* estado = abrir();
        QVERIFY(esperarSegmentos(estado));
        QTRY_COMPARE_WITH_TIMEOUT(estado->temProximo(), comProximo, 10000);
        QVERIFY(pararEm(estado, 6));
        if (segundos < 0) {
            QTRY_VERIFY_WITH_TIMEOUT(estado->pilulaVisivel(), 5000);
            m_relogio->avancar(15s);
            QCOMPARE(estado->puloRestante(), -1);
            QVERIFY(estado->motor()->posicao() < 7);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(estado->puloRestante(), segundos, 5000);
        QCOMPARE(estado->puloTotal(), segundos);
        QCOMPARE(estado->pilulaTitulo(), abertura ? QStringLiteral("Pulando abertura") : QStringLiteral("Próximo episódio"));
        m_relogio->avancar(std::chrono::seconds(segundos - 1));
        QCOMPARE(estado->puloRestante(), 1);
        QPointer<PlayerScreenState> antes = estado;
        m_relogio->avancar(1s);
        if (abertura) {
            QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->posicao(), 12.0, 5000);
            QCOMPARE(estado->aviso(), QStringLiteral("Abertura pulada"));
            QCOMPARE(estado->pilulaVisivel(), false);
            m_relogio->avancar(3s);
            QCOMPARE(estado->aviso(), QString());
        } else {
            // Automatic: the next episode's player takes the place of this one.
            QTRY_VERIFY_WITH_TIMEOUT(topo() && topo() != antes, 5000);
            QCOMPARE(m_palco->navegador->profundidade(), 2);
            QCOMPARE(topo()->argumentos().seguidos, 1);
            QCOMPARE(topo()->argumentos().item.indexNumber, 2);
        }
    }

    void sairDaAberturaCancela()
    {
        AppSettings::setAutoSkipIntro(true);
        servirSegmentos({{"Intro", 5, 12}});
        PlayerScreenState* estado = abrir();
        QVERIFY(esperarSegmentos(estado));
        QVERIFY(pararEm(estado, 6));
        QTRY_COMPARE_WITH_TIMEOUT(estado->puloRestante(), 3, 5000);
        estado->motor()->buscar(20);
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->posicao(), 20.0, 5000);
        m_relogio->avancar(1s);
        QCOMPARE(estado->puloRestante(), -1);
        QCOMPARE(estado->pilulaVisivel(), false);
        // Back inside: the offer again, but no second countdown.
        estado->motor()->buscar(7);
        QTRY_COMPARE_WITH_TIMEOUT(estado->pilulaTitulo(), QStringLiteral("Pular abertura"), 5000);
        m_relogio->avancar(5s);
        QCOMPARE(estado->puloRestante(), -1);
        QVERIFY(estado->motor()->posicao() < 8);
    }

    void pularCreditosAMao_data()
    {
        QTest::addColumn<double>("fimCreditos");
        QTest::addColumn<bool>("fecha");
        // The file lasts a little over 30 s.
        QTest::newRow("a 10 s do fim fecha") << 21.0 << true;
        QTest::newRow("antes disso pula") << 15.0 << false;
    }

    void pularCreditosAMao()
    {
        QFETCH(double, fimCreditos);
        QFETCH(bool, fecha);
        servirSegmentos({{"Outro", 12, fimCreditos}});
        PlayerScreenState* estado = abrir();
        QVERIFY(esperarSegmentos(estado));
        QVERIFY(pararEm(estado, 13));
        QTRY_COMPARE_WITH_TIMEOUT(estado->pilulaTitulo(), QStringLiteral("Pular créditos"), 5000);
        QPointer<PlayerScreenState> vivo = estado;
        estado->pularSegmento();
        if (fecha) {
            QTRY_COMPARE_WITH_TIMEOUT(m_palco->navegador->profundidade(), 1, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(vivo.isNull(), 5000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(estado->motor()->posicao() - fimCreditos) < 0.1, 5000);
            QCOMPARE(m_palco->navegador->profundidade(), 2);
            QCOMPARE(estado->aviso(), QString());
        }
    }

    void fimDoVideo_data()
    {
        QTest::addColumn<bool>("baixado");
        QTest::addColumn<bool>("comProximo");
        QTest::newRow("stream sem próximo fecha") << false << false;
        QTest::newRow("baixado sem próximo fica no fim") << true << false;
        QTest::newRow("com próximo conta 5 s") << false << true;
    }

    void fimDoVideo()
    {
        QFETCH(bool, baixado);
        QFETCH(bool, comProximo);
        m_comProximo = comProximo;
        m_jf->servirVideo(m_id, m_curto);
        PlayerScreenState* estado = abrir(0, baixado ? std::optional(m_curto) : std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(estado->temProximo(), comProximo, 10000);
        QPointer<PlayerScreenState> vivo = estado;
        QVERIFY(irAoFim(estado));
        if (!comProximo && !baixado) {
            QTRY_COMPARE_WITH_TIMEOUT(m_palco->navegador->profundidade(), 1, 10000);
            return;
        }
        if (baixado) {
            QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->fimAlcancado(), 10000);
            m_relogio->avancar(10s);
            QCOMPARE(m_palco->navegador->profundidade(), 2);
            QCOMPARE(topo(), estado);
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(estado->contagem(), 5, 10000);
        QCOMPARE(estado->pilulaVisivel(), false);
        m_relogio->avancar(4s);
        QCOMPARE(estado->contagem(), 1);
        QCOMPARE(topo(), estado);
        m_relogio->avancar(1s);
        QTRY_VERIFY_WITH_TIMEOUT(topo() && topo() != vivo, 5000);
        QCOMPARE(topo()->argumentos().seguidos, 1);
    }

    void cancelarEFimDeNovo()
    {
        m_comProximo = true;
        m_jf->servirVideo(m_id, m_curto);
        PlayerScreenState* estado = abrir();
        QVERIFY(contarNoFim(estado));
        estado->cancelarContagem();
        QCOMPARE(estado->contagem(), -1);
        m_relogio->avancar(10s);
        QCOMPARE(topo(), estado);
        estado->motor()->buscar(1);
        QTRY_VERIFY_WITH_TIMEOUT(!estado->motor()->fimAlcancado(), 5000);
        QVERIFY(contarNoFim(estado));
    }

    // Two automatic episodes start by themselves; the third step asks.
    void cadeiaDeEpisodios()
    {
        m_comProximo = true;
        m_jf->servirVideo(m_id, m_curto);
        PlayerScreenState* estado = abrir();
        for (int seguidos = 0; seguidos < 2; ++seguidos) {
            QCOMPARE(estado->argumentos().seguidos, seguidos);
            QVERIFY(contarNoFim(estado));
            QPointer<PlayerScreenState> anterior = estado;
            m_relogio->avancar(5s);
            QTRY_VERIFY_WITH_TIMEOUT(topo() && topo() != anterior, 5000);
            QTRY_VERIFY_WITH_TIMEOUT(anterior.isNull(), 5000);
            QCOMPARE(m_palco->navegador->profundidade(), 2);
            estado = topo();
        }
        QCOMPARE(estado->argumentos().seguidos, 2);
        QVERIFY(contarNoFim(estado));
        m_relogio->avancar(5s);
        QCOMPARE(estado->aindaAssistindo(), true);
        QCOMPARE(estado->contagem(), -1);
        QCOMPARE(topo(), estado);
        // The answer is a user's: the count starts over.
        estado->continuarAssistindo();
        QTRY_VERIFY_WITH_TIMEOUT(topo() != estado, 5000);
        QCOMPARE(topo()->argumentos().seguidos, 0);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
    }

    void creditosAutomaticosNoTerceiroPausam()
    {
        m_comProximo = true;
        AppSettings::setAutoSkipCredits(true);
        servirSegmentos({{"Outro", 20, 30}});
        PlayerScreenState* estado = abrir(2);
        QVERIFY(esperarSegmentos(estado));
        QTRY_VERIFY_WITH_TIMEOUT(estado->temProximo(), 10000);
        QVERIFY(pararEm(estado, 21));
        estado->motor()->tocar();
        QTRY_COMPARE_WITH_TIMEOUT(estado->puloRestante(), 5, 5000);
        estado->motor()->pausar();
        m_relogio->avancar(5s);
        QCOMPARE(estado->aindaAssistindo(), true);
        QCOMPARE(estado->motor()->pausado(), true);
        QCOMPARE(estado->pilulaVisivel(), false);
        QCOMPARE(topo(), estado);
    }

    void botaoZeraSeguidos()
    {
        m_comProximo = true;
        PlayerScreenState* estado = abrir(2);
        QTRY_VERIFY_WITH_TIMEOUT(estado->temProximo(), 10000);
        estado->tocarProximo();
        QTRY_VERIFY_WITH_TIMEOUT(topo() != estado, 5000);
        QCOMPARE(topo()->argumentos().seguidos, 0);
    }

    // A countdown's last tick, the end of the file and a button together
    // hand over once.
    void umaPassagemSo()
    {
        m_comProximo = true;
        m_jf->servirVideo(m_id, m_curto);
        PlayerScreenState* estado = abrir();
        QVERIFY(contarNoFim(estado));
        m_relogio->avancar(4s);
        QPointer<PlayerScreenState> vivo = estado;
        QSignalSpy pilha(m_palco->navegador, &Navegador::pilhaMudou);
        estado->tocarProximo();
        emit estado->fimDoArquivo();
        m_relogio->avancar(1s);
        if (vivo)
            vivo->tocarProximo();
        QTRY_VERIFY_WITH_TIMEOUT(vivo.isNull(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_buscasProximo, 2, 10000);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        QCOMPARE(pilha.count(), 1);
    }

    // A next episode whose page does not build: the player has already let
    // go of the playback, so it closes and the page below says why.
    void proximaPaginaQueNaoSeFaz_data()
    {
        QTest::addColumn<bool>("pelaContagem");
        QTest::newRow("botão") << false;
        QTest::newRow("fim da contagem") << true;
    }
    void proximaPaginaQueNaoSeFaz()
    {
        QFETCH(bool, pelaContagem);
        HostAvisos::instancia().limpar();
        m_comProximo = true;
        if (pelaContagem)
            m_jf->servirVideo(m_id, m_curto);
        PlayerScreenState* estado = abrir();
        QTRY_VERIFY_WITH_TIMEOUT(estado->temProximo(), 10000);
        // From now on the registry has no player to build.
        RegistroTelas& registro = RegistroTelas::de(m_palco->engine);
        delete registro.componente(PlayerScreen::nomeTela.toString());
        QTest::ignoreMessage(QtWarningMsg, "no screen named \"playerScreen\"");
        QVERIFY(!registro.componente(PlayerScreen::nomeTela.toString()));
        QPointer<PlayerScreenState> vivo = estado;
        if (pelaContagem) {
            QVERIFY(contarNoFim(estado));
            m_relogio->avancar(5s);
        } else {
            estado->tocarProximo();
        }
        QTRY_VERIFY_WITH_TIMEOUT(vivo.isNull(), 5000);
        QCOMPARE(m_palco->navegador->profundidade(), 1);
        QCOMPARE(HostAvisos::instancia().texto(), PlayerScreenState::mensagemFalha);
        QTRY_COMPARE_WITH_TIMEOUT(m_jf->relatos(QStringLiteral("/Sessions/Playing/Stopped")).size(), 1, 5000);
    }

    void fecharDuranteAsEsperas_data()
    {
        QTest::addColumn<QString>("espera");
        QTest::newRow("contagem do próximo") << "contagem";
        QTest::newRow("contagem do pulo") << "pulo";
        QTest::newRow("estatísticas") << "stats";
        QTest::newRow("300 ms de uma escolha") << "faixa";
    }

    void fecharDuranteAsEsperas()
    {
        QFETCH(QString, espera);
        m_comProximo = true;
        AppSettings::setAutoSkipIntro(true);
        servirSegmentos({{"Intro", 1, 20}});
        m_jf->servirVideo(m_id, espera == QLatin1String("contagem") ? m_curto : m_video);
        PlayerScreenState* estado = abrir();
        QTRY_VERIFY_WITH_TIMEOUT(estado->temProximo(), 10000);
        std::unique_ptr<TrackPanelState> painel;
        if (espera == QLatin1String("contagem")) {
            QVERIFY(contarNoFim(estado));
        } else if (espera == QLatin1String("pulo")) {
            QVERIFY(esperarSegmentos(estado));
            QVERIFY(pararEm(estado, 2));
            QTRY_COMPARE_WITH_TIMEOUT(estado->puloRestante(), 3, 5000);
        } else if (espera == QLatin1String("stats")) {
            QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.2, 20000);
            estado->alternarStats();
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->faixas().size() >= 3, 20000);
            painel = std::make_unique<TrackPanelState>();
            painel->definirEhAudio(false);
            painel->definirPlayer(estado);
            painel->selecionar(-1);
        }
        QPointer<PlayerScreenState> vivo = estado;
        QVERIFY(m_palco->navegador->voltar());
        QTRY_VERIFY_WITH_TIMEOUT(vivo.isNull(), 5000);
        m_relogio->avancar(15s);
        QCoreApplication::processEvents();
        QCOMPARE(m_palco->navegador->profundidade(), 1);
        if (painel)
            QCOMPARE(painel->player(), nullptr);
    }

    void escolhaAutomaticaDeFaixas_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("aid");
        QTest::addColumn<QString>("sid");
        QTest::newRow("inglês e portuguesa forçada") << "eng" << "por-forced" << "2" << "2";
        QTest::newRow("original e legendas desligadas") << "original" << "off" << "1" << "no";
        QTest::newRow("francês e legenda inglesa") << "fre" << "eng" << "3" << "1";
    }

    // The library lookup answers late: the tracks are listed while the
    // preference is still being resolved, and must not be missed.
    void escolhaAutomaticaDeFaixas()
    {
        QFETCH(QString, audio);
        QFETCH(QString, sub);
        QFETCH(QString, aid);
        QFETCH(QString, sid);
        LangPrefs::setGlobal(LangPref{audio, sub});
        m_jf->servirVideo(m_id, m_faixas);
        bool perguntou = false;
        m_jf->servidor().interceptar([&perguntou](const PedidoRecebido& p) -> std::optional<fakes::RespostaFalsa> {
            if (!p.caminho.endsWith(QLatin1String("/Ancestors")))
                return std::nullopt;
            perguntou = true;
            fakes::RespostaFalsa r = fakes::RespostaFalsa::json(R"([])");
            r.atrasoMs = 1500;
            return r;
        });
        PlayerScreenState* estado = abrir();
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->faixas().size() >= 6, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->lerPropriedade(QStringLiteral("aid")).value_or(QString()), aid, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->lerPropriedade(QStringLiteral("sid")).value_or(QString()), sid, 10000);
        QVERIFY(perguntou);
    }

    void painelDeFaixas()
    {
        m_jf->servirVideo(m_id, m_faixas);
        PlayerScreenState* estado = abrir();
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->faixas().size() >= 6, 20000);
        TrackPanelState audio;
        audio.definirPlayer(estado);
        QStringList rotulos;
        for (const QVariant& f : audio.faixas())
            rotulos << f.toMap().value(QStringLiteral("rotulo")).toString();
        QCOMPARE(rotulos, (QStringList{"Português • Estéreo", "Inglês • Atmos • 7.1", "Francês"}));

        TrackPanelState legendas;
        legendas.definirEhAudio(false);
        legendas.definirPlayer(estado);
        rotulos.clear();
        for (const QVariant& f : legendas.faixas())
            rotulos << f.toMap().value(QStringLiteral("rotulo")).toString();
        QCOMPARE(rotulos, (QStringList{"Português • Forçada", "Inglês", "Faixa 3"}));

        // A track without a language is kept as "und", for the whole series.
        QSignalSpy fechou(&legendas, &TrackPanelState::fechar);
        legendas.selecionar(2);
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->lerPropriedade(QStringLiteral("sid")).value_or(QString()),
                                  QStringLiteral("3"), 5000);
        QCOMPARE(LangPrefs::forSeries(QStringLiteral("serie-1")).value_or(LangPref{}).sub, QStringLiteral("und"));
        QCOMPARE(fechou.count(), 0);
        m_relogio->avancar(300ms);
        QTRY_COMPARE_WITH_TIMEOUT(fechou.count(), 1, 5000);
        QCOMPARE(legendas.faixas().at(2).toMap().value(QStringLiteral("selecionada")).toBool(), true);

        legendas.selecionar(-1);
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->lerPropriedade(QStringLiteral("sid")).value_or(QString()),
                                  QStringLiteral("no"), 5000);
        QCOMPARE(LangPrefs::forSeries(QStringLiteral("serie-1")).value_or(LangPref{}).sub, QStringLiteral("off"));
        legendas.selecionar(0);
        QTRY_COMPARE_WITH_TIMEOUT(LangPrefs::forSeries(QStringLiteral("serie-1")).value_or(LangPref{}).sub,
                                  QStringLiteral("por-forced"), 5000);

        audio.selecionar(1);
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->lerPropriedade(QStringLiteral("aid")).value_or(QString()),
                                  QStringLiteral("2"), 5000);
        const LangPref serie = LangPrefs::forSeries(QStringLiteral("serie-1")).value_or(LangPref{});
        QCOMPARE(serie.audio, QStringLiteral("eng"));
        QCOMPARE(serie.sub, QStringLiteral("por-forced"));
        QVERIFY(!LangPrefs::forItem(m_id));
    }

    // An episode of the catalogue as the demo service serves it, with the
    // client's own next-episode lookup: the skip offer, the credits
    // countdown, the card and the next episode.
    void episodioDaDemo()
    {
        PlayerScreenState::definirBuscaProximo({});
        const auto restaurar = qScopeGuard([this] { instalarBusca(); });
        m_jf->limparSubstituicoes();
        QString primeiro;
        for (const QString& id : m_jf->videos()) {
            const QJsonObject dto = m_jf->item(id);
            if (dto.value("Type").toString() != QLatin1String("Episode"))
                continue;
            m_jf->anexarArquivo(id, m_demo, 8);
            if (primeiro.isEmpty() && dto.value("IndexNumber").toInt() == 1 && dto.value("ParentIndexNumber").toInt() == 1)
                primeiro = id;
        }
        QVERIFY(!primeiro.isEmpty());
        PlayerScreen p;
        p.client = clienteDo(*m_jf);
        p.item = JfItem::fromJson(m_jf->item(primeiro));
        PlayerScreenState* estado = m_palco->abrir<PlayerScreenState>(p);
        QVERIFY(estado);
        QTRY_VERIFY_WITH_TIMEOUT(estado->temProximo(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(estado->pilulaTitulo(), QStringLiteral("Pular abertura"), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(estado->pilulaTitulo(), QStringLiteral("Próximo episódio"), 20000);
        QVERIFY(estado->puloRestante() > 0);
        QTRY_COMPARE_WITH_TIMEOUT(estado->contagem(), 5, 20000);
        const QString proximo = estado->proximo()->id;
        QVERIFY(proximo != primeiro);
        m_relogio->avancar(5s);
        QTRY_VERIFY_WITH_TIMEOUT(topo() && topo()->argumentos().item.id == proximo, 5000);
        QCOMPARE(topo()->argumentos().seguidos, 1);
    }

    void estatisticasDoMotor()
    {
        PlayerScreenState* estado = abrir();
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.5, 20000);
        QSignalSpy mudaram(estado, &PlayerScreenState::statsMudaram);
        estado->alternarStats();
        // Shown at once; the rows come with the engine's answers.
        QVERIFY(estado->mostrarStats());
        QTRY_COMPARE_WITH_TIMEOUT(mudaram.count(), 1, 5000);
        QVariantMap linhas;
        for (const QVariant& l : estado->stats())
            linhas.insert(l.toMap().value("rotulo").toString(), l.toMap().value("valor"));
        QCOMPARE(linhas.value("Resolução").toString(), QStringLiteral("320×180"));
        QVERIFY2(linhas.value("Vídeo").toString().contains(QLatin1String("264")), qPrintable(linhas.value("Vídeo").toString()));
        QCOMPARE(linhas.value("FPS").toString().left(6), QStringLiteral("25.000"));
        QCOMPARE(linhas.value("Reprodução").toString(), QStringLiteral("Direct Play (arquivo original)"));
        m_relogio->avancar(1s);
        QTRY_COMPARE_WITH_TIMEOUT(mudaram.count(), 2, 5000);
        estado->alternarStats();
        m_relogio->avancar(3s);
        // The engine's readings arrive from its own thread: a longer moment.
        QVERIFY(testes::continua([&] { return mudaram.count() == 2; }, 200ms));
        // The last rows stay for the next time it is shown.
        QCOMPARE(estado->stats().size(), 10);
    }
};

TELVIO_TESTE(QGuiApplication, TstPlayerEstado)
#include "tst_playerestado.moc"
