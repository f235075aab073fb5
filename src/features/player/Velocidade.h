#pragma once

#include <QString>

namespace telvio {

// The speed after `atual` in the player's cycle 1, 1.25, 1.5, 2, 0.75; a
// speed outside the cycle goes back to 1.
double proximaVelocidade(double atual);

// A speed as the player shows it: "1x", "1,25x", "0,75x"; the TV writes "×".
QString rotuloVelocidade(double velocidade, QChar sinal = QLatin1Char('x'));

} // namespace telvio
