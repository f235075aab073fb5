#pragma once

namespace telvio::testes {

// Lets what the cases left running finish before the program ends: replies
// still open (a fake server holding its answer back), and those that start
// as others stop, are stopped, and the events that resume the coroutines
// waiting on them, on pages or on a clock that is gone, are processed. What
// is left after it is what nothing would ever free, which the leak check
// then reports. A bench whose cases leave work running (a home still
// loading) calls it after each case too, so none reaches the next.
void terminarPendentes();

} // namespace telvio::testes
