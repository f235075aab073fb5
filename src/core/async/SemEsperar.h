#pragma once

#include <exception>
#include <functional>

#include <qcoro/qcorotask.h>

namespace telvio {

// The one place where asynchronous errors that nobody awaits end up. The error
// report installs itself here; without a hook the error is logged.
using GanchoErroAssincrono = std::function<void(std::exception_ptr)>;
void definirGanchoErroAssincrono(GanchoErroAssincrono gancho);
void relatarErroAssincrono(std::exception_ptr erro) noexcept;

namespace detail {
QCoro::Task<void> conduzir(QCoro::Task<void> tarefa);
template <typename T>
QCoro::Task<void> descartarResultado(QCoro::Task<T> tarefa)
{
    co_await std::move(tarefa);
}
} // namespace detail

// Starts work that nobody waits for. No exception ever escapes: it goes to the
// hook above and the program goes on.
inline void semEsperar(QCoro::Task<void> tarefa)
{
    detail::conduzir(std::move(tarefa));
}

template <typename T>
void semEsperar(QCoro::Task<T> tarefa)
{
    detail::conduzir(detail::descartarResultado(std::move(tarefa)));
}

} // namespace telvio
