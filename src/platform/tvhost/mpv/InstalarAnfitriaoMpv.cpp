/*
 * Sets up the simulated TV host with a libmpv player for each view, and takes it down at the end.
 * Preparation selects OpenGL, loads the library, installs the host and hides the pointer, in that
 * order.
 */
#include "platform/tvhost/mpv/InstalarAnfitriaoMpv.h"

#include "motor/BibliotecaMpv.h"
#include "motor/VideoMpv.h"
#include "platform/tvhost/AnfitriaoTv.h"
#include "platform/tvhost/SemPonteiroTv.h"
#include "platform/tvhost/mpv/ReprodutorMpv.h"

#include <QLoggingCategory>

namespace telvio {
namespace {
Q_LOGGING_CATEGORY(lcInstalar, "telvio.tvhost")
}

void instalarAnfitriaoMpv(ConfiguracaoAnfitriao configuracao)
{
    // The settings are moved into the host below, so the factory captures a copy of its own for
    // the players.
    const ConfiguracaoAnfitriao copia = configuracao;
    anfitriaoTv::instalar(std::move(configuracao), [copia](int, const QString& canal, const ParametrosVista& parametros) {
        return std::make_unique<ReprodutorMpv>(canal, parametros, copia);
    });
}

bool prepararAnfitriaoTv()
{
    usarOpenGlNoQtQuick();
    const bool carregada = BibliotecaMpv::carregar();
    if (!carregada)
        qCWarning(lcInstalar).noquote() << "the TV host cannot play:" << BibliotecaMpv::erro();
    instalarAnfitriaoMpv(ConfiguracaoAnfitriao::doAmbiente());
    esconderPonteiroTv();
    return carregada;
}

void encerrarAnfitriaoTv()
{
    anfitriaoTv::desinstalar();
}

} // namespace telvio
