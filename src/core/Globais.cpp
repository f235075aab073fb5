/*
 * Keeps the per-run values and two counters in function-local statics, each built on first use and
 * shared by every caller.
 */
#include "core/Globais.h"

namespace telvio {

void ContadorObservavel::incrementar()
{
    ++m_valor;
    emit mudou(m_valor);
}

void ContadorObservavel::redefinir()
{
    // Emits nothing, unlike incrementar, so watchers are not told of the reset.
    m_valor = 0;
}

ValoresGlobais& globais()
{
    static ValoresGlobais valores;
    return valores;
}

ContadorObservavel& reproducaoEncerrada()
{
    static ContadorObservavel contador;
    return contador;
}

ContadorObservavel& catalogoMudou()
{
    static ContadorObservavel contador;
    return contador;
}

void redefinirGlobais()
{
    globais() = ValoresGlobais{};
    reproducaoEncerrada().redefinir();
    catalogoMudou().redefinir();
}

} // namespace telvio
