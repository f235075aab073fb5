#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "fakes/JellyfinFalso.h"

#include <memory>

namespace telvio::testes {

// The media session of the fake server's user, with its starting token
// unless another is given.
inline MediaSession sessaoDo(const fakes::JellyfinFalso& jf, const QString& token = fakes::JellyfinFalso::tokenPadrao())
{
    return MediaSession{jf.url().toString(), fakes::JellyfinFalso::usuarioPadrao(), token};
}

// A client signed in to the fake server as that user.
inline std::shared_ptr<JellyfinClient> clienteDo(const fakes::JellyfinFalso& jf)
{
    return std::make_shared<JellyfinClient>(sessaoDo(jf));
}

} // namespace telvio::testes
