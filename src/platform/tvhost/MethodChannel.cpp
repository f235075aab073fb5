/*
 * Routes named calls between the program and the simulated host through two process-wide tables of
 * handlers, one for each direction. A call converts its arguments at once, gives way to the event
 * loop, and only then looks up the handler, runs it and converts the answer, so what counts is the
 * registration at delivery time. Errors, from the encoding, the lookup or the handler, reach the
 * caller when it awaits the task. The tables have no lock, so all use belongs on one thread.
 */
#include "platform/tvhost/MethodChannel.h"

#include <QCoreApplication>
#include <QHash>
#include <QLoggingCategory>
#include <QSet>
#include <coroutine>
#include <limits>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcCanal, "telvio.tvhost.canal")

struct Registro {
    // Answers invoke; filled by registerHandler.
    QHash<QString, MethodChannel::Handler> anfitriao;
    // Answers chamarPrograma; filled by setHandler.
    QHash<QString, MethodChannel::Handler> programa;
    // Names given to retirar. Nothing takes them out again, which is what keeps registerHandler
    // from reviving them.
    QSet<QString> retirados;
};

Registro& registro()
{
    // Built on first use, so it does not depend on the order in which static objects start.
    static Registro r;
    return r;
}

// Resumes the coroutine from the event queue: whatever the caller does right
// after starting the call runs before the other side sees it. Posted calls keep
// their order, so two calls in a row arrive in that order.
struct ProximaVolta {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const
    {
        // With the application as context object, the coroutine resumes on the application's
        // thread.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
    void await_resume() const noexcept {}
};

QVariant comoInt64(qint64 n)
{
    return QVariant::fromValue<qint64>(n);
}

} // namespace

// The base class is built before the members, so c and m are read for the what() text before they
// are moved from.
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

// A type name can be null, and appending a null pointer to a std::string is undefined, hence the
// "?".
ValorForaDoCanal::ValorForaDoCanal(const char* tipo)
    : std::invalid_argument(std::string("the method channel cannot carry a value of type ") + (tipo ? tipo : "?"))
{
}

QVariant valorDoCanal(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
    case QMetaType::Bool:
        return valor.toBool();
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return comoInt64(valor.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong n = valor.toULongLong();
        // Beyond this limit the cast would wrap: 18446744073709551615 would arrive as -1.
        if (n > qulonglong(std::numeric_limits<qint64>::max()))
            throw ValorForaDoCanal("an unsigned integer beyond 64-bit signed");
        return comoInt64(qint64(n));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return valor.toDouble();
    case QMetaType::QString:
        return valor.toString();
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QVariantList lista;
        // Converts at every depth; one item that cannot be carried makes the whole list fail.
        for (const QVariant& item : valor.toList())
            lista << valorDoCanal(item);
        return lista;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // A hash becomes a map here, so both kinds reach the other side as a QVariantMap.
        const QVariantMap original = valor.toMap();
        QVariantMap mapa;
        for (auto it = original.cbegin(); it != original.cend(); ++it)
            mapa.insert(it.key(), valorDoCanal(it.value()));
        return mapa;
    }
    default:
        // Anything else, a QByteArray or a date for example, is refused instead of being turned
        // into text.
        throw ValorForaDoCanal(valor.typeName());
    }
}

MethodChannel::MethodChannel(QString name) : m_name(std::move(name)) {}

QCoro::Task<QVariant> MethodChannel::invoke(const QString& method, const QVariant& arguments) const
{
    // The channel object and the two references may be gone once the coroutine is suspended, so
    // all it needs later is copied before the first co_await.
    const QString canal = m_name;
    const QString metodo = method;
    const QVariant enviados = valorDoCanal(arguments);
    co_await ProximaVolta{};
    // A copy: the handler may retire its own name while it answers.
    const Handler handler = registro().anfitriao.value(canal);
    if (!handler)
        throw MissingHandlerError(metodo, canal);
    const QVariant resposta = handler(metodo, enviados);
    // The answer crosses the same encoding: a handler that returns an int gives the caller a
    // qint64.
    co_return valorDoCanal(resposta);
}

void MethodChannel::setHandler(Handler handler) const
{
    // The handler belongs to the name, not to this object: it outlives the MethodChannel, and a
    // later one under the same name replaces it.
    if (handler)
        registro().programa.insert(m_name, std::move(handler));
    else
        registro().programa.remove(m_name);
}

void MethodChannel::registerHandler(const QString& name, Handler handler)
{
    Registro& r = registro();
    // Tested before the retired names, so removing a handler that is already gone stays silent.
    if (!handler) {
        r.anfitriao.remove(name);
        return;
    }
    if (r.retirados.contains(name)) {
        qCWarning(lcCanal).noquote() << "channel" << name << "belonged to a view that is gone; not registered";
        return;
    }
    r.anfitriao.insert(name, std::move(handler));
}

void MethodChannel::retirar(const QString& name)
{
    // A call already posted to this name looks up its handler afterwards and ends in
    // MissingHandlerError.
    Registro& r = registro();
    r.anfitriao.remove(name);
    r.retirados.insert(name);
}

QCoro::Task<QVariant> MethodChannel::chamarPrograma(QString name, QString method, QVariant arguments)
{
    // The parameters are taken by value and live in the coroutine's frame, so the name and method
    // need no copies as in invoke.
    const QVariant enviados = valorDoCanal(arguments);
    co_await ProximaVolta{};
    const Handler handler = registro().programa.value(name);
    if (!handler)
        throw MissingHandlerError(method, name);
    const QVariant resposta = handler(method, enviados);
    co_return valorDoCanal(resposta);
}

} // namespace telvio
