#include "motor/NucleoMpv.h"

#include <clocale>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace telvio {

namespace {

struct Encerramentos {
    std::mutex trava;
    std::condition_variable fim;
    int pendentes = 0;
};

Encerramentos& encerramentos()
{
    // Never destroyed: a thread still finishing at exit may touch it.
    static auto* e = new Encerramentos;
    return *e;
}

} // namespace

std::shared_ptr<NucleoMpv> NucleoMpv::criar()
{
    const FuncoesMpv* f = BibliotecaMpv::funcoes();
    if (!f)
        return nullptr;
    // libmpv refuses to start when numbers are not read the C way; the toolkit
    // sets the user's locale at start-up.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle* h = f->create();
    if (!h)
        return nullptr;
    return std::shared_ptr<NucleoMpv>(new NucleoMpv(h, f));
}

NucleoMpv::~NucleoMpv()
{
    mpv_handle* h = m_handle;
    auto destruir = m_f->terminate_destroy;
    Encerramentos& e = encerramentos();
    {
        std::lock_guard trava(e.trava);
        ++e.pendentes;
    }
    std::thread([h, destruir, &e] {
        destruir(h);
        std::lock_guard trava(e.trava);
        --e.pendentes;
        e.fim.notify_all();
    }).detach();
}

bool aguardarEncerramentosMpv(std::chrono::milliseconds limite)
{
    Encerramentos& e = encerramentos();
    std::unique_lock trava(e.trava);
    return e.fim.wait_for(trava, limite, [&] { return e.pendentes == 0; });
}

int encerramentosMpvPendentes()
{
    Encerramentos& e = encerramentos();
    std::lock_guard trava(e.trava);
    return e.pendentes;
}

} // namespace telvio
