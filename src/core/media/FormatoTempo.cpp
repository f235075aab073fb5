/*
 * Formats a playback time by whole-number division, which drops fractions instead of rounding.
 */
#include "core/media/FormatoTempo.h"

#include <algorithm>

namespace telvio {

QString formatTempo(std::chrono::microseconds tempo)
{
    const qint64 us = std::max<qint64>(tempo.count(), 0);
    // 3,723,000,000 microseconds give 1 hour, 2 minutes and 3 seconds, written "1:02:03"; hours
    // are not padded.
    const qint64 horas = us / 3'600'000'000;
    const qint64 minutos = (us / 60'000'000) % 60;
    const qint64 segundos = (us / 1'000'000) % 60;
    const QString mmss = QStringLiteral("%1:%2")
                             .arg(minutos, 2, 10, QLatin1Char('0'))
                             .arg(segundos, 2, 10, QLatin1Char('0'));
    if (horas >= 1)
        return QString::number(horas) + QLatin1Char(':') + mmss;
    return mmss;
}

} // namespace telvio
