#include "core/backend/MediaSession.h"

namespace telvio {
namespace {

QString textoObrigatorio(const QJsonObject& json, const char* chave)
{
    const QJsonValue valor = json.value(QLatin1String(chave));
    if (!valor.isString())
        throw std::invalid_argument(std::string("media session without a text \"") + chave + "\"");
    return valor.toString();
}

} // namespace

MediaSession MediaSession::fromJson(const QJsonObject& json)
{
    return MediaSession{textoObrigatorio(json, "serverUrl"), textoObrigatorio(json, "userId"),
                        textoObrigatorio(json, "accessToken")};
}

} // namespace telvio
