#pragma once

#include <QString>
#include <QtGlobal>

namespace telvio {

// A run time as the catalogue writes it: "<m> min" under an hour, else
// "<h> h <m> min". `ticks` are the server's 100 ns units.
QString duracaoTv(qint64 ticks);

} // namespace telvio
