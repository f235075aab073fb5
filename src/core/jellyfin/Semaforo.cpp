#include "core/jellyfin/Semaforo.h"

#include <qcoro/qcorosignal.h>

namespace telvio {

QCoro::Task<void> Semaforo::adquirir()
{
    if (m_emUso < m_maximo) {
        ++m_emUso;
        co_return;
    }
    auto porta = std::make_shared<PortaDaFila>();
    m_fila.push_back(porta);
    co_await qCoro(porta.get(), &PortaDaFila::abriu);
}

void Semaforo::liberar()
{
    if (m_fila.empty()) {
        --m_emUso;
        return;
    }
    // The permit passes to the first waiter; `emUso` stays as it is. The
    // waiter resumes from the event loop, not from inside whoever returns the
    // permit (often a destructor in an unwinding frame).
    auto porta = m_fila.front();
    m_fila.pop_front();
    porta->abrir();
}

QCoro::Task<Semaforo::Vaga> Semaforo::vaga()
{
    co_await adquirir();
    co_return Vaga(*this);
}

} // namespace telvio
