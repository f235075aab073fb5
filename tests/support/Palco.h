#pragma once

#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/Pagina.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace telvio::testes {

// A window with the page stack over a first page, as the root view has it,
// for tests that push screens onto it.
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
        janela->resize(tamanho);
        janela->show();
        if (!QTest::qWaitForWindowExposed(janela.get()))
            qWarning("the test window was never exposed");
    }
    // What the first page opens screens through, as a screen of the program would.
    Navegacao& navegacao() const { return *qobject_cast<Pagina*>(navegador->pagina(0))->navegacao(); }

    ~Palco()
    {
        delete navegador;
        janela.reset();
    }
};

} // namespace telvio::testes
