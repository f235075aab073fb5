/*
 * Turns two Qt sources into one signal, foiParaSegundoPlano: the application's state changes, and
 * window events seen by an event filter on the application. Hiding a window can set off both, so
 * receivers should expect repeats.
 */
#include "platform/tvhost/CicloDeVidaTv.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace telvio {

CicloDeVidaTv& CicloDeVidaTv::instancia()
{
    // The application object is the parent and deletes this one, hence new instead of a static
    // object; the first call must come once the application exists.
    static CicloDeVidaTv* ciclo = new CicloDeVidaTv;
    return *ciclo;
}

CicloDeVidaTv::CicloDeVidaTv() : QObject(QCoreApplication::instance())
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
        if (estado == Qt::ApplicationHidden || estado == Qt::ApplicationSuspended)
            emit foiParaSegundoPlano();
    });
    app->installEventFilter(this);
}

bool CicloDeVidaTv::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::WindowStateChange || evento->type() == QEvent::Hide) {
        // The application's own windows; a popup or tooltip closing is not the application leaving.
        auto* janela = qobject_cast<QWindow*>(alvo);
        // WindowStateChange also comes with maximising or restoring, hence the test for the
        // minimised state.
        if (janela && (janela->type() == Qt::Window || janela->type() == Qt::Dialog)
            && (evento->type() == QEvent::Hide || (janela->windowStates() & Qt::WindowMinimized)))
            emit foiParaSegundoPlano();
    }
    return QObject::eventFilter(alvo, evento);
}

} // namespace telvio
