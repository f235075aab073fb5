/*
 * Ties the stop signal of a remote-control session to the player's page: playback pauses, the page
 * closes and the server's message, if there is one, is shown.
 */
#include "features/player/ParadaRemota.h"

#include "app/avisos/HostAvisos.h"
#include "app/navegacao/EstadoTela.h"
#include "core/async/SemEsperar.h"
#include "core/remoto/ControleRemoto.h"

#include <chrono>

namespace telvio {

std::unique_ptr<ControleRemoto> ouvirControleRemoto(EstadoTela& estado, JellyfinClient& cliente,
                                                    const std::optional<QString>& arquivo,
                                                    std::function<bool()> mostrado, std::function<void()> pausar)
{
    if (arquivo)
        return nullptr;
    auto remoto = std::make_unique<ControleRemoto>(cliente);
    // `estado` is the connection's context, so the connection ends with it and the captured
    // reference is not used afterwards.
    QObject::connect(remoto.get(), &ControleRemoto::parar, &estado,
                     [&estado, mostrado = std::move(mostrado), pausar = std::move(pausar)](
                         const std::optional<QString>& mensagem) {
                         if (!mostrado())
                             return;
                         // The pause comes before the closing, while the page is still there to
                         // act on.
                         pausar();
                         // The notices belong to the root view: this one outlives the page.
                         HostAvisos& avisos = HostAvisos::instancia();
                         fecharPlayerPeloServidor(estado);
                         if (mensagem)
                             avisos.mostrar(*mensagem, std::chrono::milliseconds(10000));
                     });
    // Started only once the signal is connected, so that an early stop finds its handler.
    semEsperar(remoto->iniciar());
    return remoto;
}

void fecharPlayerPeloServidor(EstadoTela& estado)
{
    if (Navegacao* navegacao = estado.navegacao())
        navegacao->fechar();
}

} // namespace telvio
