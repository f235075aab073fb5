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

// A value the channel's encoding cannot carry.
class ValorForaDoCanal : public std::invalid_argument {
public:
    explicit ValorForaDoCanal(const char* tipo);
};

// The channel carries what the host's standard method-call encoding does:
// null, bool, 64-bit int, double, text, lists, and maps with text keys. Gives
// the value as the other side receives it (every integer as a qint64, every
// list as a QVariantList) or throws ValorForaDoCanal.
QVariant valorDoCanal(const QVariant& valor);

// A named channel between the program and the TV host's native side. Every
// delivery (a reply, a call from the host) happens in a later turn of the event
// loop, never inside the call that caused it, and each side sees the values
// through the encoding above.
class MethodChannel {
public:
    // Answers one call; an error reply is a thrown PlatformError.
    using Handler = std::function<QVariant(const QString& method, const QVariant& arguments)>;

    explicit MethodChannel(QString name);
    const QString& name() const { return m_name; }

    // The program calls the host.
    QCoro::Task<QVariant> invoke(const QString& method, const QVariant& arguments = {}) const;
    // The program answers the host's calls on this name; an empty handler removes it.
    void setHandler(Handler handler) const;

    // The host side: registers (or, with an empty handler, removes) the
    // answerer for a channel name. A retired name is never registered again.
    static void registerHandler(const QString& name, Handler handler);
    // Removes the host's answerer of a view that is gone, for the rest of the run.
    static void retirar(const QString& name);
    // The host calls the program's handler of `name`. Fails with
    // MissingHandlerError when the program has none, or with its error.
    static QCoro::Task<QVariant> chamarPrograma(QString name, QString method, QVariant arguments = {});

private:
    QString m_name;
};

} // namespace telvio
