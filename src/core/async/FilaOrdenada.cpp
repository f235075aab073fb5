/*
 * Chains callers through their Porta objects, each waiting for the one before it.
 */
#include "core/async/FilaOrdenada.h"

#include <qcoro/qcorosignal.h>

namespace telvio {

QCoro::Task<FilaOrdenada::Vez> FilaOrdenada::entrar()
{
    auto anterior = m_ultima;
    auto minha = std::make_shared<Porta>();
    // Published before suspending, so the next caller queues behind this one.
    m_ultima = minha;
    if (anterior && !anterior->aberta())
        co_await qCoro(anterior.get(), &Porta::abriu);
    co_return Vez(std::move(minha));
}

} // namespace telvio
