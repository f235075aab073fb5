#include "core/backend/Perfil.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace telvio {
namespace {

// A whole number towards zero. The number indexes the avatar colours, so a
// negative one, or one no int can hold, becomes 0.
int avatarDe(const QJsonValue& valor)
{
    if (!valor.isDouble())
        return 0;
    const double inteiro = std::trunc(valor.toDouble());
    if (!(inteiro >= 0) || inteiro > double(std::numeric_limits<int>::max()))
        return 0;
    return int(inteiro);
}

} // namespace

Perfil Perfil::fromJson(const QJsonObject& json)
{
    const QJsonValue id = json.value(QLatin1String("id"));
    if (!id.isString())
        throw std::invalid_argument("profile without a text \"id\"");
    const QJsonValue nome = json.value(QLatin1String("nome"));
    return Perfil{id.toString(), nome.isString() ? nome.toString() : QString(),
                  avatarDe(json.value(QLatin1String("avatar"))),
                  json.value(QLatin1String("principal")) == QJsonValue(true)};
}

int Perfil::indiceAvatar(int quantidade) const
{
    if (quantidade <= 0)
        return 0;
    return avatar % quantidade;
}

} // namespace telvio
