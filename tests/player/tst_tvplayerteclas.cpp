// The TV player's remote keys on the page in a real window, over the TV
// host's scripted back-end and the manual clock: what each key does with the
// overlay hidden or shown and the focus on the video or a control, the
// hold-to-seek steps and the one seek they end in, the target's bounds, the
// Back rules, the seek distance text, the control row's stops, and the keys
// during a skip countdown and in an open menu.
#include "support/ProgramaDeTestes.h"

#include "features/player/tv/TvPlayerScreenState.h"
#include "support/BancadaTvPlayer.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using Menu = MenusTvPlayer::Menu;

namespace {

const QStringList metodosNativos{QStringLiteral("play"), QStringLiteral("pause"), QStringLiteral("seekTo")};

} // namespace

class TstTvPlayerTeclas : public QObject, public BancadaTvPlayer {
    Q_OBJECT

    QPointer<TvPlayerScreenState> m_estado;
    int m_vista = -1;
    QVariantMap m_leitura;



    // The page playing `posicaoMs` of `duracaoMs`, the focus on the video.
    bool abrirTocando(TvPlayerScreen t, qint64 posicaoMs, qint64 duracaoMs, bool tocando = true)
    {
        m_estado = abrir(t);
        if (!m_estado)
            return false;
        m_vista = aberta(m_estado);
        if (m_vista < 0)
            return false;
        m_leitura = leitura(posicaoMs, tocando, false, false, duracaoMs);
        ler(m_estado, m_vista, m_leitura);
        janela()->requestActivate();
        if (!QTest::qWaitForWindowActive(janela()))
            return false;
        return QTest::qWaitFor([&] { return focado() == QLatin1String("focoTela"); }, 5000);
    }

    // The control `nome` of the row reached as the remote reaches it: Up from
    // the video to play, then along the row.
    void focar(const QString& nome)
    {
        QCOMPARE(focado(), QStringLiteral("focoTela"));
        clicar(Qt::Key_Up);
        QTRY_COMPARE(focado(), QStringLiteral("playTv"));
        if (nome == QLatin1String("voltar10Tv"))
            clicar(Qt::Key_Left);
        else
            irPara(nome);
        QTRY_COMPARE(focado(), nome);
    }

    // Media keys have no text: QTest's text lookup would stop on them.
    void pressionar(int k, bool repetida = false) { QTest::simulateEvent(janela(), true, k, Qt::NoModifier, QString(), repetida); }
    void soltar(int k, bool repetida = false) { QTest::simulateEvent(janela(), false, k, Qt::NoModifier, QString(), repetida); }
    void clicar(int k)
    {
        pressionar(k);
        soltar(k);
    }

    // What an X11 auto-repeat of a held key delivers: a release and a press, both marked.
    void repetir(int k)
    {
        soltar(k, true);
        pressionar(k, true);
    }

    // The play, pause and seek calls the page made since `desde` calls of the view.
    QStringList nativasDesde(qsizetype desde) const
    {
        QStringList metodos;
        const QList<ChamadaRegistrada> chamadas = m_anfitriao->chamadasDe(m_vista);
        for (qsizetype i = desde; i < chamadas.size(); ++i) {
            if (metodosNativos.contains(chamadas[i].metodo))
                metodos << chamadas[i].metodo;
        }
        return metodos;
    }

    // One poll goes through: every call started before it has reached the host.
    void esperarChamadas() { ler(m_estado, m_vista, m_leitura); }

    QList<qint64> seeks() const
    {
        QList<qint64> ms;
        for (const ChamadaRegistrada& c : m_anfitriao->chamadasDe(m_vista)) {
            if (c.metodo == QLatin1String("seekTo"))
                ms << c.argumentos.toMap().value("ms").toLongLong();
        }
        return ms;
    }

    bool fechou() { return fechado(m_estado); }

private slots:
    void initTestCase() { ouvirErrosRelatados(); }
    void init() { prepararBancada(); }
    void cleanup()
    {
        QVERIFY2(m_errosRelatados.isEmpty(), qPrintable(m_errosRelatados.join('\n')));
        desmontarBancada();
    }

    // Every key in each state of the screen: the native calls, the overlay,
    // the pending target and where the focus ends. A film at 1:00 of 10:00,
    // so the row has no "Episódios" and no "Próximo" stop.
    void mapaDeTeclas_data()
    {
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<bool>("tocando");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QStringList>("nativas");
        QTest::addColumn<bool>("overlayDepois");
        QTest::addColumn<qint64>("alvoMs");
        QTest::addColumn<QString>("focoDepois");
        const QString tela = QStringLiteral("focoTela");
        const QStringList nada;
        const QStringList pausa{QStringLiteral("pause")};
        const QStringList play{QStringLiteral("play")};
        // Overlay hidden.
        QTest::newRow("oculto, direita") << false << tela << true << int(Qt::Key_Right) << nada << false << qint64(70000) << tela;
        QTest::newRow("oculto, esquerda") << false << tela << true << int(Qt::Key_Left) << nada << false << qint64(50000) << tela;
        QTest::newRow("oculto, cima") << false << tela << true << int(Qt::Key_Up) << nada << true << qint64(-1) << "playTv";
        QTest::newRow("oculto, baixo") << false << tela << true << int(Qt::Key_Down) << nada << true << qint64(-1) << "playTv";
        QTest::newRow("oculto, OK tocando") << false << tela << true << int(Qt::Key_Return) << pausa << true << qint64(-1) << tela;
        QTest::newRow("oculto, select pausado") << false << tela << false << int(Qt::Key_Select) << play << true << qint64(-1) << tela;
        QTest::newRow("oculto, espaço") << false << tela << true << int(Qt::Key_Space) << pausa << true << qint64(-1) << tela;
        QTest::newRow("oculto, play/pause") << false << tela << true << int(Qt::Key_MediaTogglePlayPause) << pausa << true << qint64(-1) << tela;
        QTest::newRow("oculto, play") << false << tela << true << int(Qt::Key_MediaPlay) << play << false << qint64(-1) << tela;
        QTest::newRow("oculto, pause") << false << tela << false << int(Qt::Key_MediaPause) << pausa << false << qint64(-1) << tela;
        QTest::newRow("oculto, avanço") << false << tela << true << int(Qt::Key_AudioForward) << nada << false << qint64(70000) << tela;
        QTest::newRow("oculto, retrocesso") << false << tela << true << int(Qt::Key_AudioRewind) << nada << false << qint64(50000) << tela;
        QTest::newRow("oculto, outra tecla") << false << tela << true << int(Qt::Key_A) << nada << false << qint64(-1) << tela;
        // The desktop player's mute and full-screen keys are nothing on the TV.
        QTest::newRow("oculto, M") << false << tela << true << int(Qt::Key_M) << nada << false << qint64(-1) << tela;
        QTest::newRow("oculto, F") << false << tela << true << int(Qt::Key_F) << nada << false << qint64(-1) << tela;
        // Overlay shown, the focus on the video.
        QTest::newRow("vídeo, direita busca") << true << tela << true << int(Qt::Key_Right) << nada << true << qint64(70000) << tela;
        QTest::newRow("vídeo, esquerda busca") << true << tela << true << int(Qt::Key_Left) << nada << true << qint64(50000) << tela;
        QTest::newRow("vídeo, cima") << true << tela << true << int(Qt::Key_Up) << nada << true << qint64(-1) << "playTv";
        QTest::newRow("vídeo, OK") << true << tela << true << int(Qt::Key_Return) << pausa << true << qint64(-1) << tela;
        QTest::newRow("vídeo, play/pause") << true << tela << true << int(Qt::Key_MediaTogglePlayPause) << nada << true << qint64(-1) << tela;
        QTest::newRow("vídeo, avanço") << true << tela << true << int(Qt::Key_AudioForward) << nada << true << qint64(-1) << tela;
        // Overlay shown, the focus on a control of the row.
        QTest::newRow("play, direita") << true << "playTv" << true << int(Qt::Key_Right) << nada << true << qint64(-1) << "avancar10Tv";
        QTest::newRow("play, esquerda") << true << "playTv" << true << int(Qt::Key_Left) << nada << true << qint64(-1) << "voltar10Tv";
        QTest::newRow("áudio, esquerda pula Episódios") << true << "audioTv" << true << int(Qt::Key_Left) << nada << true << qint64(-1) << "avancar10Tv";
        QTest::newRow("legendas, direita pula Próximo") << true << "legendasTv" << true << int(Qt::Key_Right) << nada << true << qint64(-1) << "maisTv";
        QTest::newRow("primeiro, esquerda fica") << true << "voltar10Tv" << true << int(Qt::Key_Left) << nada << true << qint64(-1) << "voltar10Tv";
        QTest::newRow("último, direita fica") << true << "maisTv" << true << int(Qt::Key_Right) << nada << true << qint64(-1) << "maisTv";
        // The video's OK would pause: the +10 s button's moves the target instead.
        QTest::newRow("avanço, OK é do controle") << true << "avancar10Tv" << true << int(Qt::Key_Return) << nada << true << qint64(70000) << "avancar10Tv";
        QTest::newRow("play, play/pause") << true << "playTv" << true << int(Qt::Key_MediaTogglePlayPause) << nada << true << qint64(-1) << "playTv";
        QTest::newRow("play, pause") << true << "playTv" << true << int(Qt::Key_MediaPause) << nada << true << qint64(-1) << "playTv";
    }
    void mapaDeTeclas()
    {
        QFETCH(bool, overlay);
        QFETCH(QString, foco);
        QFETCH(bool, tocando);
        QFETCH(int, tecla);
        QFETCH(QStringList, nativas);
        QFETCH(bool, overlayDepois);
        QFETCH(qint64, alvoMs);
        QFETCH(QString, focoDepois);
        QVERIFY(abrirTocando(tela(), 60000, 600000, tocando));
        if (overlay)
            m_estado->mostrarOverlay();
        if (foco != QLatin1String("focoTela"))
            focar(foco);
        const qsizetype antes = m_anfitriao->chamadasDe(m_vista).size();
        clicar(tecla);
        QTRY_COMPARE(focado(), focoDepois);
        QCOMPARE(m_estado->overlayVisivel(), overlayDepois);
        QCOMPARE(m_estado->busca()->alvoSeekMs(), alvoMs);
        esperarChamadas();
        QCOMPARE(nativasDesde(antes), nativas);
    }

    // Right held from 10:00 for 4 s, X11's repeats coming every 200 ms or
    // every 150 ms (each second one then too close and dropped): 10 s on the
    // press, 10 s per accepted repeat in the first second, 30 s up to 3 s,
    // 60 s after; nothing reaches the player until the release, which seeks
    // once, at once.
    void segurarDireita_data()
    {
        QTest::addColumn<int>("intervaloMs");
        QTest::addColumn<qint64>("alvoMs");
        // 10 + 4 x 10 + 10 x 30 + 6 x 60 s.
        QTest::newRow("200 ms") << 200 << qint64((600 + 710) * 1000);
        // Every 300 ms: 10 + 3 x 10 + 6 x 30 + 4 x 60 s.
        QTest::newRow("150 ms") << 150 << qint64((600 + 460) * 1000);
    }
    void segurarDireita()
    {
        QFETCH(int, intervaloMs);
        QFETCH(qint64, alvoMs);
        QVERIFY(abrirTocando(tela(), 600000, 7200000));
        pressionar(Qt::Key_Right);
        QCOMPARE(m_estado->busca()->alvoSeekMs(), qint64(610000));
        int segurado = 0;
        while (segurado + intervaloMs <= 4000) {
            m_relogio->avancar(std::chrono::milliseconds(intervaloMs));
            segurado += intervaloMs;
            repetir(Qt::Key_Right);
        }
        m_relogio->avancar(std::chrono::milliseconds(4000 - segurado));
        QCOMPARE(m_estado->busca()->alvoSeekMs(), alvoMs);
        QCoreApplication::processEvents();
        QVERIFY(seeks().isEmpty());
        soltar(Qt::Key_Right);
        QVERIFY(!m_estado->busca()->temAlvoSeek());
        QCOMPARE(m_estado->posicaoMs(), alvoMs);
        QTRY_COMPARE(seeks(), QList<qint64>{alvoMs});
        m_relogio->avancar(BuscaTvPlayer::esperaSeek * 2);
        esperarChamadas();
        QCOMPARE(seeks(), QList<qint64>{alvoMs});
    }

    // A single press waits 600 ms for another before it seeks; the target
    // stops at the start and at a known end, and has no end while the
    // player still says the duration is 0.
    void limitesDoAlvo_data()
    {
        QTest::addColumn<qint64>("posicaoMs");
        QTest::addColumn<qint64>("duracaoMs");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<qint64>("alvoMs");
        QTest::newRow("esquerda de 0:05") << qint64(5000) << qint64(600000) << int(Qt::Key_Left) << qint64(0);
        QTest::newRow("direita a 5 s do fim") << qint64(595000) << qint64(600000) << int(Qt::Key_Right) << qint64(600000);
        QTest::newRow("direita, duração 0") << qint64(595000) << qint64(0) << int(Qt::Key_Right) << qint64(605000);
    }
    void limitesDoAlvo()
    {
        QFETCH(qint64, posicaoMs);
        QFETCH(qint64, duracaoMs);
        QFETCH(int, tecla);
        QFETCH(qint64, alvoMs);
        QVERIFY(abrirTocando(tela(), posicaoMs, duracaoMs));
        clicar(tecla);
        QCOMPARE(m_estado->busca()->alvoSeekMs(), alvoMs);
        m_relogio->avancar(BuscaTvPlayer::esperaSeek - 1ms);
        QCoreApplication::processEvents();
        QVERIFY(seeks().isEmpty());
        QVERIFY(m_estado->busca()->temAlvoSeek());
        m_relogio->avancar(1ms);
        QVERIFY(!m_estado->busca()->temAlvoSeek());
        QTRY_COMPARE(seeks(), QList<qint64>{alvoMs});
        esperarChamadas();
        QCOMPARE(seeks(), QList<qint64>{alvoMs});
    }

    // Steps accumulate on the pending target, not on the playing position,
    // and OK on the video sends it at once.
    void passosSomamEOkConfirma()
    {
        QVERIFY(abrirTocando(tela(), 60000, 600000));
        for (int i = 0; i < 3; ++i) {
            clicar(Qt::Key_Right);
            m_relogio->avancar(BuscaTvPlayer::esperaSeek / 2);
        }
        QCOMPARE(m_estado->busca()->alvoSeekMs(), qint64(90000));
        clicar(Qt::Key_Return);
        QVERIFY(!m_estado->busca()->temAlvoSeek());
        QTRY_COMPARE(seeks(), QList<qint64>{90000});
        // OK confirmed the seek and did not also pause.
        esperarChamadas();
        QVERIFY(!nativasDesde(0).contains(QStringLiteral("pause")));
    }

    // Each Back undoes one thing, in order: the pending target (no seek is
    // made), then the overlay (the focus back on the video); only then does
    // Back close the player.
    void escadaDoVoltar_data()
    {
        QTest::addColumn<bool>("overlay");
        QTest::addColumn<bool>("alvo");
        QTest::addColumn<QStringList>("efeitos");
        QTest::newRow("nada") << false << false << QStringList{};
        QTest::newRow("alvo") << false << true << QStringList{"alvo"};
        QTest::newRow("overlay") << true << false << QStringList{"overlay"};
        QTest::newRow("overlay e alvo") << true << true << QStringList{"alvo", "overlay"};
    }
    void escadaDoVoltar()
    {
        QFETCH(bool, overlay);
        QFETCH(bool, alvo);
        QFETCH(QStringList, efeitos);
        QVERIFY(abrirTocando(tela(), 60000, 600000));
        if (overlay) {
            clicar(Qt::Key_Up);
            QTRY_COMPARE(focado(), QStringLiteral("playTv"));
        }
        if (alvo) {
            // On the video the arrow seeks even with the overlay shown.
            achar(m_estado, "focoTela")->forceActiveFocus();
            clicar(Qt::Key_Right);
            QVERIFY(m_estado->busca()->temAlvoSeek());
        }
        for (const QString& efeito : efeitos) {
            QVERIFY(!m_estado->podeVoltar());
            const bool visivel = m_estado->overlayVisivel();
            clicar(Qt::Key_Back);
            QVERIFY(m_estado);
            if (efeito == QLatin1String("alvo")) {
                QVERIFY(!m_estado->busca()->temAlvoSeek());
                QCOMPARE(m_estado->overlayVisivel(), visivel);
            } else {
                QVERIFY(!m_estado->overlayVisivel());
                QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
            }
        }
        m_relogio->avancar(BuscaTvPlayer::esperaSeek);
        esperarChamadas();
        QVERIFY(seeks().isEmpty());
        QCOMPARE(m_estado->posicaoMs(), qint64(60000));
        QVERIFY(m_estado->podeVoltar());
        clicar(Qt::Key_Back);
        QVERIFY(fechou());
    }

    // While a skip countdown runs, OK on the video skips the segment at once
    // (a seek to its end, no pause, no overlay) and Back cancels only the
    // countdown: the video plays on in the segment, and the next Back leaves.
    void puloPorTeclas_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QList<qint64>>("seeksEsperados");
        QTest::newRow("OK pula") << int(Qt::Key_Return) << QList<qint64>{90000};
        QTest::newRow("Voltar cancela") << int(Qt::Key_Back) << QList<qint64>{};
    }
    void puloPorTeclas()
    {
        QFETCH(int, tecla);
        QFETCH(QList<qint64>, seeksEsperados);
        QVERIFY(abrirTocando(tela(), 10000, 600000));
        m_estado->segmentos()->regras().iniciarPulo(JfSegment{QStringLiteral("Intro"), 0s, 90s});
        QVERIFY(!m_estado->podeVoltar());
        const qsizetype antes = m_anfitriao->chamadasDe(m_vista).size();
        clicar(tecla);
        QVERIFY(m_estado);
        QVERIFY(!m_estado->segmentos()->pulandoAtivo());
        QVERIFY(!m_estado->overlayVisivel());
        QTRY_COMPARE(seeks(), seeksEsperados);
        esperarChamadas();
        QCOMPARE(seeks(), seeksEsperados);
        QVERIFY(!nativasDesde(antes).contains(QStringLiteral("pause")));
        QVERIFY(m_estado->podeVoltar());
        clicar(Qt::Key_Back);
        QVERIFY(fechou());
    }

    // In an open menu the arrows are the menu's, the overlay stays past its
    // 4 s, and Back closes the menu before it hides the overlay.
    void menuAbertoFicaComAsTeclas()
    {
        QVERIFY(abrirTocando(tela(), 60000, 600000));
        m_estado->mostrarOverlay();
        focar(QStringLiteral("maisTv"));
        clicar(Qt::Key_Return);
        QTRY_COMPARE(m_estado->menus()->menu(), Menu::Mais);
        QVERIFY(!m_estado->podeVoltar());
        for (int k : {Qt::Key_Left, Qt::Key_Right})
            clicar(k);
        QVERIFY(!m_estado->busca()->temAlvoSeek());
        QCOMPARE(m_estado->menus()->menu(), Menu::Mais);
        m_relogio->avancar(TvPlayerScreenState::periodoOverlay * 2);
        QVERIFY(m_estado->overlayVisivel());
        clicar(Qt::Key_Back);
        QCOMPARE(m_estado->menus()->menu(), Menu::Nenhum);
        QVERIFY(m_estado->overlayVisivel());
        clicar(Qt::Key_Back);
        QVERIFY(!m_estado->overlayVisivel());
        QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
        clicar(Qt::Key_Back);
        QVERIFY(fechou());
    }

    // The overlay goes 4 s after the last key that reached it, and the focus
    // goes back to the video.
    void overlaySomeDepoisDe4s()
    {
        QVERIFY(abrirTocando(tela(), 60000, 600000));
        clicar(Qt::Key_Up);
        QTRY_COMPARE(focado(), QStringLiteral("playTv"));
        m_relogio->avancar(3000ms);
        clicar(Qt::Key_Right);
        QCOMPARE(focado(), QStringLiteral("avancar10Tv"));
        m_relogio->avancar(3000ms);
        QVERIFY(m_estado->overlayVisivel());
        m_relogio->avancar(1000ms);
        QVERIFY(!m_estado->overlayVisivel());
        QTRY_COMPARE(focado(), QStringLiteral("focoTela"));
        QVERIFY(m_estado->podeVoltar());
    }

    // The distance from the position to the pending target, in whole seconds cut toward zero.
    void rotuloDelta_data()
    {
        QTest::addColumn<qint64>("deltaMs");
        QTest::addColumn<QString>("rotulo");
        QTest::newRow("+10 s") << qint64(10000) << "+10 s";
        QTest::newRow("zero") << qint64(0) << "+0 s";
        QTest::newRow("59,9 s") << qint64(59900) << "+59 s";
        QTest::newRow("-59,9 s") << qint64(-59900) << "\u221259 s";
        QTest::newRow("60 s") << qint64(60000) << "+1 min";
        QTest::newRow("90 s") << qint64(90000) << "+1 min 30 s";
        QTest::newRow("-45 s") << qint64(-45000) << "\u221245 s";
        QTest::newRow("-90 s") << qint64(-90000) << "\u22121 min 30 s";
        QTest::newRow("+2 min") << qint64(120000) << "+2 min";
        QTest::newRow("-61,5 s") << qint64(-61500) << "\u22121 min 1 s";
    }
    void rotuloDelta()
    {
        QFETCH(qint64, deltaMs);
        QFETCH(QString, rotulo);
        QVERIFY(abrirTocando(tela(), 600000, 7200000));
        m_estado->seekRelativo(std::chrono::milliseconds(deltaMs));
        QCOMPARE(m_estado->busca()->rotuloDelta(), rotulo);
    }

    // "Episódios" is a stop of the row only for an episode with both its
    // series and its season.
    void paradaEpisodios_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("serie");
        QTest::addColumn<QString>("temporada");
        QTest::addColumn<QString>("depoisDeAvancar");
        QTest::newRow("episódio") << "Episode" << "serie-1" << "temporada-1" << "episodiosTv";
        QTest::newRow("episódio sem temporada") << "Episode" << "serie-1" << "" << "audioTv";
        QTest::newRow("episódio sem série") << "Episode" << "" << "temporada-1" << "audioTv";
        QTest::newRow("filme") << "Movie" << "serie-1" << "temporada-1" << "audioTv";
    }
    void paradaEpisodios()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, serie);
        QFETCH(QString, temporada);
        QFETCH(QString, depoisDeAvancar);
        TvPlayerScreen t = tela();
        t.item.type = tipo;
        if (!serie.isEmpty())
            t.item.seriesId = serie;
        if (!temporada.isEmpty())
            t.item.seasonId = temporada;
        QVERIFY(abrirTocando(t, 60000, 600000));
        QCOMPARE(m_estado->temEpisodios(), depoisDeAvancar == QLatin1String("episodiosTv"));
        m_estado->mostrarOverlay();
        focar(QStringLiteral("avancar10Tv"));
        clicar(Qt::Key_Right);
        QCOMPARE(focado(), depoisDeAvancar);
        clicar(Qt::Key_Left);
        QCOMPARE(focado(), QStringLiteral("avancar10Tv"));
    }
};

TELVIO_TESTE(QGuiApplication, TstTvPlayerTeclas)
#include "tst_tvplayerteclas.moc"
