#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace telvio {

// An error reply of the TV host.
class PlatformError : public std::runtime_error {
public:
    PlatformError(QString code, QString message, QVariant details = {});
    QString code;
    QString message;
    QVariant details;
};

// No handler is registered under the channel's name: the host has no such plugin.
class MissingHandlerError : public std::runtime_error {
public:
    MissingHandlerError(const QString& method, const QString& channel);
};

// A named channel to the TV host's native side. A call is answered in a later
// turn of the event loop, never inside `invoke`.
class MethodChannel {
public:
    using Handler = std::function<QVariant(const QString& method, const QVariant& arguments)>;

    explicit MethodChannel(QString name);
    const QString& name() const { return m_name; }

    QCoro::Task<QVariant> invoke(const QString& method, const QVariant& arguments = {}) const;

    // The host side: registers (or, with an empty handler, removes) the
    // answerer for a channel name. A handler reports an error by throwing PlatformError.
    static void registerHandler(const QString& name, Handler handler);

private:
    QString m_name;
};

} // namespace telvio
