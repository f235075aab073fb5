#include "core/backend/TelvioApi.h"
#include "core/jellyfin/JellyfinClient.h"

namespace telvio {

// The one place that chooses how every client renews a refused media
// session: a fresh one from the backend for the chosen profile.
RenovacaoSessao renovacaoPadrao()
{
    return [] { return TelvioApi::mediaSession(); };
}

} // namespace telvio
