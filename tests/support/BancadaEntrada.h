#pragma once

// What the view tests of the sign-in screens share: the fake backend and a
// window with the page stack, made anew for each size and presentation a
// case asks for. A test class derives from it beside QObject.

#include "support/AmbienteBackend.h"
#include "support/Capturas.h"
#include "support/CenaQml.h"
#include "support/Palco.h"
#include "support/ItemPorNome.h"
#include "core/Globais.h"

#include <QTest>
#include <memory>

namespace telvio::testes {

struct BancadaEntrada {
    AmbienteBackend m_amb;
    std::unique_ptr<Palco> m_palco;

    fakes::BackendFalso& backend() { return m_amb.backend(); }
    Navegador& nav() { return *m_palco->navegador; }
    QQuickWindow& janela() { return *m_palco->janela; }
    QQuickItem* noTopo(const QString& nome) { return itemPorNome(nav().topo(), nome); }

    // A new run, then the window at `tamanho` in that presentation, taking the keys.
    void palco(QSize tamanho, bool tv)
    {
        m_palco.reset();
        m_amb.redefinir();
        globais().ehTv = tv;
        m_palco = std::make_unique<Palco>(tamanho);
        nav().setFocus(true);
        janela().requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&janela()));
    }
    // The window saved as "<nome>_tv.png" or "<nome>_desktop.png" once it draws nothing wrong.
    bool salvar(const QString& nome, bool tv)
    {
        return salvarCaptura(janela(), nome + (tv ? QStringLiteral("_tv.png") : QStringLiteral("_desktop.png")));
    }
};

} // namespace telvio::testes
