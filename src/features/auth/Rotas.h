#pragma once

namespace telvio {

class Navegacao;

// Where the sign-in screens lead. Both do nothing without a way to the stack.
// The home screen in the place of the page of `de`.
void irParaHome(Navegacao* de);
// Device activation above every page, then alone: every other page leaves.
void irParaAtivacao(Navegacao* de);

} // namespace telvio
