#pragma once

#include "features/tv/AcoesMenuTv.h"

namespace telvio {

class HomeScreenState;

// The TV side menu's record of `home`'s actions, owned by `home`: it goes
// with it. Managing the profiles opens the same chooser as switching them.
AcoesMenuTv* criarAcoesHome(HomeScreenState& home);

} // namespace telvio
