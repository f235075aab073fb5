/*
 * Reads skippable stretches from two record shapes, one in ticks and one in seconds, into the same
 * microsecond form. Both paths convert through a helper that yields none for times out of range,
 * and both refuse a stretch that does not end after its start. A value of the wrong JSON kind
 * still throws.
 */
#include "core/media/JfSegment.h"

#include "core/media/LeituraJson.h"

#include <cmath>

namespace telvio {
namespace {

using std::chrono::microseconds;

// Seconds rounded to whole milliseconds; none when the time in microseconds
// would not fit (such a segment is dropped, never wrapped into a negative time).
std::optional<microseconds> deSegundos(double segundos)
{
    const double ms = std::round(segundos * 1000.0);
    constexpr double limite = 9.2e15;   // milliseconds whose microseconds fit in 64 bits
    // Negated so that NaN, which fails both comparisons, is refused as well.
    if (!(ms > -limite && ms < limite))
        return std::nullopt;
    return std::chrono::milliseconds(qint64(ms));
}

// Ticks of 100 ns, 0 when absent; none when the number cannot be represented.
std::optional<microseconds> deTicks(const QJsonObject& json, const QString& chave)
{
    // Tested first because `inteiro` gives none both for a missing number and for one out of
    // range.
    if (json::ausente(json.value(chave)))
        return microseconds(0);
    const auto ticks = json::inteiro(json, chave);
    if (!ticks)
        return std::nullopt;
    return microseconds(*ticks / 10);
}

std::optional<JfSegment> doIntroSkipper(const QJsonObject& registro, const QString& chave, const QString& tipo)
{
    const auto parte = json::objeto(registro, chave);
    if (!parte)
        return std::nullopt;
    // Only an explicit false rejects the record; a missing "Valid" lets it through.
    if (json::booleano(*parte, QStringLiteral("Valid")) == false)
        return std::nullopt;
    auto inicio = json::real(*parte, QStringLiteral("IntroStart"));
    if (!inicio)
        inicio = json::real(*parte, QStringLiteral("Start"));
    auto fim = json::real(*parte, QStringLiteral("IntroEnd"));
    if (!fim)
        fim = json::real(*parte, QStringLiteral("End"));
    if (!inicio || !fim || *fim <= *inicio)
        return std::nullopt;
    const auto comeco = deSegundos(*inicio);
    const auto final = deSegundos(*fim);
    // Compared again because rounding can close the gap: 10.0001 s and 10.0004 s both become 10000
    // ms.
    if (!comeco || !final || *final <= *comeco)
        return std::nullopt;
    return JfSegment{tipo, *comeco, *final};
}

} // namespace

std::optional<JfSegment> JfSegment::fromMediaSegment(const QJsonObject& json)
{
    // Compared as a JSON value, so a "Type" that is not text gives none instead of throwing.
    const QJsonValue tipo = json.value(QStringLiteral("Type"));
    if (tipo != QJsonValue(QStringLiteral("Intro")) && tipo != QJsonValue(QStringLiteral("Outro")))
        return std::nullopt;
    const auto inicio = deTicks(json, QStringLiteral("StartTicks"));
    const auto fim = deTicks(json, QStringLiteral("EndTicks"));
    if (!inicio || !fim || *fim <= *inicio)
        return std::nullopt;
    return JfSegment{tipo.toString(), *inicio, *fim};
}

QList<JfSegment> JfSegment::fromIntroSkipper(const QJsonObject& json)
{
    QList<JfSegment> segmentos;
    if (auto intro = doIntroSkipper(json, QStringLiteral("Introduction"), QStringLiteral("Intro")))
        segmentos.append(*intro);
    if (auto creditos = doIntroSkipper(json, QStringLiteral("Credits"), QStringLiteral("Outro")))
        segmentos.append(*creditos);
    return segmentos;
}

} // namespace telvio
