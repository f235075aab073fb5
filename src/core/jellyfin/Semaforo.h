#pragma once

#include "core/async/FilaOrdenada.h"

#include <deque>
#include <memory>

#include <qcoro/qcorotask.h>

namespace telvio {

// A counting semaphore whose waiters are served in arrival order. A waiter is
// never cancelled: it waits as long as it takes.
class Semaforo {
public:
    explicit Semaforo(int maximo) : m_maximo(maximo) {}

    // Completes once a permit is held.
    QCoro::Task<void> adquirir();
    // Hands the permit to the first waiter, or returns it to the pool.
    void liberar();

    int emUso() const { return m_emUso; }
    int esperando() const { return int(m_fila.size()); }

    // Holds one permit and returns it when destroyed, also when the holder
    // ends with an exception.
    class Vaga {
    public:
        explicit Vaga(Semaforo& semaforo) : m_semaforo(&semaforo) {}
        Vaga(Vaga&& outra) noexcept : m_semaforo(outra.m_semaforo) { outra.m_semaforo = nullptr; }
        Vaga(const Vaga&) = delete;
        Vaga& operator=(const Vaga&) = delete;
        Vaga& operator=(Vaga&&) = delete;
        ~Vaga() { devolver(); }
        void devolver()
        {
            if (m_semaforo)
                m_semaforo->liberar();
            m_semaforo = nullptr;
        }

    private:
        Semaforo* m_semaforo;
    };

    QCoro::Task<Vaga> vaga();

private:
    int m_maximo;
    int m_emUso = 0;
    std::deque<std::shared_ptr<PortaDaFila>> m_fila;
};

} // namespace telvio
