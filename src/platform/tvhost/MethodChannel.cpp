#include "platform/tvhost/MethodChannel.h"

#include <QHash>
#include <QTimer>
#include <qcoro/qcorotimer.h>

namespace telvio {
namespace {

QHash<QString, MethodChannel::Handler>& handlers()
{
    static QHash<QString, MethodChannel::Handler> map;
    return map;
}

} // namespace

PlatformError::PlatformError(QString c, QString m, QVariant d)
    : std::runtime_error((c + QStringLiteral(": ") + m).toStdString()), code(std::move(c)), message(std::move(m)),
      details(std::move(d))
{
}

MissingHandlerError::MissingHandlerError(const QString& method, const QString& channel)
    : std::runtime_error(
        QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel).toStdString())
{
}

MethodChannel::MethodChannel(QString name) : m_name(std::move(name)) {}

QCoro::Task<QVariant> MethodChannel::invoke(const QString& method, const QVariant& arguments) const
{
    const QString channel = m_name;
    // Answer in a later turn, as a real host does.
    QTimer turn;
    turn.setSingleShot(true);
    turn.start(0);
    co_await turn;
    const auto it = handlers().constFind(channel);
    if (it == handlers().cend() || !*it)
        throw MissingHandlerError(method, channel);
    co_return (*it)(method, arguments);
}

void MethodChannel::registerHandler(const QString& name, Handler handler)
{
    if (handler)
        handlers().insert(name, std::move(handler));
    else
        handlers().remove(name);
}

} // namespace telvio
