#pragma once

namespace telvio {

// What the program does about desktop playback at its start and at its end.

// Before the first window: makes Qt Quick draw through OpenGL and marks
// libmpv as wanted, so a player made early loads it itself.
bool prepararReproducaoDesktop();

// Once the first screens are drawn: loads libmpv off the GUI thread, logging the
// reason when desktop playback is unavailable.
void carregarReproducaoDesktop();

// Waits, for a few seconds at most, until every libmpv core has ended: their
// threads must not outlive the program.
void aguardarFimDaReproducao();

} // namespace telvio
