#pragma once

#include <QString>
#include <chrono>

namespace telvio {

// A playback time as the TV player writes it: "mm:ss" below one hour
// ("04:05"), "h:mm:ss" from one hour on ("1:02:03", "100:00:00"). Partial
// seconds are dropped. A negative time (a position read before the duration
// is known, or a remaining time past the end) shows as zero.
QString formatTempo(std::chrono::microseconds tempo);

} // namespace telvio
