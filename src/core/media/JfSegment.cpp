#include "core/media/JfSegment.h"

#include "core/media/LeituraJson.h"

#include <cmath>

namespace telvio {
namespace {

std::optional<JfSegment> doIntroSkipper(const QJsonObject& registro, const QString& chave, const QString& tipo)
{
    const auto parte = json::objeto(registro, chave);
    if (!parte)
        return std::nullopt;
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
    const auto emMs = [](double segundos) { return std::chrono::milliseconds(std::llround(segundos * 1000.0)); };
    return JfSegment{tipo, emMs(*inicio), emMs(*fim)};
}

} // namespace

std::optional<JfSegment> JfSegment::fromMediaSegment(const QJsonObject& json)
{
    const QJsonValue tipo = json.value(QStringLiteral("Type"));
    if (tipo != QJsonValue(QStringLiteral("Intro")) && tipo != QJsonValue(QStringLiteral("Outro")))
        return std::nullopt;
    const std::chrono::microseconds inicio(json::inteiro(json, QStringLiteral("StartTicks")).value_or(0) / 10);
    const std::chrono::microseconds fim(json::inteiro(json, QStringLiteral("EndTicks")).value_or(0) / 10);
    if (fim <= inicio)
        return std::nullopt;
    return JfSegment{tipo.toString(), inicio, fim};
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
