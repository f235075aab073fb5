#include "features/player/ReproducaoDesktop.h"

#include "features/player/BibliotecaMpv.h"
#include "features/player/NucleoMpv.h"
#include "features/player/VideoMpv.h"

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
