#pragma once

#include "app/foco/Rolagem.h"

#include <QEasingCurve>
#include <QQuickItem>
#include <chrono>
#include <optional>

namespace telvio::foco {

// Where a scroll puts the control that takes the focus.
enum class Alinhamento {
    Explicito,        // always at `alinhamento` (0 start, 1 end) of the view
    VisivelNoFim,     // only if it lies past the end: its end at the view's end
    VisivelNoInicio,  // only if it lies before the start: its start at the view's start
    Visivel,          // only if it lies out of the view: at the nearer edge, the start first
};

// Every focus move of the TV scrolls in this time with this curve, whatever
// the caller asked for.
inline constexpr std::chrono::milliseconds duracaoRolagem{220};

// The focus-request callback of the TV traversal. `rolagemPorFoco` is true
// while the focus moves, so every focus-change listener of this move sees
// it, and false again before any later work. `duracao` and `curva` are taken
// for the callback's shape and ignored.
void rolarSuave(QQuickItem* no, std::optional<Alinhamento> politica = {}, std::optional<qreal> alinhamento = {},
                std::optional<std::chrono::milliseconds> duracao = {}, std::optional<QEasingCurve> curva = {});

// Scrolls `no` into view in every flickable that holds it. Axes that
// `movimento` shows as claimed by a focus listener are left alone.
void mostrarNaRolagem(QQuickItem* no, Alinhamento politica, qreal alinhamento,
                      std::chrono::milliseconds duracao = duracaoRolagem,
                      const QEasingCurve& curva = QEasingCurve::OutCubic, const MovimentoDeFoco* movimento = nullptr);

} // namespace telvio::foco
