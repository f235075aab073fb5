#pragma once

#include "core/async/Despertador.h"
#include "core/async/FilaOrdenada.h"
#include "core/net/Http.h"

#include <chrono>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

// A value that arrives later and that any number of coroutines may wait for.
// The first `cumprir` or `falhar` wins; later ones change nothing, so a late
// answer to a request whose caller has given up is simply dropped. Copies
// share one state.
template <typename T>
class Promessa {
public:
    Promessa() : m_estado(std::make_shared<Estado>()) {}

    bool concluida() const { return m_estado->fim; }
    // The same pending value (not merely an equal one).
    bool operator==(const Promessa& outra) const { return m_estado == outra.m_estado; }

    void cumprir(T valor)
    {
        if (m_estado->fim)
            return;
        m_estado->valor.emplace(std::move(valor));
        concluir();
    }

    void falhar(std::exception_ptr erro)
    {
        if (m_estado->fim)
            return;
        m_estado->erro = std::move(erro);
        concluir();
    }

    // Waits for the value; a zero limit waits as long as it takes, otherwise
    // net::TempoEsgotado is thrown once the limit has passed on the process clock.
    QCoro::Task<T> resultado(std::chrono::milliseconds limite = std::chrono::milliseconds{0}) const
    {
        return aguardar(m_estado, limite);
    }

private:
    struct Estado {
        PortaDaFila porta;
        std::optional<T> valor;
        std::exception_ptr erro;
        bool fim = false;
    };

    void concluir()
    {
        m_estado->fim = true;
        // Keep the state alive while the waiters it wakes run.
        auto estado = m_estado;
        estado->porta.abrir();
    }

    static QCoro::Task<T> aguardar(std::shared_ptr<Estado> estado, std::chrono::milliseconds limite)
    {
        if (!estado->fim) {
            Despertador despertador(limite);
            QObject::connect(&estado->porta, &PortaDaFila::abriu, &despertador, &Despertador::acordar);
            while (!estado->fim && !despertador.expirou())
                co_await despertador.esperar();
            if (!estado->fim)
                throw net::TempoEsgotado();
        }
        if (estado->erro)
            std::rethrow_exception(estado->erro);
        co_return *estado->valor;
    }

    std::shared_ptr<Estado> m_estado;
};

} // namespace telvio
