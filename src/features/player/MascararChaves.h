#pragma once

#include <QString>

namespace telvio {

// Stream addresses carry the media server's access token in the query
// ("api_key=", "ApiKey="). Every text the player logs goes through this first.
QString mascararChaves(const QString& texto);

} // namespace telvio
