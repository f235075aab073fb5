#pragma once

#include <QString>

namespace telvio {

inline constexpr auto nomeIndiceImagens = "libCachedImageData.json";

enum class ReparoIndice {
    Ausente,   // no index: nothing done, nothing created
    Valido,    // any JSON value: left as it is
    Apagado,   // empty or broken: deleted, the image cache starts empty
    Falhou,    // could not be read or deleted: left, start-up goes on
};

// The network-image cache's index in `pasta` (the per-user application-data
// folder): a file that is not JSON would break the cache, so it is deleted.
ReparoIndice repararCacheDeImagens(const QString& pasta);

} // namespace telvio
