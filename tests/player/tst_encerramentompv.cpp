/*
 * Opens real video in a real window and then takes the engine, the video surface and the window
 * apart in different orders, while a load is under way and during playback. Two further tests
 * cover an engine that is discarded but still alive, and a load that never got a surface to draw
 * on. The shutdown of a core can go on after its engine is deleted, so the tests share a count of
 * pending shutdowns, which has to reach zero before the next test starts.
 */
#include "support/ProgramaDeTestes.h"
#include "support/JanelaVideo.h"

#include "motor/BibliotecaMpv.h"
#include "motor/MotorMpv.h"
#include "motor/NucleoMpv.h"
#include "motor/VideoMpv.h"
#include "fakes/ServidorFalso.h"
#include "support/Concluir.h"
#include "fakes/MidiaGerada.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using telvio::fakes::PedidoRecebido;
using telvio::fakes::RespostaFalsa;
using telvio::fakes::ServidorFalso;
using telvio::fakes::gerarVideo;

// Closing a player must never crash or hang, whatever it is doing and in
// whichever order the engine, its surface and the window go. Run under AddressSanitizer.
class TstEncerramentoMpv : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_video;

private slots:
    void initTestCase()
    {
        // Comes before any window is created, because Qt Quick settles on its graphics API when
        // the first one starts to render.
        usarOpenGlNoQtQuick();
        QVERIFY2(BibliotecaMpv::carregar(), qPrintable(BibliotecaMpv::erro()));
        m_video = gerarVideo(m_dir.path(), QStringLiteral("filme"));
        QVERIFY(!m_video.isEmpty());
    }

    // Qt Test runs this after each data row as well as each plain test, and also after a failed
    // one, so a core that hangs is reported against the row that left it.
    void cleanup()
    {
        // Every core is destroyed, and none is left waiting.
        QVERIFY(aguardarEncerramentosMpv(std::chrono::seconds(20)));
    }

    void fecharEmQualquerEstado_data()
    {
        QTest::addColumn<bool>("carregando");
        QTest::addColumn<QString>("ordem");
        // Two states times three orders make six rows, each with a fresh server, engine and
        // window.
        for (const bool carregando : {true, false}) {
            const char* estado = carregando ? "durante a carga" : "tocando";
            for (const char* ordem : {"motor primeiro", "janela primeiro", "descartar e depois janela"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(estado), QLatin1String(ordem))))
                    << carregando << QString::fromLatin1(ordem);
        }
    }

    void fecharEmQualquerEstado()
    {
        QFETCH(bool, carregando);
        QFETCH(QString, ordem);

        // A server that takes the request and never answers: the load stays under way.
        ServidorFalso servidor;
        QVERIFY(servidor.iniciar());
        servidor.rota("GET", QStringLiteral("/Videos/1/stream"), [](const PedidoRecebido&) {
            RespostaFalsa r;
            r.semResposta = true;
            return r;
        });

        auto* motor = new MotorMpv;
        semSom(*motor);
        auto janela = std::make_unique<JanelaVideo>(motor, QSize(320, 180));
        // Connected before the window is shown and the file opened, so that the first frame cannot
        // arrive unseen.
        QSignalSpy primeiro(janela->video(), &VideoMpv::primeiroQuadro);
        // Becomes null by itself when the surface is destroyed, so it can still be asked after the
        // window is gone.
        QPointer<VideoMpv> video = janela->video();
        janela->mostrar();
        if (carregando) {
            QSignalSpy pedidos(&servidor, &ServidorFalso::pedidoRecebido);
            concluir(motor->abrir(servidor.url().toString() + QStringLiteral("/Videos/1/stream?static=true")));
            // Waits until the request has reached the server; closing any earlier would test an
            // engine whose load had not got as far as the network.
            QTRY_VERIFY_WITH_TIMEOUT(pedidos.count() >= 1, 15000);
        } else {
            concluir(motor->abrir(m_video));
            // A position past 0.3 shows that playback is moving and not just that one frame was
            // drawn.
            QTRY_VERIFY_WITH_TIMEOUT(primeiro.count() == 1 && motor->posicao() > 0.3, 15000);
        }

        if (ordem == QLatin1String("motor primeiro")) {
            delete motor;
            // The picture goes black once the render thread has let the core go.
            QTRY_VERIFY_WITH_TIMEOUT(!video->pronto(), 5000);
            QTRY_VERIFY_WITH_TIMEOUT(ehPreto(janela->quadro().pixelColor(160, 40)), 5000);
            janela.reset();
        } else if (ordem == QLatin1String("janela primeiro")) {
            janela.reset();
            // The surface goes with its window, while the engine lives on without one until the
            // next line.
            QVERIFY(video.isNull());
            delete motor;
        } else {
            // Discarding lets go of the core but leaves the object alive, so the `delete` below
            // runs on an engine that has already shut down.
            motor->descartar();
            QTRY_VERIFY_WITH_TIMEOUT(!video->pronto(), 5000);
            janela.reset();
            delete motor;
        }
        QTRY_COMPARE_WITH_TIMEOUT(encerramentosMpvPendentes(), 0, 15000);
    }

    void descartadoRecusaOperacoes()
    {
        MotorMpv motor;
        // Checked first, so that the refusals below can be put down to `descartar()` and not to an
        // engine that never started.
        QVERIFY(motor.disponivel());
        motor.descartar();
        QVERIFY(!motor.disponivel());
        QVERIFY_THROWS_EXCEPTION(MotorEncerrado, motor.tocar());
        QVERIFY_THROWS_EXCEPTION(MotorEncerrado, motor.buscar(10));
        QVERIFY_THROWS_EXCEPTION(MotorEncerrado, motor.lerPropriedade(QStringLiteral("pause")));
        // `abrir` is a coroutine, so its exception comes out when the task is waited for, hence
        // `concluir` inside the check.
        QVERIFY_THROWS_EXCEPTION(MotorEncerrado, concluir(motor.abrir(m_video)));
        motor.descartar();   // a second time does nothing
    }

    // A load waiting for a render context that never comes (the window is never
    // shown) ends when the player closes instead of waiting for ever.
    void aberturaEsperandoASuperficieTerminaAoFechar()
    {
        auto* motor = new MotorMpv;
        auto janela = std::make_unique<JanelaVideo>(motor, QSize(320, 180));
        bool terminou = false;
        bool encerrado = false;
        // Captures nothing and takes all it needs as parameters: those are kept in the coroutine's
        // own frame, whereas captures would belong to the lambda object. The two flags are
        // references and must outlive the task.
        auto acompanhar = [](MotorMpv* m, QString video, bool& fim, bool& enc) -> QCoro::Task<void> {
            try {
                co_await m->abrir(video);
            } catch (const MotorEncerrado&) {
                enc = true;
            }
            fim = true;
        };
        auto tarefa = acompanhar(motor, m_video, terminou, encerrado);
        QCoreApplication::processEvents();
        QVERIFY(!terminou);
        delete motor;
        // No events are processed after the `delete`, so the destructor itself has to resume the
        // waiting load and end it with `MotorEncerrado`.
        QVERIFY(terminou);
        QVERIFY(encerrado);
        janela.reset();
    }
};

TELVIO_TESTE(QGuiApplication, TstEncerramentoMpv)
#include "tst_encerramentompv.moc"
