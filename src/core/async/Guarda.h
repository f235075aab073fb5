#pragma once

#include "core/Falha.h"

#include <QPointer>

namespace telvio {

// Thrown by Guarda::exigir when the object a coroutine works for has been
// destroyed while it waited. It is not a failure: the launcher drops it silently.
class ObjetoEncerrado : public Falha {
public:
    ObjetoEncerrado() : Falha(TipoFalha::encerrado, "object destroyed while awaiting") {}
};

// A coroutine does not end when the QObject it belongs to dies. Take a Guarda
// before the first co_await and check it after every one; touching `this`
// after a failed check is a use-after-free.
//
//     auto vivo = guardar(this);
//     auto itens = co_await cliente.itens();
//     vivo.exigir();            // or: if (!vivo) co_return;
template <typename T>
class Guarda {
public:
    explicit Guarda(T* objeto) : m_objeto(objeto) {}
    bool vivo() const { return !m_objeto.isNull(); }
    explicit operator bool() const { return vivo(); }
    void exigir() const
    {
        if (!vivo())
            throw ObjetoEncerrado();
    }

private:
    QPointer<T> m_objeto;
};

template <typename T>
Guarda<T> guardar(T* objeto)
{
    return Guarda<T>(objeto);
}

} // namespace telvio
