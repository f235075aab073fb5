#pragma once

#include "motor/BibliotecaMpv.h"

#include <chrono>
#include <memory>

namespace telvio {

// One libmpv core. The engine and the render thread's renderer share it; the
// last one to let go destroys it. The render context always goes first, because
// the renderer frees it before dropping its share.
class NucleoMpv {
public:
    // Creates and initialises nothing yet: `handle` is fresh from mpv_create, or
    // null when libmpv is missing or refused to create one.
    static std::shared_ptr<NucleoMpv> criar();

    ~NucleoMpv();
    NucleoMpv(const NucleoMpv&) = delete;
    NucleoMpv& operator=(const NucleoMpv&) = delete;

    mpv_handle* handle() const { return m_handle; }
    const FuncoesMpv& f() const { return *m_f; }

private:
    NucleoMpv(mpv_handle* handle, const FuncoesMpv* f) : m_handle(handle), m_f(f) {}
    mpv_handle* m_handle;
    const FuncoesMpv* m_f;
};

// mpv_terminate_destroy waits for the core's threads (a network read that is
// being cancelled, the audio output); it runs on a thread of its own so that
// closing a player never holds up the window. The program and the tests wait
// here before they end, so no core outlives them.
bool aguardarEncerramentosMpv(std::chrono::milliseconds limite);
int encerramentosMpvPendentes();

} // namespace telvio
