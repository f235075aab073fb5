/*
 * Carries the player's commands out over one method channel per view and turns the calls that come
 * back on it into Qt signals. Commands pack their arguments into a map and go through `chamar`;
 * the queries await the reply themselves and have it checked or parsed before returning it.
 * Incoming calls enter at `responder`, which hands stream events to `entregar` for a queued
 * emission. A process-wide map records which controller owns each channel's handler, and `dispose`
 * shuts the incoming path while leaving the outgoing one as it was.
 */
#include "core/tvplayer/ExoController.h"

#include <QHash>
#include <QLocale>
#include <QMetaMethod>
#include <QStringList>
#include <cmath>

namespace telvio {
namespace {

// Null has two forms here: an invalid QVariant and a valid one that holds a nullptr.
bool argumentoNulo(const QVariant& valor)
{
    return valor.typeId() == QMetaType::UnknownType || valor.typeId() == QMetaType::Nullptr;
}

PlatformError fechado(const QString& metodo)
{
    return PlatformError(QStringLiteral("fechado"), QStringLiteral("%1 arrived after the player was disposed").arg(metodo));
}

// Fixes the variant's type as LongLong. An int passed straight into a QVariant, such as the group
// in `setAudio`, would be stored as QMetaType::Int instead.
QVariant int64DoCanal(qint64 n)
{
    return QVariant::fromValue<qint64>(n);
}

// The controller whose handler answers each channel now. A host that reports
// a view id twice gets a second controller on the same name, whose handler
// replaces the first one's: the first, when it goes, leaves it in place.
QHash<QString, const ExoController*>& donos()
{
    // Built on first use and shared by every controller. No lock guards it, so controllers have to
    // be created and destroyed on one thread.
    static QHash<QString, const ExoController*> mapa;
    return mapa;
}

} // namespace

// Calls itself for the items of lists and maps, so nesting is written out to the end: a map with
// "a" holding true and 2.0 becomes "{a: [true, 2.0]}". Map entries come out in key order, because
// QVariantMap is sorted, not in the order they were sent.
QString textoDoValor(const QVariant& valor)
{
    switch (valor.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return QStringLiteral("null");
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double: {
        const double d = valor.toDouble();
        // The shortest digits that read back as the same double. Very large values take an
        // exponent, such as "1e+30", and the test below leaves those without a ".0", as it does
        // infinity and NaN.
        QString texto = QString::number(d, 'g', QLocale::FloatingPointShortest);
        // A whole double still reads as a double ("2.0"), as the host writes it.
        if (std::isfinite(d) && !texto.contains(QLatin1Char('.')) && !texto.contains(QLatin1Char('e')))
            texto += QStringLiteral(".0");
        return texto;
    }
    case QMetaType::QVariantList: {
        QStringList partes;
        for (const QVariant& item : valor.toList())
            partes << textoDoValor(item);
        return QLatin1Char('[') + partes.join(QStringLiteral(", ")) + QLatin1Char(']');
    }
    case QMetaType::QVariantMap: {
        const QVariantMap mapa = valor.toMap();
        QStringList partes;
        for (auto it = mapa.cbegin(); it != mapa.cend(); ++it)
            partes << it.key() + QStringLiteral(": ") + textoDoValor(it.value());
        return QLatin1Char('{') + partes.join(QStringLiteral(", ")) + QLatin1Char('}');
    }
    default:
        // Integers and strings end here; a type that QVariant cannot convert gives an empty
        // string.
        return valor.toString();
    }
}

ExoController::ExoController(int viewId, QObject* parent)
    : QObject(parent), m_canal(QStringLiteral("telvio/exo_") + QString::number(viewId))
{
    // The handler captures `this`, so the destructor has to take it off the channel before the
    // object goes. The insert then overwrites any earlier controller's entry for the name, which
    // is how that one later finds it no longer owns the handler.
    m_canal.setHandler([this](const QString& metodo, const QVariant& argumentos) { return responder(metodo, argumentos); });
    donos().insert(m_canal.name(), this);
}

ExoController::~ExoController()
{
    const auto dono = donos().constFind(m_canal.name());
    // With controllers A and then B made for view 7, the map holds B under "telvio/exo_7":
    // destroying A returns here and B keeps receiving, while destroying B clears both the entry
    // and the handler.
    if (dono == donos().cend() || dono.value() != this)
        return;
    donos().erase(dono);
    m_canal.setHandler({});
}

// Only raises a flag. The handler stays on the channel, so a late stream event is still answered,
// with the "fechado" error from `responder`.
void ExoController::dispose()
{
    m_fechado = true;
}

template <typename Sinal, typename Valor>
void ExoController::entregar(Sinal sinal, Valor valor)
{
    // Nobody listening now: the event is gone, as on a broadcast stream.
    if (!isSignalConnected(QMetaMethod::fromSignal(sinal)))
        return;
    // The value is copied into the lambda, since the native call is over by the time it runs.
    // Passing `this` as the context makes Qt drop the queued call if the controller is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this, sinal, valor] {
            // `dispose` may have run after the event was queued, which the check on arrival in
            // `responder` cannot see.
            if (!m_fechado)
                emit(this->*sinal)(valor);
        },
        Qt::QueuedConnection);
}

QVariant ExoController::responder(const QString& metodo, const QVariant& argumentos)
{
    // Handled ahead of the closed check, so the flag is set even after `dispose`, without an
    // error.
    if (metodo == QLatin1String("primeiroQuadro")) {
        m_primeiroQuadro = true;
        return {};
    }
    const bool fluxo = metodo == QLatin1String("stateChanged") || metodo == QLatin1String("error")
        || metodo == QLatin1String("videoNaoSuportado") || metodo == QLatin1String("audioNaoSuportado");
    // An unknown method name gets an empty answer, not an error, and that holds after `dispose`
    // too.
    if (!fluxo)
        return {};
    if (m_fechado)
        throw fechado(metodo);
    if (metodo == QLatin1String("stateChanged")) {
        // The native state numbers have no listener in the program; they are
        // only checked, as the other side expects them to be.
        if (!argumentoNulo(argumentos) && argumentos.typeId() != QMetaType::LongLong)
            throw PlatformError(QStringLiteral("argumento"), QStringLiteral("stateChanged takes an int"));
    } else if (metodo == QLatin1String("error")) {
        // Any argument type is accepted, as it is flattened to text; a null one is emitted as
        // "null".
        entregar(&ExoController::errors, textoDoValor(argumentos));
    } else if (metodo == QLatin1String("videoNaoSuportado")) {
        if (!argumentoNulo(argumentos) && argumentos.typeId() != QMetaType::QVariantMap)
            throw PlatformError(QStringLiteral("argumento"), QStringLiteral("videoNaoSuportado takes a map"));
        // A null argument passes the check above and is emitted as an empty map.
        entregar(&ExoController::videoNaoSuportado, argumentos.toMap());
    } else {
        entregar(&ExoController::audioNaoSuportado, textoDoValor(argumentos));
    }
    return {};
}

// Takes its parameters by value: a coroutine keeps them in its frame, where references could
// dangle across the await. The reply's value is discarded, and an exception from the await reaches
// the caller.
QCoro::Task<void> ExoController::chamar(QString metodo, QVariant argumentos)
{
    auto resposta = m_canal.invoke(metodo, argumentos);
    co_await std::move(resposta);
}

QCoro::Task<void> ExoController::open(QString url, std::optional<std::chrono::microseconds> inicio)
{
    // Whole milliseconds, the fraction dropped.
    const qint64 ms = inicio ? std::chrono::duration_cast<std::chrono::milliseconds>(*inicio).count() : 0;
    return chamar(QStringLiteral("open"), QVariantMap{{QStringLiteral("url"), url}, {QStringLiteral("startMs"), int64DoCanal(ms)}});
}

QCoro::Task<void> ExoController::play()
{
    return chamar(QStringLiteral("play"));
}

QCoro::Task<void> ExoController::pause()
{
    return chamar(QStringLiteral("pause"));
}

QCoro::Task<void> ExoController::seekTo(std::chrono::microseconds posicao)
{
    // Truncates toward zero, so 1500999 microseconds are sent as 1500. A negative position is
    // passed on without clamping.
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(posicao).count();
    return chamar(QStringLiteral("seekTo"), QVariantMap{{QStringLiteral("ms"), int64DoCanal(ms)}});
}

QCoro::Task<void> ExoController::setSpeed(double velocidade)
{
    return chamar(QStringLiteral("setSpeed"), QVariantMap{{QStringLiteral("speed"), velocidade}});
}

QCoro::Task<void> ExoController::setResizeMode(QString modo)
{
    return chamar(QStringLiteral("setResizeMode"), QVariantMap{{QStringLiteral("mode"), modo}});
}

QCoro::Task<void> ExoController::setAudio(int group)
{
    return chamar(QStringLiteral("setAudio"), QVariantMap{{QStringLiteral("group"), int64DoCanal(group)}});
}

QCoro::Task<void> ExoController::setSubtitle(int group)
{
    return chamar(QStringLiteral("setSubtitle"), QVariantMap{{QStringLiteral("group"), int64DoCanal(group)}});
}

QCoro::Task<void> ExoController::setSubtitleStyle(double escala, QColor cor)
{
    // ARGB as an unsigned 32-bit number: opaque white is 4294967295, which
    // only a 64-bit int carries.
    return chamar(QStringLiteral("setSubtitleStyle"),
                  QVariantMap{{QStringLiteral("scale"), escala}, {QStringLiteral("color"), int64DoCanal(qint64(cor.rgba()))}});
}

QCoro::Task<QVariantMap> ExoController::videoInfo()
{
    auto pedido = m_canal.invoke(QStringLiteral("videoInfo"));
    const QVariant resposta = co_await std::move(pedido);
    // A null reply becomes an empty map, so callers see an exception only for a reply of another
    // type.
    if (argumentoNulo(resposta))
        co_return QVariantMap{};
    if (resposta.typeId() != QMetaType::QVariantMap)
        throw RespostaNativaInvalida(QStringLiteral("videoInfo is not a map"));
    co_return resposta.toMap();
}

QCoro::Task<ExoTracks> ExoController::tracks()
{
    auto pedido = m_canal.invoke(QStringLiteral("tracks"));
    const QVariant resposta = co_await std::move(pedido);
    // The shape is checked in `ExoTracks::de`, whose RespostaNativaInvalida comes out of this task
    // when it is awaited.
    co_return ExoTracks::de(resposta);
}

QCoro::Task<ExoState> ExoController::state()
{
    auto pedido = m_canal.invoke(QStringLiteral("state"));
    const QVariant resposta = co_await std::move(pedido);
    co_return ExoState::de(resposta);
}

} // namespace telvio
