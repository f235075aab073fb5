// The desktop player page driven as a user does, by keys and the pointer, on
// the real page over real libmpv under the X display; images of its layers
// are saved for a person to look at.
#include "support/ProgramaDeTestes.h"
#include "support/JanelaVideo.h"

#include "app/navegacao/Navegador.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/AppSettings.h"
#include "motor/BibliotecaMpv.h"
#include "motor/MotorMpv.h"
#include "features/player/PlayerScreen.h"
#include "fakes/JellyfinFalso.h"
#include "support/BancadaPlayer.h"
#include "support/Capturas.h"
#include "fakes/MidiaGerada.h"
#include "support/Palco.h"
#include "support/RelogioManual.h"
#include "support/SessaoFalsa.h"
#include "support/PercursoTab.h"
#include "support/ItemPorNome.h"
#include "support/TeclaRemota.h"

#include <QJsonArray>
#include <QPointingDevice>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using namespace std::chrono_literals;
using fakes::VideoDeTeste;
using fakes::gerarVideo;

// A case usually opens the page with abrirParado, sends keys or pointer events to the window, then
// checks both the page's state and the engine. Two kinds of time run side by side. The engine, the
// seeks and the fades take real time, so they are awaited with QTRY_ macros; the player's own
// delays, such as the bars' 3 s, pass when a case advances m_relogio. A delay that seems never to
// end in a new case most likely needs that clock moved.
class TstControlesPlayer : public QObject, BancadaPlayer {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;   // 30 s, several tracks
    QString m_curto;   // 4 s
    // Read by the next-episode search each time it runs, so a case sets it before opening the
    // page. init puts it back to false, and the search then finds no next episode.
    bool m_comProximo = false;
    QPointingDevice* m_toque = nullptr;

    QQuickWindow* janela() const { return m_palco->janela.get(); }

    // Opens the player on season 2, episode 5 of a series, from the very start. titulo checks the
    // text and the logo address made from these values, so a change here must be followed there. A
    // case passes seguidos as 2 to have the still-watching question come up after the countdown.
    PlayerScreenState* abrir(int seguidos = 0)
    {
        PlayerScreen p;
        p.client = clienteDo(*m_jf);
        p.item.id = m_id;
        p.item.name = QStringLiteral("O Começo");
        p.item.type = QStringLiteral("Episode");
        p.item.seriesId = QStringLiteral("serie-1");
        p.item.seriesName = QStringLiteral("A Série");
        p.item.parentIndexNumber = 2;
        p.item.indexNumber = 5;
        p.posicaoInicial = 0us;
        p.seguidos = seguidos;
        return m_palco->abrir<PlayerScreenState>(p);
    }

    // The search starts at the state's parent, the page's own item, and also finds items that are
    // hidden at the moment.
    QQuickItem* item(PlayerScreenState* estado, const char* nome) const
    {
        return testes::itemPorNome(qobject_cast<QQuickItem*>(estado->parent()), QString::fromLatin1(nome));
    }

    // Drawn: shown and not faded out.
    bool visivel(PlayerScreenState* estado, const char* nome) const
    {
        // isVisible takes the ancestors into account but opacity is the item's own, so a button
        // inside bars that have faded may still count as drawn. Cases that wait for the bars to go
        // therefore ask about "barras" itself. A missing item counts as not drawn, which suits
        // panels that exist only while open.
        QQuickItem* i = item(estado, nome);
        return i && i->isVisible() && i->opacity() > 0;
    }

    // Clicks the item's centre through the window, so whatever lies on top there gets the click.
    // The item must be visible, so a case that let the bars hide has to bring them back first. A
    // failed check returns from this helper alone: the case is marked failed but runs on.
    void clicar(PlayerScreenState* estado, const char* nome)
    {
        QQuickItem* i = item(estado, nome);
        QVERIFY2(i && i->isVisible(), nome);
        QTest::mouseClick(janela(), Qt::LeftButton, {}, i->mapToScene(QPointF(i->width() / 2, i->height() / 2)).toPoint());
    }

    // Opens, waits for the first picture and holds still at `segundos`.
    PlayerScreenState* abrirParado(double segundos, int seguidos = 0)
    {
        PlayerScreenState* estado = abrir(seguidos);
        if (!estado)
            return nullptr;
        MotorMpv* motor = estado->motor();
        // A position past 0.3 s and a known duration show that the film is really playing; pausing
        // and seeking come after that. A timeout here or below gives null, which the calling case
        // has to check.
        if (!QTest::qWaitFor([&] { return motor->posicao() > 0.3 && motor->duracao() > 0; }, 20000))
            return nullptr;
        // Paused before the seek, so the position cannot run on from the target while the wait
        // below looks for it. With 3 asked for, anything strictly between 2.9 and 3.1 is accepted.
        motor->pausar();
        motor->buscar(segundos);
        if (!QTest::qWaitFor([&] { return std::abs(motor->posicao() - segundos) < 0.1 && motor->pausado(); }, 10000))
            return nullptr;
        return estado;
    }

    // An item's rectangle in the window.
    static QRectF naJanela(QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); }

    // The labels of the open track panel's rows drawn as selected.
    QStringList marcadas(PlayerScreenState* estado) const
    {
        // Rows are told by their properties: an item needs both selecionada set and a rotulo, so
        // parts of a row that carry just one of them are left out. The labels come back as a list,
        // so two rows marked at once would show up as two entries and fail the comparison.
        QStringList rotulos;
        const auto linhas = testes::itensQue(item(estado, "trackPanel"), [](QQuickItem* i) {
            return i->isVisible() && i->property("selecionada").toBool() && i->property("rotulo").isValid();
        });
        for (QQuickItem* linha : linhas)
            rotulos << linha->property("rotulo").toString();
        return rotulos;
    }

    void capturar(const QString& nome)
    {
        QVERIFY(QTest::qWaitForWindowExposed(janela()));
        QVERIFY2(salvarCaptura(*janela(), QStringLiteral("player_%1.png").arg(nome)), qPrintable(nome));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(mpvCarregado(), qPrintable(BibliotecaMpv::erro()));
        VideoDeTeste v;
        v.segundos = 30;
        v.largura = 640;
        v.altura = 360;
        // mpv numbers the tracks of each type from 1, in file order. So the English audio is aid 2
        // and the English subtitle is sid 2, the values the panel cases look for. With the picture
        // this makes 1 + 2 + 3 = 6 tracks, the number they wait for.
        v.audios = {{QStringLiteral("por"), QString(), 2}, {QStringLiteral("eng"), QStringLiteral("Dolby Atmos"), 8}};
        v.legendas = {{QStringLiteral("por")}, {QStringLiteral("eng"), QStringLiteral("SDH")},
                      {QStringLiteral("por"), QString(), 1, true}};
        m_video = gerarVideo(m_dir.path(), QStringLiteral("controles"), v);
        // Four seconds long, for the cases that have to reach the end of the film.
        m_curto = gerarVideo(m_dir.path(), QStringLiteral("curto"), {.segundos = 4});
        QVERIFY(!m_video.isEmpty() && !m_curto.isEmpty());
        m_toque = QTest::createTouchDevice();
        // Set for the class of pages, not for one page, so it acts on the engines of pages opened
        // from here on. painelAudioMarcaAFaixaDoMotor takes it off for a while and puts it back.
        PlayerScreenState::definirAjusteMotor([](MotorMpv& motor) { semSom(motor); });
        // Stands in for the search on the server. The item comes by value because a coroutine may
        // outlive its caller's arguments, and a reference to a temporary would then dangle.
        PlayerScreenState::definirBuscaProximo([this](JellyfinClient&, JfItem atual) -> QCoro::Task<std::optional<JfItem>> {
            if (!m_comProximo)
                co_return std::nullopt;
            co_return episodioSeguinte(atual);
        });
    }

    void cleanupTestCase()
    {
        // The search function holds a pointer to this object, so it has to be taken out before the
        // object goes.
        PlayerScreenState::definirBuscaProximo({});
        // The touch device QtTest made is the test's to delete.
        delete m_toque;
        m_toque = nullptr;
    }

    void init()
    {
        // The fixed points used by the cases, such as (640, 360) for the middle or the heights of
        // the click rows, count on this window size.
        QVERIFY(montar(m_dir, m_video, QSize(1280, 720)));
        // No segments by default, so no skip pill gets in the way. A case that wants one serves
        // its own before it opens the page.
        servirSegmentos({});
        janela()->requestActivate();
        // Qt Quick gives an item active focus only while its window is active. Without this wait
        // the checks on activeFocusItem and hasActiveFocus would depend on the window manager's
        // speed.
        QVERIFY(QTest::qWaitForWindowActive(janela()));
        // As the root view has it: the stack holds the keyboard focus.
        m_palco->navegador->forceActiveFocus();
        m_comProximo = false;
    }

    void cleanup() { desmontar(); }

    void teclas_data()
    {
        QTest::addColumn<double>("inicio");
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::addColumn<double>("posicao");   // -1: unchanged
        QTest::addColumn<bool>("pausado");
        QTest::addColumn<double>("volume");
        // The film is held paused before the key, so pausado = true means the key left it alone
        // and false that it started playing. The positions follow from the start: 20 − 10 = 10, 5
        // + 10 = 15, and 5 − 10 is held at 0. The two rows with a modifier expect nothing to move.
        QTest::newRow("espaço toca") << 5.0 << int(Qt::Key_Space) << 0 << -1.0 << false << 100.0;
        QTest::newRow("← volta 10 s") << 20.0 << int(Qt::Key_Left) << 0 << 10.0 << true << 100.0;
        QTest::newRow("← nos primeiros 10 s vai ao início") << 5.0 << int(Qt::Key_Left) << 0 << 0.0 << true << 100.0;
        QTest::newRow("→ avança 10 s") << 5.0 << int(Qt::Key_Right) << 0 << 15.0 << true << 100.0;
        QTest::newRow("M emudece") << 5.0 << int(Qt::Key_M) << 0 << -1.0 << true << 0.0;
        QTest::newRow("com Ctrl nada") << 5.0 << int(Qt::Key_Space) << int(Qt::ControlModifier) << -1.0 << true << 100.0;
        QTest::newRow("→ com Shift nada") << 5.0 << int(Qt::Key_Right) << int(Qt::ShiftModifier) << -1.0 << true << 100.0;
    }

    void teclas()
    {
        QFETCH(double, inicio);
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        QFETCH(double, posicao);
        QFETCH(bool, pausado);
        QFETCH(double, volume);
        PlayerScreenState* estado = abrirParado(inicio);
        QVERIFY(estado);
        MotorMpv* motor = estado->motor();
        // The volume rows take 100 as their starting point, so it has to be in place before the
        // key goes out.
        QTRY_COMPARE_WITH_TIMEOUT(motor->volume(), 100.0, 5000);
        // A bar button pressed before does not keep the keys.
        clicar(estado, "botaoStats");
        QVERIFY(estado->mostrarStats());
        QTest::keyClick(janela(), Qt::Key(tecla), Qt::KeyboardModifiers(modificador));
        // A seek is carried out by the engine in its own time, and may land a little off the mark,
        // hence the wait and the 0.3 s of slack.
        if (posicao >= 0)
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(motor->posicao() - posicao) < 0.3, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(motor->pausado(), pausado, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(motor->volume(), volume, 5000);
        // Where the key starts the film the position moves on by itself, so "unchanged" can be
        // checked only in the rows that stay paused.
        if (posicao < 0)
            QVERIFY(pausado ? std::abs(motor->posicao() - inicio) < 0.3 : true);
        // The statistics button was the last thing clicked. Had the Space gone to it, it would
        // have been pressed again and the panel would have closed.
        QVERIFY(estado->mostrarStats());
        // A second M brings back the volume from before the mute. The stored setting is checked
        // too: it has to end at 100, not at the 0 of the muted moment.
        if (tecla == Qt::Key_M && !modificador) {
            QTest::keyClick(janela(), Qt::Key_M);
            QTRY_COMPARE_WITH_TIMEOUT(motor->volume(), 100.0, 5000);
            QTRY_COMPARE_WITH_TIMEOUT(AppSettings::volume(), 100.0, 5000);
        }
    }

    void teclaSeguradaRepete()
    {
        // The first press is an ordinary one and the second an auto-repeat: 2 + 10 + 10 = 22. If
        // each step were counted from the position the engine last reported, the second could
        // start from 2 again and the film would stop at 12. The repeated left arrow then takes 22
        // back to 12.
        PlayerScreenState* estado = abrirParado(2);
        QVERIFY(estado);
        // Faster than the engine reports where it is: each repeat counts.
        for (int i = 0; i < 2; ++i)
            testes::enviarTecla(*janela(), QEvent::KeyPress, Qt::Key_Right, i > 0);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(estado->motor()->posicao() - 22) < 0.3, 5000);
        testes::enviarTecla(*janela(), QEvent::KeyPress, Qt::Key_Left, true);
        QTRY_VERIFY_WITH_TIMEOUT(std::abs(estado->motor()->posicao() - 12) < 0.3, 5000);
    }

    void telaCheia()
    {
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        // In a window Escape has nothing to close. The depth of 2 is the page below plus the
        // player, so it shows that the player was not left.
        QTest::keyClick(janela(), Qt::Key_Escape);
        QCOMPARE(janela()->visibility(), QWindow::Windowed);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        QTest::keyClick(janela(), Qt::Key_F);
        QTRY_COMPARE_WITH_TIMEOUT(janela()->visibility(), QWindow::FullScreen, 5000);
        QVERIFY(estado->telaCheia());
        capturar(QStringLiteral("tela_cheia"));
        QTest::keyClick(janela(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(janela()->visibility(), QWindow::Windowed, 5000);
        QVERIFY(!estado->telaCheia());
        // Counts as a pointer movement and brings the bars up, since the click on the button needs
        // it to be visible.
        estado->ponteiroMoveu();
        clicar(estado, "botaoTelaCheia");
        QTRY_COMPARE_WITH_TIMEOUT(janela()->visibility(), QWindow::FullScreen, 5000);
        // Closing the page in full screen gives the window back.
        QVERIFY(m_palco->navegador->voltar());
        QTRY_COMPARE_WITH_TIMEOUT(janela()->visibility(), QWindow::Windowed, 5000);
    }

    // In a window, with the bars hidden, Tab shows them and walks their
    // controls, the way back included; the player's keys still act while a
    // control has the focus, Return presses it, and the bars' hiding gives
    // the keys back to the picture.
    void tabMostraEPercorreOsControles()
    {
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        // Lets the bars go first, so that it is Tab that brings them back.
        m_relogio->avancar(3s);
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "barras"), 5000);
        QTest::keyClick(janela(), Qt::Key_Escape);
        QVERIFY(!estado->telaCheia());
        // The walk ends where it began, on the back button, and the steps below rely on that.
        // Comparing the whole list fixes both the order and the set of controls: a new button in
        // the bars that takes the focus has to be added here at its place.
        const testes::PercursoTab p = testes::percorrerPorTab(*janela(), 20);
        QVERIFY2(p.falha.isEmpty(), qPrintable(p.falha + QStringLiteral(": ") + p.nomes.join(u' ')));
        QCOMPARE(p.nomes, (QStringList{"botaoVoltarPlayer", "botaoStats", "botaoVelocidade", "botaoAudio",
                                       "botaoLegendas", "botaoPausa", "botaoMudo", "botaoTelaCheia"}));
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "barras"), 5000);
        capturar(QStringLiteral("tab_controles"));
        // Space still plays and pauses, and the focus stays.
        QVERIFY(estado->motor()->pausado());
        // The focus is on the back button, which a Space handled as a button press would activate,
        // leaving the page. Playing and pausing twice, with the page still there, shows that the
        // player gets the key first.
        QTest::keyClick(janela(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(!estado->motor()->pausado(), 5000);
        QCOMPARE(janela()->activeFocusItem()->objectName(), QStringLiteral("botaoVoltarPlayer"));
        QTest::keyClick(janela(), Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->pausado(), 5000);
        // A key on a control keeps the bars up; 3 s after the last one they
        // hide and the picture has the keys again.
        m_relogio->avancar(3s);
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "barras"), 5000);
        QVERIFY(janela()->activeFocusItem());
        QCOMPARE(janela()->activeFocusItem()->objectName(), QStringLiteral("areaVideo"));
        // Return acts on the focused item. Had the hidden back button kept the focus, this would
        // leave the player; on the picture it does nothing, so the depth stays at 2.
        QTest::keyClick(janela(), Qt::Key_Return);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
        // Tab again, and Return on the way back leaves the player.
        QTest::keyClick(janela(), Qt::Key_Tab);
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "barras"), 5000);
        QCOMPARE(janela()->activeFocusItem()->objectName(), QStringLiteral("botaoVoltarPlayer"));
        QTest::keyClick(janela(), Qt::Key_Return);
        QTRY_COMPARE_WITH_TIMEOUT(m_palco->navegador->profundidade(), 1, 5000);
    }

    // With the bars hidden, the pointer moved onto a control and clicked at
    // once acts on that control, not on the picture: the film neither pauses
    // nor plays.
    void primeiroCliqueNoControleEscondido_data()
    {
        QTest::addColumn<QString>("controle");
        QTest::newRow("Legendas") << "botaoLegendas";
        QTest::newRow("barra de busca") << "barraBusca";
    }
    void primeiroCliqueNoControleEscondido()
    {
        QFETCH(QString, controle);
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        // Puts the pointer in the middle of the picture, away from both controls, so that the
        // later move really arrives from elsewhere. The clock is advanced after it because a
        // pointer movement keeps the bars up.
        QTest::mouseMove(janela(), QPoint(640, 360));
        m_relogio->avancar(3s);
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "barras"), 5000);
        // Taken straight from item and not through clicar, which refuses a control that is not
        // visible, and here it is hidden on purpose.
        QQuickItem* alvo = item(estado, controle.toLatin1().constData());
        QVERIFY(alvo);
        // Three quarters along the seek bar: 22.5 s of 30.
        const QPoint ponto = alvo->mapToScene(QPointF(alvo->width() * (controle == QLatin1String("barraBusca") ? 0.75 : 0.5),
                                                      alvo->height() / 2)).toPoint();
        // The move and the click come together, as a quick hand makes them:
        // no frame is drawn between them.
        QMouseEvent move(QEvent::MouseMove, QPointF(ponto), janela()->mapToGlobal(QPointF(ponto)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        // sendEvent delivers the move within the call, without a turn of the event loop, so the
        // bars get no time to fade in before the click.
        QGuiApplication::sendEvent(janela(), &move);
        QTest::mouseClick(janela(), Qt::LeftButton, {}, ponto);
        if (controle == QLatin1String("botaoLegendas")) {
            QTRY_COMPARE_WITH_TIMEOUT(estado->painel(), QStringLiteral("subtitle"), 5000);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(std::abs(estado->motor()->posicao() - 22.5) < 1.0, 5000);
        }
        // The film was paused at the start. A click that fell through to the picture would have
        // set it playing.
        QVERIFY(estado->motor()->pausado());
    }

    // Escape closes the open audio panel, in a window too; a second Escape
    // in a window does nothing.
    void escapeFechaOPainel()
    {
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        clicar(estado, "botaoAudio");
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "trackPanel"), 5000);
        // Across these cases Escape closes a panel, leaves full screen or does nothing, and in
        // none of them does it leave the page. That is why the depth is checked at the end as well
        // as the window's state.
        QTest::keyClick(janela(), Qt::Key_Escape);
        QTRY_COMPARE_WITH_TIMEOUT(estado->painel(), QString(), 5000);
        QVERIFY(!visivel(estado, "trackPanel"));
        QTest::keyClick(janela(), Qt::Key_Escape);
        QCOMPARE(janela()->visibility(), QWindow::Windowed);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
    }

    // The statistics' longer values take more lines inside the panel's
    // width: none is cut.
    void estatisticasInteiras()
    {
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        clicar(estado, "botaoStats");
        QQuickItem* painel = item(estado, "painelStats");
        QVERIFY(painel);
        // Looks the values up again at each call, since the rows may still be missing when the
        // panel has just been opened.
        const auto valores = [painel] {
            return testes::itensQue(painel, [](QQuickItem* i) { return i->objectName() == QLatin1String("valorStats"); });
        };
        // The video codec's row, long as libmpv writes it.
        QTRY_VERIFY_WITH_TIMEOUT(valores().size() == 10 && valores().at(1)->property("text").toString().size() > 30, 5000);
        // Laid out once the new values are in.
        const auto dentro = [&] {
            // Each value's right edge is mapped into the panel's coordinates and must not pass the
            // panel's width. The layout settles some time after the text changes, so the whole
            // test is repeated until it holds.
            const QList<QQuickItem*> lista = valores();
            return std::all_of(lista.cbegin(), lista.cend(), [painel](QQuickItem* valor) {
                return valor->mapRectToItem(painel, QRectF(0, 0, valor->width(), valor->height())).right() <= painel->width();
            });
        };
        QTRY_VERIFY_WITH_TIMEOUT(dentro(), 5000);
        // Staying inside the width does not settle it, as a text cut short with an ellipsis also
        // fits. The limit on the panel's width below closes the other way out, a panel that grows
        // instead of wrapping.
        for (QQuickItem* valor : valores())
            QVERIFY2(!valor->property("truncated").toBool(), qPrintable(valor->property("text").toString()));
        QVERIFY(painel->width() <= 420);
        capturar(QStringLiteral("estatisticas_inteiras"));
    }

    void cliques_data()
    {
        QTest::addColumn<int>("cliques");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("toque");
        QTest::addColumn<int>("intervaloMs");
        QTest::addColumn<int>("trocas");
        // trocas counts the changes of the window's visibility. A pair of clicks makes one change
        // and uses both up, so a third click starts a new pair: three give one change, four give
        // two. The gap has to be under 400 ms, so 399 counts and 400 does not. At the lower edge
        // 620 still belongs to the picture and 630 does not. Touches never pair.
        QTest::newRow("dois") << 2 << 360 << false << 0 << 1;
        QTest::newRow("três trocam uma vez") << 3 << 360 << false << 0 << 1;
        QTest::newRow("quatro trocam duas") << 4 << 360 << false << 0 << 2;
        QTest::newRow("400 ms entre eles não") << 2 << 360 << false << 400 << 0;
        QTest::newRow("399 ms entre eles sim") << 2 << 360 << false << 399 << 1;
        QTest::newRow("faixa de cima") << 2 << 60 << false << 0 << 0;
        QTest::newRow("faixa de baixo") << 2 << 630 << false << 0 << 0;
        QTest::newRow("logo acima da faixa de baixo") << 2 << 620 << false << 0 << 1;
        QTest::newRow("toques") << 2 << 360 << true << 0 << 0;
    }

    void cliques()
    {
        QFETCH(int, cliques);
        QFETCH(int, y);
        QFETCH(bool, toque);
        QFETCH(int, intervaloMs);
        QFETCH(int, trocas);
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        // Out of the way: only the picture takes these.
        m_relogio->avancar(3s);
        // Waits for the fade to end too, since bars still being drawn could take the clicks near
        // the top and bottom.
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "barras"), 5000);
        // Made after the page has settled, so that only changes caused by the clicks are counted.
        QSignalSpy vis(janela(), &QWindow::visibilityChanged);
        const bool pausadoAntes = estado->motor()->pausado();
        for (int i = 0; i < cliques; ++i) {
            // The points are 20 px apart, 400, 420 and so on, so a pair counts without hitting the
            // same spot twice.
            const QPoint ponto(400 + i * 20, y);
            if (toque) {
                QTest::touchEvent(janela(), m_toque).press(0, ponto, janela());
                QTest::touchEvent(janela(), m_toque).release(0, ponto, janela());
            } else {
                // The 500 ms are real time and are not the gap being tested: the player measures
                // that on m_relogio, which moves by intervaloMs below. So clicks with a gap of 0
                // still pair, however long they really take.
                QTest::mouseClick(janela(), Qt::LeftButton, {}, ponto, 500);
            }
            QCoreApplication::processEvents();
            m_relogio->avancar(std::chrono::milliseconds(intervaloMs));
        }
        QTRY_COMPARE_WITH_TIMEOUT(int(vis.count()), trocas, 5000);
        // An odd number of changes ends in full screen, an even one back in the window where the
        // case began.
        QCOMPARE(estado->telaCheia(), trocas % 2 == 1);
        // Every click and touch also paused or played.
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->pausado(), cliques % 2 == 0 ? pausadoAntes : !pausadoAntes, 5000);
    }

    void barrasSomem()
    {
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        QVERIFY(visivel(estado, "barras"));
        capturar(QStringLiteral("barras"));
        // 2900 + 100 = 3000 ms: the bars are still up just before the 3 s and gone exactly at
        // them. controlesVisiveis changes at once, while the drawn bars take a fade to follow, so
        // only the latter is waited for.
        m_relogio->avancar(2900ms);
        QVERIFY(estado->controlesVisiveis());
        m_relogio->avancar(100ms);
        QVERIFY(!estado->controlesVisiveis());
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "barras"), 5000);
        QTest::mouseMove(janela(), QPoint(600, 300));
        QTest::mouseMove(janela(), QPoint(610, 310));
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "barras"), 5000);
    }

    void paineis()
    {
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        // One picture, two audio and three subtitle tracks. Opened sooner, the panel could be
        // missing some of its rows.
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->faixas().size() >= 6, 10000);
        clicar(estado, "botaoAudio");
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "trackPanel"), 5000);
        QCOMPARE(estado->painel(), QStringLiteral("audio"));
        capturar(QStringLiteral("painel_audio"));
        clicar(estado, "botaoLegendas");
        QCOMPARE(estado->painel(), QStringLiteral("subtitle"));
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "trackPanel"), 5000);
        capturar(QStringLiteral("painel_legendas"));
        // Opening one closed the other: a single panel.
        QCOMPARE(qobject_cast<QQuickItem*>(estado->parent())->findChildren<QQuickItem*>(QStringLiteral("trackPanel")).size(), 1);
        // A row picked closes the panel after its 300 ms.
        QQuickItem* ingles = testes::itemQue(item(estado, "trackPanel"), [](QQuickItem* i) {
            return i->objectName() == QLatin1String("rotuloFaixa") && i->property("text").toString() == QStringLiteral("Inglês • CC");
        });
        QVERIFY(ingles);
        QTest::mouseClick(janela(), Qt::LeftButton, {}, ingles->mapToScene(QPointF(10, ingles->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->lerPropriedade(QStringLiteral("sid")).value_or(QString()),
                                  QStringLiteral("2"), 5000);
        // The choice reaches the engine first and the panel stays open for the moment, as
        // m_relogio has not moved since the click.
        QCOMPARE(estado->painel(), QStringLiteral("subtitle"));
        m_relogio->avancar(300ms);
        QTRY_COMPARE_WITH_TIMEOUT(estado->painel(), QString(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "trackPanel"), 5000);
        clicar(estado, "botaoLegendas");
        QCOMPARE(estado->painel(), QStringLiteral("subtitle"));
        // The button of the open panel closes it, while in the step above the other panel's button
        // switched from one to the other.
        clicar(estado, "botaoLegendas");
        QCOMPARE(estado->painel(), QString());
    }

    // As the program runs, with no sound setting of the tests' own: on a
    // machine without a sound device (this one, CI) the panel still marks the
    // track libmpv plays, and a track picked there is the one it then plays.
    void painelAudioMarcaAFaixaDoMotor()
    {
        // The setting is applied when a page's engine is made, so it has to be off before the page
        // opens. The guard puts it back even when a failed check leaves the case early, or the
        // cases after this one would run with sound.
        PlayerScreenState::definirAjusteMotor({});
        const auto restaurar = qScopeGuard([] { PlayerScreenState::definirAjusteMotor([](MotorMpv& m) { semSom(m); }); });
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        MotorMpv* motor = estado->motor();
        QTRY_VERIFY_WITH_TIMEOUT(motor->faixas().size() >= 6, 10000);
        // Reads which audio track the engine itself flags as selected in its track list, giving an
        // empty text when none is. It is compared along with aid, so the panel is held against
        // what the engine reports and not against its own record of the choice.
        const auto audioDoMotor = [motor] {
            for (const QJsonValue& f : motor->lerListaFaixas()) {
                if (f[QStringLiteral("type")].toString() == QLatin1String("audio") && f[QStringLiteral("selected")].toBool())
                    return QString::number(f[QStringLiteral("id")].toInt());
            }
            return QString();
        };
        QCOMPARE(motor->lerPropriedade(QStringLiteral("aid")).value_or(QString()), QStringLiteral("1"));
        QCOMPARE(audioDoMotor(), QStringLiteral("1"));
        clicar(estado, "botaoAudio");
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "trackPanel"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(marcadas(estado), QStringList{QStringLiteral("Português • Estéreo")}, 5000);

        QQuickItem* ingles = testes::itemQue(item(estado, "trackPanel"), [](QQuickItem* i) {
            return i->property("rotulo").toString() == QStringLiteral("Inglês • Atmos • 7.1");
        });
        QVERIFY(ingles);
        QTest::mouseClick(janela(), Qt::LeftButton, {}, ingles->mapToScene(QPointF(10, ingles->height() / 2)).toPoint());
        QTRY_COMPARE_WITH_TIMEOUT(audioDoMotor(), QStringLiteral("2"), 5000);
        m_relogio->avancar(300ms);
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "trackPanel"), 5000);
        clicar(estado, "botaoAudio");
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "trackPanel"), 5000);
        // Opened a second time, the panel has to mark the new track and no longer the first one.
        // The list holds a single label, so the old mark left in place would fail too.
        QTRY_COMPARE_WITH_TIMEOUT(marcadas(estado), QStringList{QStringLiteral("Inglês • Atmos • 7.1")}, 5000);
        QCOMPARE(motor->lerPropriedade(QStringLiteral("aid")).value_or(QString()), QStringLiteral("2"));
    }

    // The subtitle clears the bottom bar while the controls show and sits
    // 24 from the bottom once they hide.
    void legendaFogeDaBarra()
    {
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        MotorMpv* motor = estado->motor();
        QVERIFY(motor->definirPropriedade(QStringLiteral("sid"), QStringLiteral("1")));
        // The film is paused and will not play on to a subtitle by itself. Seeking to the same
        // point once the track is on makes the engine go over it again and give its text.
        motor->buscar(3);
        QTRY_VERIFY_WITH_TIMEOUT(!motor->textoLegenda().isEmpty(), 10000);
        QQuickItem* legenda = item(estado, "legenda");
        QQuickItem* base = item(estado, "barraBase");
        QVERIFY(legenda && base);
        // An item without height would clear the bar whatever its place, so the check below means
        // something only once the text has been laid out.
        QTRY_VERIFY_WITH_TIMEOUT(legenda->isVisible() && legenda->height() > 0, 5000);
        QVERIFY(estado->controlesVisiveis());
        QTRY_VERIFY2_WITH_TIMEOUT(naJanela(legenda).bottom() <= naJanela(base).top(),
                                  qPrintable(QStringLiteral("%1 > %2").arg(naJanela(legenda).bottom()).arg(naJanela(base).top())),
                                  5000);
        capturar(QStringLiteral("legenda_com_controles"));
        m_relogio->avancar(3s);
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "barras"), 5000);
        // In the 720 px high window this puts the lower edge at 696. The subtitle may move there
        // gradually, hence the wait.
        QTRY_COMPARE_WITH_TIMEOUT(naJanela(legenda).bottom(), janela()->height() - 24.0, 5000);
        capturar(QStringLiteral("legenda"));
    }

    void velocidadeEEstatisticas()
    {
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        clicar(estado, "botaoVelocidade");
        // The first step up from normal speed is 1.25 and the next 1.5. The label uses a decimal
        // comma, while the engine gets the plain number.
        QCOMPARE(estado->rotuloDaVelocidade(), QStringLiteral("1,25x"));
        QTRY_COMPARE_WITH_TIMEOUT(estado->motor()->velocidade(), 1.25, 5000);
        QVERIFY(visivel(estado, "avisoPlayer"));
        QCOMPARE(item(estado, "textoAviso")->property("text").toString(), QStringLiteral("Velocidade 1,25x"));
        capturar(QStringLiteral("aviso_velocidade"));
        m_relogio->avancar(2s);
        clicar(estado, "botaoVelocidade");
        QCOMPARE(item(estado, "textoAviso")->property("text").toString(), QStringLiteral("Velocidade 1,5x"));
        // A new notice starts its own 3 s.
        m_relogio->avancar(2s);
        QVERIFY(visivel(estado, "avisoPlayer"));
        m_relogio->avancar(1s);
        QTRY_VERIFY_WITH_TIMEOUT(!visivel(estado, "avisoPlayer"), 5000);

        // Three seconds have passed since the last click, so the bars are gone and the statistics
        // button could not be clicked without this.
        estado->ponteiroMoveu();
        clicar(estado, "botaoStats");
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "painelStats"), 5000);
        capturar(QStringLiteral("estatisticas"));
    }

    // A refresh puts its values into the rows already drawn: building them
    // again every second is work the picture's frames would wait behind.
    void estatisticasNasMesmasLinhas()
    {
        // The film is left playing here, unlike in most cases.
        PlayerScreenState* estado = abrir();
        QTRY_VERIFY_WITH_TIMEOUT(estado->motor()->posicao() > 0.5, 20000);
        // Set up before the panel opens, so that the reading made on opening is counted as the
        // first; the one a second later is the second.
        QSignalSpy leituras(estado, &PlayerScreenState::statsMudaram);
        estado->alternarStats();
        QTRY_COMPARE_WITH_TIMEOUT(leituras.count(), 1, 5000);
        QQuickItem* repetidor = item(estado, "linhasStats");
        QVERIFY(repetidor);
        const auto linha = [repetidor](int i) {
            QQuickItem* l = nullptr;
            // Called by name, as Qt Quick's repeater has no public C++ class. The pointer stays
            // null when there is no row at that index.
            QMetaObject::invokeMethod(repetidor, "itemAt", Q_RETURN_ARG(QQuickItem*, l), Q_ARG(int, i));
            return l;
        };
        // A QPointer turns null when its row is destroyed, so a new row that happened to get the
        // same address could not pass for the old one.
        QList<QPointer<QQuickItem>> primeiras;
        for (int i = 0; i < estado->stats().size(); ++i)
            primeiras << linha(i);
        QCOMPARE(primeiras.size(), 10);
        m_relogio->avancar(1s);
        QTRY_COMPARE_WITH_TIMEOUT(leituras.count(), 2, 5000);
        // Lets pending events run, so that rows about to be deleted or rebuilt are gone before the
        // comparison.
        QTest::qWait(0);
        for (int i = 0; i < primeiras.size(); ++i) {
            QVERIFY2(primeiras.at(i) && primeiras.at(i) == linha(i), qPrintable(QString::number(i)));
            const QVariantMap esperada = estado->stats().at(i).toMap();
            // Each row holds two texts, the label and then the value, and both must match the
            // latest reading. This shows that the kept rows were really refreshed, not merely left
            // alone.
            const QList<QQuickItem*> textos = primeiras.at(i)->childItems();
            QCOMPARE(textos.size(), 2);
            QCOMPARE(textos.at(0)->property("text").toString(), esperada.value("rotulo").toString());
            QCOMPARE(textos.at(1)->property("text").toString(), esperada.value("valor").toString());
        }
    }

    // The speed notice and the skip pill share a corner: both are seen whole.
    void avisoEPilulaLadoALado()
    {
        // Jellyfin counts time in ticks, ten million to the second: 20e7 is 20 s, so the film held
        // at 3 s is well inside the intro.
        servirSegmentos({QJsonObject{{"Type", "Intro"}, {"StartTicks", 0}, {"EndTicks", qint64(20e7)}}});
        PlayerScreenState* estado = abrirParado(3);
        QVERIFY(estado);
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "pilulaPular"), 10000);
        clicar(estado, "botaoVelocidade");
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "avisoPlayer"), 5000);
        QQuickItem* aviso = item(estado, "avisoPlayer");
        QQuickItem* pilula = item(estado, "pilulaPular");
        QTRY_VERIFY2_WITH_TIMEOUT(!naJanela(aviso).intersects(naJanela(pilula)),
                                  qPrintable(QStringLiteral("aviso (%1, %2) pílula (%3, %4)")
                                                 .arg(naJanela(aviso).top()).arg(naJanela(aviso).bottom())
                                                 .arg(naJanela(pilula).top()).arg(naJanela(pilula).bottom())),
                                  5000);
        // Not overlapping is not enough: a notice pushed past the window's edge would meet that
        // condition as well.
        QVERIFY(QRectF(QPointF(0, 0), janela()->size()).contains(naJanela(aviso)));
        capturar(QStringLiteral("aviso_e_pilula"));
    }

    // The skip pill: offered inside the intro, a ring while counting down,
    // hidden under the next-episode card, the still-watching question and
    // after the hand-over.
    void pilulaECamadas()
    {
        m_comProximo = true;
        AppSettings::setAutoSkipIntro(true);
        m_jf->servirVideo(m_id, m_curto);
        // An intro to the very end keeps a segment current under the card.
        servirSegmentos({QJsonObject{{"Type", "Intro"}, {"StartTicks", 5000000}, {"EndTicks", qint64(100e7)}}});
        // Held at 0.2 s, before the intro's start at 0.5 s, so the seek to 1 below is what brings
        // the film into it once the segments and the next episode are known.
        PlayerScreenState* estado = abrirParado(0.2, 2);
        QVERIFY(estado);
        QTRY_VERIFY_WITH_TIMEOUT(!estado->segmentos().isEmpty() && estado->temProximo(), 10000);
        estado->motor()->buscar(1);
        // The count stands at 3 until m_relogio moves, so the ring can be checked and captured
        // without haste.
        QTRY_COMPARE_WITH_TIMEOUT(estado->puloRestante(), 3, 5000);
        QVERIFY(visivel(estado, "pilulaPular"));
        QVERIFY(visivel(estado, "anelPulo"));
        capturar(QStringLiteral("contagem_pulo"));
        // Closing the pill calls off the automatic skip, shown by −1, but not the offer: the pill
        // stays and its text turns into a button to skip by hand.
        clicar(estado, "fecharPilula");
        QCOMPARE(estado->puloRestante(), -1);
        QTRY_COMPARE_WITH_TIMEOUT(item(estado, "tituloPilula")->property("text").toString(), QStringLiteral("Pular abertura"), 5000);
        QVERIFY(visivel(estado, "pilulaPular"));
        capturar(QStringLiteral("oferta_pulo"));

        QVERIFY(irAoFim(estado));
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "cartaoProximo"), 10000);
        QVERIFY(!visivel(estado, "pilulaPular"));
        QCOMPARE(item(estado, "textoContagem")->property("text").toString(), QStringLiteral("Próximo episódio em 5…"));
        capturar(QStringLiteral("cartao_proximo"));
        // A notice over the card stands above it.
        estado->ciclarVelocidade();
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "avisoPlayer"), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(!naJanela(item(estado, "avisoPlayer")).intersects(naJanela(item(estado, "cartaoProximo"))), 5000);
        // Runs the card's five seconds out. As the page was opened with seguidos at 2, the
        // question comes up instead of the next episode.
        m_relogio->avancar(5s);
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "aindaAssistindo"), 5000);
        QVERIFY(!visivel(estado, "pilulaPular"));
        QVERIFY(!visivel(estado, "cartaoProximo"));
        // The focus is already on the button to go on, so a single key answers the question.
        QVERIFY(item(estado, "continuarAssistindo")->hasActiveFocus());
        capturar(QStringLiteral("ainda_assistindo"));
    }

    void teclasNaPergunta_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::newRow("espaço") << int(Qt::Key_Space);
        QTest::newRow("enter") << int(Qt::Key_Return);
    }

    void teclasNaPergunta()
    {
        QFETCH(int, tecla);
        m_comProximo = true;
        m_jf->servirVideo(m_id, m_curto);
        PlayerScreenState* estado = abrir(2);
        QTRY_VERIFY_WITH_TIMEOUT(estado->temProximo(), 10000);
        QVERIFY(irAoFim(estado));
        QTRY_COMPARE_WITH_TIMEOUT(estado->contagem(), 5, 10000);
        m_relogio->avancar(5s);
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "aindaAssistindo"), 5000);
        // The keys go to whatever has the focus, so the answer must not be sent before the button
        // has it.
        QTRY_VERIFY_WITH_TIMEOUT(item(estado, "continuarAssistindo")->hasActiveFocus(), 5000);
        QPointer<PlayerScreenState> vivo = estado;
        // The player's own keys do not act under the question.
        QTest::keyClick(janela(), Qt::Key_F);
        QCOMPARE(estado->telaCheia(), false);
        // The page may be gone by the time the key returns: look while it leaves.
        bool saiu = false;
        bool pilula = true;
        // Looks at the pill at the first signal sent while the page is leaving; saiu keeps later
        // signals from overwriting that reading. pilula starts as true, so a reading that never
        // happens cannot pass as a hidden pill.
        connect(estado, &PlayerScreenState::camadasMudaram, this, [&, estado] {
            if (estado->saindo() && !saiu) {
                saiu = true;
                pilula = estado->pilulaVisivel();
            }
        });
        QTest::keyClick(janela(), Qt::Key(tecla));
        QTRY_VERIFY_WITH_TIMEOUT(saiu, 5000);
        QVERIFY(!pilula);
        // The old page's state must be destroyed, not just covered. The pointer turning null shows
        // it, and after that estado may no longer be used.
        QTRY_VERIFY_WITH_TIMEOUT(vivo.isNull(), 5000);
        PlayerScreenState* proximo = estadoDaTela<PlayerScreenState>(m_palco->navegador->topo());
        QVERIFY(proximo);
        // Answering counts as a sign of someone watching, so the next episode starts its count
        // again at 0. The depth of 2 then shows that it took the old player's place and was not
        // stacked on top of it.
        QCOMPARE(proximo->argumentos().seguidos, 0);
        QCOMPARE(m_palco->navegador->profundidade(), 2);
    }

    void titulo()
    {
        PlayerScreenState* estado = abrirParado(1);
        QVERIFY(estado);
        // Season and episode come from parentIndexNumber 2 and indexNumber 5. The logo below is
        // asked for under the series' id, not the episode's.
        QCOMPARE(item(estado, "episodioTitulo")->property("text").toString(), QStringLiteral("T2:E5 · O Começo"));
        QVERIFY(estado->logoUrl().endsWith(QStringLiteral("/Items/serie-1/Images/Logo?maxWidth=400&quality=90")));
        // No logo to be had here: the name stands in.
        QTRY_VERIFY_WITH_TIMEOUT(visivel(estado, "nomeTitulo"), 5000);
        QCOMPARE(item(estado, "nomeTitulo")->property("text").toString(), QStringLiteral("A Série"));
    }
};

// These cases open a real window, so they need a QGuiApplication and a display.
TELVIO_TESTE(QGuiApplication, TstControlesPlayer)
#include "tst_controlesplayer.moc"
