#pragma once

namespace telvio {

// A TV has no pointer. The stand-in host hides the desktop's and keeps its
// moves from the windows, so no control shows a hover look (the focus ring
// the TV draws for hover among them). Clicks still arrive: tests and a
// person at the desktop may use them.
void esconderPonteiroTv();

} // namespace telvio
