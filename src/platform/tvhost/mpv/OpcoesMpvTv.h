#pragma once

#include "motor/OpcoesMpv.h"

namespace telvio {

// The stand-in TV host's engine options: the desktop player's, except that
// libmpv draws the subtitles itself (in the style "setSubtitleStyle" gives)
// and a video resting at its end stays there unpaused, so "eof-reached"
// stays true and a seek back plays on.
QList<OpcaoMpv> opcoesMpvTv();

} // namespace telvio
