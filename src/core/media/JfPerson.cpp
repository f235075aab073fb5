/*
 * Builds a cast member from JSON by position, so the values must follow the order in which
 * `JfPerson` declares its fields.
 */
#include "core/media/JfPerson.h"

#include "core/media/LeituraJson.h"

namespace telvio {

JfPerson JfPerson::fromJson(const QJsonObject& json)
{
    return JfPerson{json::textoObrigatorio(json, QStringLiteral("Id")),
                    json::texto(json, QStringLiteral("Name")).value_or(QString()),
                    json::texto(json, QStringLiteral("Role")),
                    json::texto(json, QStringLiteral("PrimaryImageTag"))};
}

} // namespace telvio
