#pragma once

#include "core/backend/MensagemDeErro.h"

#include <QString>
#include <exception>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

#include <qcoro/qcorotask.h>

namespace telvio {

// One call a screen awaits to show its outcome: the value it read (an empty
// marker for a call with no value), or the text the screen shows in its place.
template <typename T>
struct Lido {
    using Valor = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::optional<Valor> valor;
    QString erro;   // set exactly when valor is empty

    explicit operator bool() const { return valor.has_value(); }
};

// Awaits `pedido` and turns its failure into the screen's text (mensagemDeErro).
// A reply overtaken by a sign-out or a profile change shows the connection
// message too: the screen waits on this one call and has nothing else to show.
// The caller still checks its Guarda after awaiting this.
template <typename T>
QCoro::Task<Lido<T>> lerParaTela(QCoro::Task<T> pedido)
{
    Lido<T> lido;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(pedido);
            lido.valor.emplace();
        } else {
            lido.valor = co_await std::move(pedido);
        }
    } catch (...) {
        lido.erro = mensagemDeErro(std::current_exception()).value_or(kFalhaDeConexao);
    }
    co_return lido;
}

} // namespace telvio
