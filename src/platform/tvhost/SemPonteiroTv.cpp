/*
 * Blanks the cursor for the whole application and installs one event filter on it that swallows
 * hover and mouse-move events sent to windows.
 */
#include "platform/tvhost/SemPonteiroTv.h"

#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QGuiApplication>
#include <QWindow>

namespace telvio {
namespace {

class FiltroSemPonteiro : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::MouseMove:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave:
        case QEvent::Enter:
            // Only the window's own: what reaches the items comes through it.
            if (qobject_cast<QWindow*>(alvo)) {
                // With a button held the event passes, so drags still work. An event that carries
                // no button state is treated as a plain hover.
                const auto* ponteiro = dynamic_cast<const QSinglePointEvent*>(evento);
                if (!ponteiro || ponteiro->buttons() == Qt::NoButton)
                    return true;
            }
            break;
        default:
            break;
        }
        return QObject::eventFilter(alvo, evento);
    }
};

} // namespace

void esconderPonteiroTv()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app)
        return;
    static FiltroSemPonteiro* filtro = nullptr;
    // Override cursors stack, so a second call must not push another.
    if (filtro)
        return;
    // The application is the parent and owns the filter.
    filtro = new FiltroSemPonteiro(app);
    app->installEventFilter(filtro);
    QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
}

} // namespace telvio
