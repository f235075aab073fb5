/*
 * Turns ticks into run-time text, dropping leftover seconds: 54000000000 ticks become "1 h 30
 * min".
 */
#include "features/catalog/DuracaoTv.h"

namespace telvio {

QString duracaoTv(qint64 ticks)
{
    const qint64 minutos = ticks / 600000000;
    if (minutos < 60)
        return QStringLiteral("%1 min").arg(minutos);
    return QStringLiteral("%1 h %2 min").arg(minutos / 60).arg(minutos % 60);
}

} // namespace telvio
