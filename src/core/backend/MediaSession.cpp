/*
 * Builds a media session from the backend's JSON, putting each of the three values through the
 * same check, so a session exists only when all of them pass.
 */
#include "core/backend/MediaSession.h"

#include "core/net/Http.h"

namespace telvio {
namespace {

QString textoObrigatorio(const QJsonObject& json, const char* chave)
{
    const QJsonValue valor = json.value(QLatin1String(chave));
    if (!valor.isString())
        throw std::invalid_argument(std::string("media session without a text \"") + chave + "\"");
    // The values go into the media server's authorization header as they are.
    const QString texto = valor.toString();
    // The error names the key and leaves out the value, which may be the access token.
    if (!net::valorDeCabecalhoAceito(texto))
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
