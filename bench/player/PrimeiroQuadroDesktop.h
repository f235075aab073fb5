/*
 * Builds a QML engine, window and player afresh, and gives the elapsed milliseconds, or nothing
 * when the QML cannot be created or no frame comes within 30 seconds. The video item's signal sets
 * one flag, and a window swap that finds it set sets the other. The wait runs the event loop until
 * the flag asked for is up, and teardown stays outside the measured time.
 */
#pragma once

// The desktop player's surface, from creating it (engine, window, libmpv
// engine) to its first frame of `video`: drawn by libmpv, or also presented
// by the window when `apresentado`.

#include "motor/MotorMpv.h"
#include "motor/NucleoMpv.h"
#include "motor/VideoMpv.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <cstdio>
#include <memory>
#include <optional>

namespace telvio::bench {

inline std::optional<double> primeiroQuadroDesktop(const QString& video, bool apresentado)
{
    QElapsedTimer relogio;
    relogio.start();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto* motor = new MotorMpv;
    motor->definirPropriedade(QStringLiteral("ao"), QStringLiteral("null"));
    auto janela = std::make_unique<QQuickWindow>();
    janela->resize(1280, 720);
    QQmlComponent componente(&engine, QUrl(QStringLiteral("qrc:/Telvio/Player/SuperficieVideo.qml")));
    auto* superficie = qobject_cast<QQuickItem*>(componente.create());
    if (!superficie) {
        std::fprintf(stderr, "%s\n", qPrintable(componente.errorString()));
        delete motor;
        return std::nullopt;
    }
    superficie->setProperty("motor", QVariant::fromValue(motor));
    superficie->setParentItem(janela->contentItem());
    superficie->setSize(QSizeF(1280, 720));
    auto* item = superficie->findChild<VideoMpv*>();

    bool desenhou = false;
    bool apresentou = false;
    QObject::connect(item, &VideoMpv::primeiroQuadro, item, [&] { desenhou = true; });
    // Swaps before libmpv's first picture don't count: if the signal comes between swaps 2 and 3,
    // swap 3 sets the flag.
    QObject::connect(janela.get(), &QQuickWindow::frameSwapped, item, [&] { apresentou = apresentou || desenhou; },
                     Qt::DirectConnection);
    auto abertura = motor->abrir(video);
    janela->show();
    const bool ok = QTest::qWaitFor([&] { return apresentado ? apresentou : desenhou; }, 30000);
    const double ms = relogio.nsecsElapsed() / 1e6;

    // The surface goes before the engine it points to, and takes with it both connections, whose
    // lambdas refer to locals here.
    delete superficie;
    janela.reset();
    delete motor;
    aguardarEncerramentosMpv(std::chrono::seconds(20));
    return ok ? std::optional<double>(ms) : std::nullopt;
}

} // namespace telvio::bench
