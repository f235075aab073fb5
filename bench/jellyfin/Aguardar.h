#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio::bench {

// Runs the event loop until `pronto` holds, blocking only for new events:
// QTest::qWaitFor sleeps 10 ms between its checks, which would be measured.
template <typename Pronto>
void aguardar(Pronto pronto)
{
    while (!pronto())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

template <typename T>
T concluir(QCoro::Task<T> tarefa)
{
    std::optional<T> valor;
    bool fim = false;
    auto acompanhar = [](QCoro::Task<T> t, std::optional<T>& v, bool& f) -> QCoro::Task<void> {
        v.emplace(co_await std::move(t));
        f = true;
    };
    auto executando = acompanhar(std::move(tarefa), valor, fim);
    aguardar([&] { return fim; });
    return std::move(*valor);
}

inline void concluir(QCoro::Task<void> tarefa)
{
    bool fim = false;
    auto acompanhar = [](QCoro::Task<void> t, bool& f) -> QCoro::Task<void> {
        co_await std::move(t);
        f = true;
    };
    auto executando = acompanhar(std::move(tarefa), fim);
    aguardar([&] { return fim; });
}

} // namespace telvio::bench
