/*
 * Turns the loosely typed replies of the native player into ExoState, ExoTrack and ExoTracks. Each
 * `de` first makes sure of the outer map and then reads its fields through the helpers above them.
 * Null and missing are treated alike, because QVariantMap::value returns an invalid variant for an
 * absent key. A wrong type throws RespostaNativaInvalida, except for the flags, so a caller gets
 * either a complete value or an exception, never a half-read one.
 */
#include "core/tvplayer/ExoTipos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace telvio {
namespace {

// The native side may send a whole number as an int or as a double; the
// bridge keeps the whole part.
std::optional<qint64> numeroTruncado(const QVariant& valor, const char* chave)
{
    switch (valor.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return std::nullopt;
    case QMetaType::LongLong:
    case QMetaType::Int:
        return valor.toLongLong();
    case QMetaType::Double: {
        // Truncates toward zero before the range test: 2.9 gives 2 and -2.9 gives -2. Infinity and
        // NaN come through trunc unchanged and are refused below.
        const double d = std::trunc(valor.toDouble());
        // 2^63 itself does not fit; the bound is exact as a double.
        if (!std::isfinite(d) || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
            throw RespostaNativaInvalida(QStringLiteral("\"%1\" is out of range").arg(QLatin1String(chave)));
        return qint64(d);
    }
    default:
        throw RespostaNativaInvalida(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(chave)));
    }
}

// Converts nothing: a number where text belongs throws instead of being written out as text.
std::optional<QString> texto(const QVariant& valor, const char* chave)
{
    switch (valor.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return std::nullopt;
    case QMetaType::QString:
        return valor.toString();
    default:
        throw RespostaNativaInvalida(QStringLiteral("\"%1\" is not text").arg(QLatin1String(chave)));
    }
}

// Never throws: 1 or the text "true" reads as false, just like a missing flag.
bool verdadeiro(const QVariant& valor)
{
    return valor.typeId() == QMetaType::Bool && valor.toBool();
}

bool valorNulo(const QVariant& valor)
{
    return valor.typeId() == QMetaType::UnknownType || valor.typeId() == QMetaType::Nullptr;
}

QVariantMap mapa(const QVariant& valor, const char* oQue)
{
    // An empty map makes every later lookup miss, so a null reply ends as a value made of
    // defaults.
    if (valorNulo(valor))
        return {};
    if (valor.typeId() != QMetaType::QVariantMap)
        throw RespostaNativaInvalida(QStringLiteral("%1 is not a map").arg(QLatin1String(oQue)));
    return valor.toMap();
}

// Milliseconds within [0, `maximo`], truncated: a host may send any number,
// and a reading out of the title's range says no more than its bound. Not a
// number reads as missing; a value that is no number at all fails the reply.
std::chrono::microseconds milissegundos(const QVariantMap& m, const char* chave, std::chrono::milliseconds maximo)
{
    const QVariant valor = m.value(QLatin1String(chave));
    qint64 ms = 0;
    switch (valor.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        break;
    case QMetaType::LongLong:
    case QMetaType::Int:
        // With `maximo` at 60000, -5 gives 0 and 70000 gives 60000.
        ms = std::clamp<qint64>(valor.toLongLong(), 0, maximo.count());
        break;
    case QMetaType::Double: {
        const double d = valor.toDouble();
        // Clamping while still a double keeps the cast to qint64 defined even for infinity. NaN
        // has to be kept out first, as it compares with neither bound and casting it to an integer
        // is undefined.
        if (!std::isnan(d))
            ms = qint64(std::clamp(std::trunc(d), 0.0, double(maximo.count())));
        break;
    }
    default:
        throw RespostaNativaInvalida(QStringLiteral("\"%1\" is not a number").arg(QLatin1String(chave)));
    }
    return std::chrono::milliseconds(ms);
}

QList<ExoTrack> faixas(const QVariantMap& m, const char* chave)
{
    const QVariant lista = m.value(QLatin1String(chave));
    if (valorNulo(lista))
        return {};
    if (lista.typeId() != QMetaType::QVariantList)
        throw RespostaNativaInvalida(QStringLiteral("\"%1\" is not a list").arg(QLatin1String(chave)));
    QList<ExoTrack> resultado;
    // One malformed item, a null one included, throws out of `ExoTrack::de` and fails the whole
    // list.
    for (const QVariant& item : lista.toList())
        resultado << ExoTrack::de(item);
    return resultado;
}

} // namespace

RespostaNativaInvalida::RespostaNativaInvalida(const QString& motivo)
    : std::runtime_error(("the native player's reply is malformed: " + motivo).toStdString())
{
}

ExoState ExoState::de(const QVariant& resposta)
{
    const QVariantMap m = mapa(resposta, "the state");
    ExoState s;
    // The duration has to be read before the position, which it bounds. With "durationMs" 90000, a
    // "positionMs" of 95000 reads as 90 seconds; with "durationMs" 0 or negative, it stays at 95
    // seconds.
    s.duration = milissegundos(m, "durationMs", duracaoMaxima);
    // Unknown (0) or live, the duration bounds nothing but the largest reading.
    const auto fim = s.duration > std::chrono::microseconds(0)
        ? std::chrono::duration_cast<std::chrono::milliseconds>(s.duration)
        : duracaoMaxima;
    s.position = milissegundos(m, "positionMs", fim);
    s.playing = verdadeiro(m.value(QStringLiteral("playing")));
    s.buffering = verdadeiro(m.value(QStringLiteral("buffering")));
    s.ended = verdadeiro(m.value(QStringLiteral("ended")));
    return s;
}

ExoTrack ExoTrack::de(const QVariant& valor)
{
    if (valor.typeId() != QMetaType::QVariantMap)
        throw RespostaNativaInvalida(QStringLiteral("a track is not a map"));
    const QVariantMap m = valor.toMap();
    ExoTrack t;
    const std::optional<qint64> grupo = numeroTruncado(m.value(QStringLiteral("group")), "group");
    // The only required field: without it the track could not be selected.
    if (!grupo)
        throw RespostaNativaInvalida(QStringLiteral("a track has no \"group\""));
    // The value is 64-bit and the field an int; narrowing an oversized one would quietly name a
    // different track.
    if (*grupo < std::numeric_limits<int>::min() || *grupo > std::numeric_limits<int>::max())
        throw RespostaNativaInvalida(QStringLiteral("\"group\" is out of range"));
    t.group = int(*grupo);
    t.label = texto(m.value(QStringLiteral("label")), "label");
    t.lang = texto(m.value(QStringLiteral("lang")), "lang");
    // The result is not kept. The call makes the track fail when "codec" is neither text nor null.
    texto(m.value(QStringLiteral("codec")), "codec");
    // A null count leaves `channels` empty, which stays distinct from a reported 0.
    if (const auto canais = numeroTruncado(m.value(QStringLiteral("channels")), "channels")) {
        if (*canais < std::numeric_limits<int>::min() || *canais > std::numeric_limits<int>::max())
            throw RespostaNativaInvalida(QStringLiteral("\"channels\" is out of range"));
        t.channels = int(*canais);
    }
    t.selected = verdadeiro(m.value(QStringLiteral("selected")));
    t.forced = verdadeiro(m.value(QStringLiteral("forced")));
    t.sdh = verdadeiro(m.value(QStringLiteral("sdh")));
    return t;
}

ExoTracks ExoTracks::de(const QVariant& resposta)
{
    const QVariantMap m = mapa(resposta, "the track lists");
    // The braces fill the members in declaration order, audio first, and are evaluated left to
    // right, so an error in the audio list is the one reported.
    return {faixas(m, "audio"), faixas(m, "subtitle")};
}

} // namespace telvio
