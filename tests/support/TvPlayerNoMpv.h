#pragma once

// The TV player on the stand-in host's libmpv back-end, with the poll on the
// manual clock: time moves until what the test waits for holds.

#include "features/player/tv/TvPlayerScreenState.h"
#include "support/RelogioManual.h"

#include <QTest>
#include <chrono>
#include <functional>

namespace telvio::testes {

inline bool ateNoRelogio(RelogioManual& relogio, const std::function<bool()>& condicao, int limiteMs)
{
    return QTest::qWaitFor(
        [&] {
            relogio.avancar(TvPlayerScreenState::intervaloEstado);
            return condicao();
        },
        limiteMs);
}

// Its first picture is shown and the video plays on.
inline bool tocouNoMpv(const TvPlayerScreenState* estado)
{
    using namespace std::chrono_literals;
    return estado && estado->exo() && estado->exo()->primeiroQuadro() && estado->tocando()
           && estado->estado().position > 300ms;
}

} // namespace telvio::testes
