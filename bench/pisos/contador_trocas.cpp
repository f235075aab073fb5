// Preloaded into mpv's own player (LD_PRELOAD) to count the frames its
// window presents: every buffer swap, through EGL or GLX, adds one, and the
// count so far is written over the start of the file TELVIO_TROCAS names.
// The benchmark reads that file at both ends of its window. mpv's own
// statistics count frames decoded and dropped, not presented.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<long> g_trocas{0};

void contar()
{
    static const int arquivo = [] {
        const char* nome = std::getenv("TELVIO_TROCAS");
        return nome ? ::open(nome, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
    }();
    const long n = ++g_trocas;
    if (arquivo < 0)
        return;
    char texto[32];
    const int tamanho = std::snprintf(texto, sizeof texto, "%ld\n", n);
    if (tamanho > 0 && ::pwrite(arquivo, texto, size_t(tamanho), 0) < 0)
        return;
}

template <typename F>
F original(const char* nome)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) unsigned int eglSwapBuffers(void* tela, void* superficie)
{
    using Troca = unsigned int (*)(void*, void*);
    static const Troca troca = original<Troca>("eglSwapBuffers");
    const unsigned int r = troca ? troca(tela, superficie) : 0;
    contar();
    return r;
}

__attribute__((visibility("default"))) void glXSwapBuffers(void* tela, unsigned long janela)
{
    using Troca = void (*)(void*, unsigned long);
    static const Troca troca = original<Troca>("glXSwapBuffers");
    if (troca)
        troca(tela, janela);
    contar();
}

}
