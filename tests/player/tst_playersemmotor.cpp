/*
 * Opens the player page against a fake Jellyfin server while no mpv functions are loaded, and
 * checks that the page shows its no-player message, reports no playback and can still be left.
 * Each test gets a fresh server and stage from init, opens the page through abrir, then closes it
 * by a click on the error's button or by a stop sent over the server's socket. A hook installed
 * for the whole run counts asynchronous errors, and both tests end by requiring that count to be
 * zero.
 */
#include "support/ProgramaDeTestes.h"
#include "core/async/SemEsperar.h"
#include "core/jellyfin/JellyfinClient.h"
#include "core/settings/Preferencias.h"
#include "motor/BibliotecaMpv.h"
#include "motor/MotorMpv.h"
#include "features/player/PlayerScreen.h"
#include "fakes/JellyfinFalso.h"
#include "support/ErroDoPlayer.h"
#include "support/Palco.h"
#include "support/RedefinirProcesso.h"
#include "support/SessaoFalsa.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace telvio;
using namespace telvio::testes;
using fakes::JellyfinFalso;

// The player page on a machine whose libmpv is missing or is not libmpv:
// start-up logs it and goes on, so this program never gets a library either.
// Whatever the player is asked, it says so and nothing throws.
class TstPlayerSemMotor : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<JellyfinFalso> m_jf;
    std::unique_ptr<Palco> m_palco;
    int m_errosAssincronos = 0;

    Navegador* navegador() const { return m_palco->navegador; }

    // Returns the state object of the opened page. In the downloaded case the session is empty and
    // baixado.mkv is never created: the expected message is about the missing player, not about a
    // missing file.
    PlayerScreenState* abrir(bool baixado)
    {
        PlayerScreen p;
        p.item.id = m_jf->idDe(QStringLiteral("A Travessia"));
        p.item.type = QStringLiteral("Movie");
        if (baixado) {
            p.client = std::make_shared<JellyfinClient>(MediaSession{});
            p.filePath = m_dir.filePath(QStringLiteral("baixado.mkv"));
        } else {
            p.client = clienteDo(*m_jf);
        }
        return m_palco->abrir<PlayerScreenState>(p);
    }

private slots:
    void initTestCase()
    {
        // Precondition of every test here. If it fails, Qt Test runs none of them.
        QVERIFY(!BibliotecaMpv::funcoes());
        definirGanchoErroAssincrono([this](std::exception_ptr) { ++m_errosAssincronos; });
    }

    // The hook captures this, so it is taken out before the test object goes away.
    void cleanupTestCase() { definirGanchoErroAssincrono({}); }

    void init()
    {
        m_errosAssincronos = 0;
        // One file per test function, so saved preferences do not carry over to another; the rows
        // of one function share the name.
        Preferencias::usarArquivo(m_dir.filePath(QStringLiteral("prefs-%1.ini").arg(QTest::currentTestFunction())));
        redefinirProcesso();
        m_jf = std::make_unique<JellyfinFalso>();
        QVERIFY(m_jf->iniciar());
        m_jf->socket();
        m_palco = std::make_unique<Palco>();
        QVERIFY(m_palco->navegador);
    }

    void cleanup()
    {
        // The page goes before the server it talks to.
        m_palco.reset();
        m_jf.reset();
    }

    void semMotorMostraErro_data()
    {
        QTest::addColumn<bool>("baixado");
        QTest::newRow("do servidor") << false;
        QTest::newRow("arquivo baixado") << true;
    }
    void semMotorMostraErro()
    {
        QFETCH(bool, baixado);
        PlayerScreenState* estado = abrir(baixado);
        QVERIFY(estado);
        QVERIFY(!estado->motor()->disponivel());
        QTRY_COMPARE(estado->erro(), PlayerScreenState::mensagemSemReprodutor);
        QQuickItem* voltar = voltarDoErro(estado, PlayerScreenState::mensagemSemReprodutor);
        QVERIFY(voltar);
        // Nothing started, so the server must not be told of a playback.
        QCOMPARE(m_jf->relatos(QStringLiteral("/Sessions/Playing")).size(), 0);

        // The click takes window coordinates, so the button's centre is mapped from its own.
        QTest::mouseClick(m_palco->janela.get(), Qt::LeftButton, {},
                          voltar->mapToScene(QPointF(voltar->width() / 2, voltar->height() / 2)).toPoint());
        QTRY_COMPARE(navegador()->profundidade(), 1);
        QCOMPARE(m_errosAssincronos, 0);
    }

    void pararRemotoSemMotorFecha()
    {
        PlayerScreenState* estado = abrir(false);
        QVERIFY(estado);
        // The state's parent is the page. The pointer turns null when the page is destroyed, after
        // which estado must not be touched.
        QPointer<QQuickItem> pagina = qobject_cast<QQuickItem*>(estado->parent());
        // The stop travels over this socket, so it has to be open first.
        QTRY_COMPARE_WITH_TIMEOUT(m_jf->socket().conexoesAbertas(), 1, 10000);
        m_jf->socket().stop();
        QTRY_VERIFY_WITH_TIMEOUT(pagina.isNull(), 5000);
        QCOMPARE(navegador()->profundidade(), 1);
        QCOMPARE(m_errosAssincronos, 0);
    }
};

TELVIO_TESTE(QGuiApplication, TstPlayerSemMotor)
#include "tst_playersemmotor.moc"
