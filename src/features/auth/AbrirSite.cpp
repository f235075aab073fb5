/*
 * Opens web addresses through one replaceable function shared by the whole program; while that
 * function is empty, the host's browser is used.
 */
#include "AbrirSite.h"

#include "platform/Host.h"

namespace telvio {
namespace {

AberturaSite& abertura()
{
    static AberturaSite valor;
    return valor;
}

} // namespace

void definirAberturaSite(AberturaSite nova)
{
    abertura() = std::move(nova);
}

QCoro::Task<bool> abrirSite(QString endereco)
{
    if (abertura())
        return abertura()(std::move(endereco));
    return host::abrirNoNavegador(endereco);
}

} // namespace telvio
