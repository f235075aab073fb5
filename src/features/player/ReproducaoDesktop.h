#pragma once

namespace telvio {

// What the program does about desktop playback at its start and at its end.

// Makes Qt Quick draw through OpenGL and loads libmpv; false, with the reason
// logged, when desktop playback is unavailable.
bool prepararReproducaoDesktop();

// Waits, for a few seconds at most, until every libmpv core has ended: their
// threads must not outlive the program.
void aguardarFimDaReproducao();

} // namespace telvio
