#include "features/player/ReproducaoDesktop.h"

#include "motor/BibliotecaMpv.h"
#include "motor/NucleoMpv.h"
#include "motor/VideoMpv.h"

#include <QLoggingCategory>

namespace telvio {
namespace {
Q_LOGGING_CATEGORY(lcReproducao, "telvio.inicio")
}

bool prepararReproducaoDesktop()
{
    usarOpenGlNoQtQuick();
    if (BibliotecaMpv::carregar())
        return true;
    // The program still opens; the player says so when asked to play.
    qCWarning(lcReproducao).noquote() << "desktop playback is unavailable:" << BibliotecaMpv::erro();
    return false;
}

void aguardarFimDaReproducao()
{
    aguardarEncerramentosMpv(std::chrono::seconds(5));
}

} // namespace telvio
