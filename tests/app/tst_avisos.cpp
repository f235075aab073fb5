/*
 * Shows notices through the one shared host and checks when each comes and goes: a notice raised
 * by a page must outlast that page, and queued notices must take the screen one after another. The
 * tests move time with a manual clock, so they can stop just before and just after a deadline
 * without sleeping.
 */
#include "support/ProgramaDeTestes.h"
#include "support/CenaQml.h"
#include "app/avisos/HostAvisos.h"
#include "app/navegacao/Navegador.h"
#include "support/RelogioManual.h"

#include <QTest>

using namespace telvio;
using namespace std::chrono_literals;

namespace {

// The layer that draws notices sits beside the navigator, not inside a page, so popping a page
// leaves its notice on screen.
const QByteArray cenaAvisos = R"(
import QtQuick
import Telvio
Item {
    property Component pagina: Component {
        Pagina {
            Component.onCompleted: Avisos.mostrar("Download iniciado — acompanhe na área Downloads")
        }
    }
    Navegador {
        objectName: "nav"
        anchors.fill: parent
        focus: true
        paginaInicial: Component { Pagina {} }
    }
    CamadaAvisos { anchors.fill: parent; z: 10 }
}
)";

} // namespace

class TstAvisos : public QObject {
    Q_OBJECT

private slots:
    // The host outlives each test; a notice left by one that failed halfway would go ahead of the
    // next test's.
    void cleanup() { HostAvisos::instancia().limpar(); }

    void avisoSobreviveAPaginaQueOMostrou()
    {
        testes::RelogioManual relogio;
        testes::CenaQml tela;
        QVERIFY(tela.carregar(cenaAvisos));
        auto* nav = tela.achar<Navegador>(QStringLiteral("nav"));
        auto tarefa = nav->empurrar(nav->criar(tela.raiz()->property("pagina")));
        Q_UNUSED(tarefa);
        auto& avisos = HostAvisos::instancia();
        QVERIFY(avisos.visivel());

        nav->voltar();
        QTest::qWait(0);
        QCOMPARE(nav->profundidade(), 1);
        // 3900 ms leave the notice up; the 200 ms added below make 4100 and take it down.
        relogio.avancar(3900ms);
        QVERIFY(avisos.visivel());
        QCOMPARE(avisos.texto(), QStringLiteral("Download iniciado — acompanhe na área Downloads"));
        auto* barra = tela.achar(QStringLiteral("avisoAtual"));
        QVERIFY(barra && barra->isVisible());

        relogio.avancar(200ms);
        QVERIFY(!avisos.visivel());
        QVERIFY(!barra->isVisible());
    }

    void umPorVezNaOrdem()
    {
        testes::RelogioManual relogio;
        auto& avisos = HostAvisos::instancia();
        avisos.mostrar(QStringLiteral("primeiro"), 10s);
        avisos.mostrar(QStringLiteral("segundo"), 3s);
        QCOMPARE(avisos.texto(), QStringLiteral("primeiro"));
        QCOMPARE(avisos.pendentes(), 1);
        // The second notice's 3 s do not run while it waits: it comes in at 10 s and leaves at 13
        // s.
        relogio.avancar(9s);
        QCOMPARE(avisos.texto(), QStringLiteral("primeiro"));
        relogio.avancar(1s);
        QCOMPARE(avisos.texto(), QStringLiteral("segundo"));
        relogio.avancar(3s);
        QVERIFY(!avisos.visivel());

        // Hiding the current one lets the next in at once.
        avisos.mostrar(QStringLiteral("a"));
        avisos.mostrar(QStringLiteral("b"));
        avisos.esconderAtual();
        QCOMPARE(avisos.texto(), QStringLiteral("b"));
        relogio.avancar(HostAvisos::duracaoPadrao);
        QVERIFY(!avisos.visivel());
    }
};

TELVIO_TESTE(QGuiApplication, TstAvisos)
#include "tst_avisos.moc"
