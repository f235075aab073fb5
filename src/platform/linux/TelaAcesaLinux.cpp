/*
 * Asks the desktop's screen saver service over the D-Bus session bus to hold off, and gives that
 * hold back on destruction. The request is asynchronous, so the object and the reply callback
 * share one Estado; once a cookie is granted, whichever of the two runs second sends UnInhibit.
 */
#include "platform/TelaAcesa.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <optional>

namespace telvio::host {

// The inhibition is asked without waiting; its cookie may come after the
// object is gone, and is then given back at once.
struct TelaAcesa::Estado {
    std::optional<quint32> cookie;
    // Set by the destructor; a cookie that arrives afterwards is released by the callback rather
    // than stored, as nobody would be left to return it.
    bool liberada = false;
};

namespace {

const QString kServico = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kCaminho = QStringLiteral("/org/freedesktop/ScreenSaver");

void liberar(quint32 cookie)
{
    QDBusMessage msg = QDBusMessage::createMethodCall(kServico, kCaminho, kServico, QStringLiteral("UnInhibit"));
    msg << cookie;
    QDBusConnection::sessionBus().asyncCall(msg);
}

} // namespace

TelaAcesa::TelaAcesa() : m_estado(std::make_shared<Estado>())
{
    QDBusConnection barramento = QDBusConnection::sessionBus();
    if (!barramento.isConnected())
        return;
    QDBusMessage msg = QDBusMessage::createMethodCall(kServico, kCaminho, kServico, QStringLiteral("Inhibit"));
    msg << QStringLiteral("Telvio+") << QStringLiteral("Reproduzindo vídeo");
    auto* observador = new QDBusPendingCallWatcher(barramento.asyncCall(msg));
    // Captures the shared state and not this, because the reply can come after the object is
    // destroyed.
    QObject::connect(observador, &QDBusPendingCallWatcher::finished, observador,
                     [estado = m_estado](QDBusPendingCallWatcher* w) {
                         const QDBusPendingReply<quint32> resposta = *w;
                         if (!resposta.isError()) {
                             if (estado->liberada)
                                 liberar(resposta.value());
                             else
                                 estado->cookie = resposta.value();
                         }
                         // The watcher has no parent, so it has to delete itself, after an error
                         // reply as well.
                         w->deleteLater();
                     });
}

TelaAcesa::~TelaAcesa()
{
    m_estado->liberada = true;
    if (m_estado->cookie)
        liberar(*m_estado->cookie);
}

} // namespace telvio::host
