#pragma once

#include <functional>

namespace telvio {

// The user asked to leave: the event loop ends, so start-up's closing work
// (waiting for a playback to stop) still runs.
void sairDoAplicativo();

// Tests put their own in its place; an empty function restores the program's.
void substituirSaidaDoAplicativo(std::function<void()> saida);

} // namespace telvio
