#pragma once

#include "platform/tvhost/ConfiguracaoAnfitriao.h"

namespace telvio {

// Installs the stand-in TV host with its libmpv back-end: every native view
// plays through a MotorMpv of its own. libmpv must be loaded
// (BibliotecaMpv::carregar) and Qt Quick must draw through OpenGL.
void instalarAnfitriaoMpv(ConfiguracaoAnfitriao configuracao);

// What the Linux host does once on the TV presentation, before the 4K probe
// and the first window: Qt Quick on OpenGL, libmpv loaded, and the host
// installed with the settings of its environment; the pointer hidden. False, with the reason
// logged, when libmpv is missing; the host is installed all the same, and
// each "open" then reports that the player is unavailable.
bool prepararAnfitriaoTv();

// At the program's end, after the event loop: the open views' players stop
// and the host goes, so their libmpv cores can end before the program does.
void encerrarAnfitriaoTv();

} // namespace telvio
