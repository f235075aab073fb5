#include "support/TerminarPendentes.h"

#include "core/async/Relogio.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace telvio::testes {

namespace {

// Stops every reply still running; true when there was one.
bool pararRespostas(QCoreApplication* app)
{
    bool havia = false;
    // The process's connections belong to the application object.
    const auto conexoes = app->findChildren<QNetworkAccessManager*>();
    for (QNetworkAccessManager* nam : conexoes) {
        const auto respostas = nam->findChildren<QNetworkReply*>();
        for (QNetworkReply* r : respostas) {
            if (r->isRunning()) {
                r->abort();
                havia = true;
            }
        }
    }
    return havia;
}

// Runs what arrives within `ms`, the short timers that fire in the while included.
void rodarPor(int ms)
{
    QEventLoop laco;
    QTimer::singleShot(ms, &laco, &QEventLoop::quit);
    laco.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

void terminarPendentes()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // A stopped reply can let the next one start (a request waiting for a
    // connection permit, a batch read again one by one, a batch that was
    // waiting for its short delay): stop them until a few turns in a row
    // start none. The turns outlast the catalogue's batch delay.
    const QDeadlineTimer limite(5000);
    int turnosQuietos = 0;
    while (turnosQuietos < 4 && !limite.hasExpired()) {
        // A read pausing before its retry waits on a real timer: ended, it
        // gives up instead of staying suspended past the leak check.
        encerrarAlarmesReais();
        const bool havia = pararRespostas(app);
        rodarPor(25);
        turnosQuietos = havia ? 0 : turnosQuietos + 1;
    }
}

} // namespace telvio::testes
