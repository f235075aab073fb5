#include "core/backend/MediaSession.h"

namespace telvio {
namespace {

QString textoObrigatorio(const QJsonObject& json, const char* chave)
{
    const QJsonValue valor = json.value(QLatin1String(chave));
    if (!valor.isString())
        throw std::invalid_argument(std::string("media session without a text \"") + chave + "\"");
    // The values go into the media server's authorization header as they are:
    // a quote or a line break would end it and start another.
    const QString texto = valor.toString();
    if (texto.contains(QLatin1Char('"')) || texto.contains(QLatin1Char('\r')) || texto.contains(QLatin1Char('\n')))
        throw std::invalid_argument(std::string("media session with a quote or line break in \"") + chave + "\"");
    return texto;
}

} // namespace

MediaSession MediaSession::fromJson(const QJsonObject& json)
{
    return MediaSession{textoObrigatorio(json, "serverUrl"), textoObrigatorio(json, "userId"),
                        textoObrigatorio(json, "accessToken")};
}

} // namespace telvio
