#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace telvio {

class ControleRemoto;
class EstadoTela;
class JellyfinClient;

// The stop the media server orders over its socket, as both players obey it.
//
// A streaming playback opens a remote-control session for its lifetime; a
// downloaded file (`arquivo` set) has none and gets null. On a stop, while
// `mostrado` still says the page is there: `pausar`, the page closes (under
// other pages too) and the stop's message, when it brings one, stays on
// screen for 10 s over whatever page is left. The session lives in `estado`'s
// thread and stops talking when `estado` goes; whoever holds it closes it.
std::unique_ptr<ControleRemoto> ouvirControleRemoto(EstadoTela& estado, JellyfinClient& cliente,
                                                    const std::optional<QString>& arquivo,
                                                    std::function<bool()> mostrado, std::function<void()> pausar);

// Takes the player's page off the stack after a server's stop: the stop is
// the server's, not the user's, so it goes from under other pages too.
void fecharPlayerPeloServidor(EstadoTela& estado);

} // namespace telvio
