#pragma once

#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"
#include "app/tema/Tema.h"
#include "app/navegacao/Pagina.h"
#include "app/foco/TravessiaTab.h"
#include "core/async/SemEsperar.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace telvio::testes {

// A window with the page stack over a first page, as the root view has it
// (with the desktop's Tab traversal), for tests that push screens onto it.
struct Palco {
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> janela = std::make_unique<QQuickWindow>();
    Navegador* navegador = nullptr;

    explicit Palco(QSize tamanho = {320, 180})
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent componente(&engine);
        componente.setData("import QtQuick\nimport Telvio\nNavegador { paginaInicial: Component { Pagina {} } }", QUrl());
        navegador = qobject_cast<Navegador*>(componente.create());
        if (!navegador) {
            qWarning() << componente.errors();
            return;
        }
        navegador->setParentItem(janela->contentItem());
        navegador->setSize(tamanho);
        // Behind the pages as the program's root view has it, so a part shown
        // on its own is not drawn over white.
        janela->setColor(buildTelvioTheme().fundoPagina);
        new TravessiaTab(janela->contentItem());
        janela->resize(tamanho);
        janela->show();
        if (!QTest::qWaitForWindowExposed(janela.get()))
            qWarning("the test window was never exposed");
    }
    // What the first page opens screens through, as a screen of the program would.
    Navegacao& navegacao() const { return *qobject_cast<Pagina*>(navegador->pagina(0))->navegacao(); }

    // Opens `tela` above the first page, as a screen of the program would,
    // and gives its state (null when the page was not made).
    template <typename Estado, typename Tela>
    Estado* abrir(const Tela& tela) const
    {
        QQuickItem* pagina = tela.criar(navegacao());
        if (!pagina)
            return nullptr;
        semEsperar(navegacao().abrir(pagina));
        return estadoDaTela<Estado>(pagina);
    }

    ~Palco()
    {
        delete navegador;
        janela.reset();
    }
};

} // namespace telvio::testes
