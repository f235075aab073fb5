#pragma once

// What the tests that open the player page over real libmpv share: the fake
// server serving one item's video, the manual clock, the window with the page
// stack, and an orderly end in which each test's libmpv has shut down before
// the next one starts. A test class derives from it beside QObject.

#include "core/settings/Preferencias.h"
#include "fakes/JellyfinFalso.h"
#include "motor/BibliotecaMpv.h"
#include "motor/MotorMpv.h"
#include "motor/NucleoMpv.h"
#include "features/player/PlayerScreen.h"
#include "motor/VideoMpv.h"
#include "support/Palco.h"
#include "support/RedefinirProcesso.h"
#include "support/RelogioManual.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

namespace telvio::testes {

struct BancadaPlayer {
    std::unique_ptr<fakes::JellyfinFalso> m_jf;
    std::unique_ptr<RelogioManual> m_relogio;
    std::unique_ptr<Palco> m_palco;
    QString m_id;   // the item the server serves `video` for

    // Qt Quick on OpenGL, which libmpv draws through, and libmpv loaded.
    static bool mpvCarregado()
    {
        usarOpenGlNoQtQuick();
        return BibliotecaMpv::carregar();
    }

    // Before each test: preferences of its own in `dir`, the process as
    // new, the server up serving `video`, the clock and the window. False
    // when the server or the page stack did not start.
    bool montar(const QTemporaryDir& dir, const QString& video, QSize tamanho = {320, 180})
    {
        Preferencias::usarArquivo(dir.filePath(QStringLiteral("prefs-%1.ini").arg(QTest::currentTestFunction())));
        redefinirProcesso();
        m_jf = std::make_unique<fakes::JellyfinFalso>();
        if (!m_jf->iniciar())
            return false;
        m_id = m_jf->idDe(QStringLiteral("A Travessia"));
        m_jf->servirVideo(m_id, video);
        m_relogio = std::make_unique<RelogioManual>();
        m_palco = std::make_unique<Palco>(tamanho);
        return m_palco->navegador != nullptr;
    }

    void desmontar()
    {
        m_palco.reset();
        QVERIFY(aguardarEncerramentosMpv(std::chrono::seconds(20)));
        m_relogio.reset();
        m_jf.reset();
    }

    void servirSegmentos(const QJsonArray& itens)
    {
        m_jf->substituir(QStringLiteral("/MediaSegments/([^/]+)"),
                         [itens](const fakes::PedidoRecebido&, const QString&) {
                             return fakes::RespostaJf::ok(QJsonObject{
                                 {"Items", itens}, {"TotalRecordCount", itens.size()}, {"StartIndex", 0}});
                         });
    }

    // The episode after `atual` as the tests make it up.
    static JfItem episodioSeguinte(JfItem atual)
    {
        atual.name = QStringLiteral("A Volta");
        atual.indexNumber = atual.indexNumber.value_or(0) + 1;
        return atual;
    }

    // Plays the last 0.4 s to the end, once the file is open.
    static bool irAoFim(PlayerScreenState* estado)
    {
        MotorMpv* motor = estado->motor();
        if (!QTest::qWaitFor([&] { return motor->duracao() > 0 && motor->posicao() > 0.2; }, 20000))
            return false;
        motor->buscar(motor->duracao() - 0.4);
        motor->tocar();
        return true;
    }
};

} // namespace telvio::testes
