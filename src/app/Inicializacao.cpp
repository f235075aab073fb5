/*
 * Names the program to Qt, loads the root QML view and runs the event loop until exit.
 */
#include "app/Inicializacao.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QUrl>

namespace telvio {

void definirIdentidade()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Telvio"));
    QCoreApplication::setApplicationName(QStringLiteral("telvio"));
    QCoreApplication::setApplicationVersion(QStringLiteral(TELVIO_VERSION));
}

int executarAplicacao(QGuiApplication& app)
{
    definirIdentidade();
    QQmlApplicationEngine engine;
    // Queued because load() can fail before exec() starts: an exit() made then would find no loop
    // to end.
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Telvio/app/Main.qml")));
    return app.exec();
}

} // namespace telvio
