#include "support/TerminarPendentes.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace telvio::testes {

void terminarPendentes()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    // The process's connections belong to the application object.
    const auto conexoes = app->findChildren<QNetworkAccessManager*>();
    for (QNetworkAccessManager* nam : conexoes) {
        const auto respostas = nam->findChildren<QNetworkReply*>();
        for (QNetworkReply* r : respostas) {
            if (r->isRunning())
                r->abort();
        }
    }
    // Each resumption may queue the next one, and what unwinds deletes later.
    for (int i = 0; i < 50; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

} // namespace telvio::testes
