#include "features/player/ReproducaoDesktop.h"

#include "motor/BibliotecaMpv.h"
#include "motor/NucleoMpv.h"
#include "motor/VideoMpv.h"

#include <QLoggingCategory>
#include <thread>

namespace telvio {
namespace {
Q_LOGGING_CATEGORY(lcReproducao, "telvio.inicio")
}

bool prepararReproducaoDesktop()
{
    usarOpenGlNoQtQuick();
    // A player made before the load below has run loads libmpv itself.
    BibliotecaMpv::pedir();
    return true;
}

void carregarReproducaoDesktop()
{
    // Nothing the first screens show needs libmpv: its load goes to a thread
    // of its own once they are drawn, where it holds neither the GUI thread
    // nor the dynamic loader while the engine's own plugins, the keyring's
    // library and the first pictures' decoders load.
    std::thread([] {
        if (!BibliotecaMpv::carregar())
            // The program still opens; the player says so when asked to play.
            qCWarning(lcReproducao).noquote() << "desktop playback is unavailable:" << BibliotecaMpv::erro();
    }).detach();
}

void aguardarFimDaReproducao()
{
    // A load still running ends before the program does.
    BibliotecaMpv::estado();
    aguardarEncerramentosMpv(std::chrono::seconds(5));
}

} // namespace telvio
