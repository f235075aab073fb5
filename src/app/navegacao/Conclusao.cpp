#include "app/navegacao/Conclusao.h"

#include <qcoro/qcorosignal.h>

namespace telvio {

void Conclusao::concluir(const QVariant& valor)
{
    if (m_concluida)
        return;
    m_concluida = true;
    m_valor = valor;
    emit concluiu();
}

QCoro::Task<QVariant> Conclusao::aguardar(std::shared_ptr<Conclusao> conclusao)
{
    // The frame holds the shared pointer, so the sender outlives the wait.
    if (!conclusao->concluida())
        co_await qCoro(conclusao.get(), &Conclusao::concluiu);
    co_return conclusao->valor();
}

} // namespace telvio
