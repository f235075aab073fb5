#pragma once

#include <QString>
#include <optional>

namespace telvio {

// The Portuguese name of a language code as the track labels show it. Codes
// are matched in any letter case; an unknown code comes back exactly as given,
// so the user still sees what the file says.
std::optional<QString> nomeIdioma(const std::optional<QString>& codigo);

// Sort rank of a language for track lists: Portuguese 0, English 1, the rest
// 2. The test is by prefix on purpose: every "po..." code ranks first.
int prioridadeIdioma(const std::optional<QString>& codigo);

} // namespace telvio
