#pragma once

#include <QTest>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace telvio::testes {

namespace detail {
template <typename T>
struct Desfecho {
    std::optional<T> valor;
    std::exception_ptr erro;
    bool fim = false;
};
template <>
struct Desfecho<void> {
    std::exception_ptr erro;
    bool fim = false;
};

template <typename T>
QCoro::Task<void> acompanhar(QCoro::Task<T> tarefa, std::shared_ptr<Desfecho<T>> d)
{
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(tarefa);
        else
            d->valor.emplace(co_await std::move(tarefa));
    } catch (...) {
        d->erro = std::current_exception();
    }
    d->fim = true;
}
} // namespace detail

class TarefaNaoConcluiu : public std::runtime_error {
public:
    TarefaNaoConcluiu() : std::runtime_error("the task did not complete in time") {}
};

// Runs the event loop until the task completes, then gives its value or
// rethrows its error. A task that hangs fails the test instead of hanging it.
template <typename T>
T concluir(QCoro::Task<T> tarefa, int limiteMs = 15000)
{
    auto d = std::make_shared<detail::Desfecho<T>>();
    detail::acompanhar(std::move(tarefa), d);
    if (!QTest::qWaitFor([&] { return d->fim; }, limiteMs))
        throw TarefaNaoConcluiu();
    if (d->erro)
        std::rethrow_exception(d->erro);
    if constexpr (!std::is_void_v<T>)
        return std::move(*d->valor);
}

} // namespace telvio::testes
