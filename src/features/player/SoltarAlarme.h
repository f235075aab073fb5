#pragma once

#include "core/async/Relogio.h"

#include <memory>

namespace telvio {

// Stops an alarm and lets it go once its own report has returned: the report
// may be what got here.
inline void soltarAlarme(std::unique_ptr<Alarme>& alarme)
{
    if (!alarme)
        return;
    alarme->parar();
    alarme.release()->deleteLater();
}

} // namespace telvio
