#include "core/jellyfin/JellyfinClient.h"

#include <stdexcept>

namespace telvio {

// The one place that chooses how every client renews a refused media session.
// The backend client's media-session fetch belongs here; until it is wired, a
// renewal fails, and a refused read ends with the catalogue message for 401.
RenovacaoSessao renovacaoPadrao()
{
    return []() -> QCoro::Task<MediaSession> {
        throw std::runtime_error("no media-session renewal is configured");
        co_return MediaSession{};
    };
}

} // namespace telvio
