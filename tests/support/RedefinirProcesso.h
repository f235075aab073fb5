#pragma once

#include "core/Globais.h"
#include "core/jellyfin/JellyfinClient.h"

namespace telvio::testes {

// Every value that lives once per process back to what a new run starts
// with: the globals, the media client's shared state (batching, batch ids,
// the session renewal) and its catalogue memos. Tests call it before each
// case so that none sees what the one before it left.
inline void redefinirProcesso()
{
    redefinirGlobais();
    JellyfinClient::redefinirEstadoGlobal();
    JellyfinClient::esquecerMemosCatalogo();
}

} // namespace telvio::testes
