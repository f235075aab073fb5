#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

// The routes between sign-in and the home, in one place: where the sign-in
// screens lead, and the sign-in screens the home puts in its place. The
// first two do nothing without a way to the stack.

// The home screen in the place of the page of `de`.
void irParaHome(Navegacao* de);
// Device activation above every page, then alone: every other page leaves.
void irParaAtivacao(Navegacao* de);
// Activation, or the profile chooser, in the place of the page of `de`;
// completes when it leaves.
QCoro::Task<QVariant> substituirPorAtivacao(Navegacao& de);
QCoro::Task<QVariant> substituirPorEscolhaDePerfil(Navegacao& de);

// The home links the sign-in screens, so they cannot link it: the program's
// top module, which links both, hands the home's opener (its `abrirEm`)
// before any screen opens.
using AberturaHome = QCoro::Task<QVariant> (*)(Navegacao& de);
void definirAberturaHome(AberturaHome abertura);

} // namespace telvio
