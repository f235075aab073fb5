/*
 * Runs each press as a coroutine that sets the wish, counts itself as pending, awaits the send and
 * then settles the confirmed value, with m_pendentes deciding whether a failure may roll the wish
 * back.
 */
#include "features/catalog/AlternanciaOtimista.h"

#include "core/async/Guarda.h"

namespace telvio {

AlternanciaOtimista::AlternanciaOtimista(AoFalhar aoFalhar, QObject* parent)
    : QObject(parent), m_aoFalhar(std::move(aoFalhar))
{
}

void AlternanciaOtimista::redefinir(std::optional<bool> desejo, bool confirmado)
{
    m_desejo = desejo;
    m_confirmado = confirmado;
}

QCoro::Task<void> AlternanciaOtimista::alternar(bool atual, Envio enviar)
{
    auto vivo = guardar(this);
    const bool valor = !atual;
    m_desejo = valor;
    ++m_pendentes;
    emit mudou();
    std::exception_ptr falha;
    try {
        // The call and the await both sit in the try, so a throw from either one reaches the
        // settling below.
        QCoro::Task<void> envio = enviar(valor);
        co_await std::move(envio);
    } catch (...) {
        falha = std::current_exception();
    }
    if (!vivo)
        co_return;
    if (!falha)
        m_confirmado = valor;
    else if (m_aoFalhar)
        m_aoFalhar(falha);
    // A press still waiting shows its own wish until it is answered.
    if (--m_pendentes == 0 && falha && m_desejo != m_confirmado) {
        m_desejo = m_confirmado;
        emit mudou();
    }
}

} // namespace telvio
