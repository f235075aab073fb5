/*
 * Finds libmpv at run time and hands out its entry points through one shared, mutex-guarded
 * record. A search tries candidates in order, and one is accepted only when every symbol resolves
 * and the API's major version fits. The outcome, good or bad, is stored once and never searched
 * again. `carregar` forces that search, while `pedir` only raises a flag that lets the next
 * `funcoes` do it.
 */
#include "motor/BibliotecaMpv.h"

#include <QLibrary>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>

namespace telvio {

Q_LOGGING_CATEGORY(logBiblioteca, "telvio.mpv.biblioteca")

namespace {

// `trava` guards every other field. `busca` is written once, in the step that moves `estado` away
// from `NaoProcurada`.
struct Global {
    QMutex trava;
    BibliotecaMpv::Estado estado = BibliotecaMpv::Estado::NaoProcurada;
    bool pedida = false;
    BuscaMpv busca;
};

Global& global()
{
    // Never destroyed: a load running on its own thread may still hold it at exit.
    static auto* g = new Global;
    return *g;
}

// A missing symbol leaves `destino` null and adds its name to `faltando`.
template <typename F>
bool resolver(QLibrary& lib, F& destino, const char* nome, QStringList& faltando)
{
    destino = reinterpret_cast<F>(lib.resolve(nome));
    if (!destino)
        faltando << QString::fromLatin1(nome);
    return destino != nullptr;
}

// Goes on after a missing symbol, so that the log can name all of them at once. `faltando` has to
// come in empty, as its emptiness is the result.
bool resolverTodas(QLibrary& lib, FuncoesMpv& f, QStringList& faltando)
{
    resolver(lib, f.client_api_version, "mpv_client_api_version", faltando);
    resolver(lib, f.error_string, "mpv_error_string", faltando);
    resolver(lib, f.free, "mpv_free", faltando);
    resolver(lib, f.free_node_contents, "mpv_free_node_contents", faltando);
    resolver(lib, f.create, "mpv_create", faltando);
    resolver(lib, f.initialize, "mpv_initialize", faltando);
    resolver(lib, f.terminate_destroy, "mpv_terminate_destroy", faltando);
    resolver(lib, f.set_option_string, "mpv_set_option_string", faltando);
    resolver(lib, f.set_property, "mpv_set_property", faltando);
    resolver(lib, f.set_property_string, "mpv_set_property_string", faltando);
    resolver(lib, f.get_property, "mpv_get_property", faltando);
    resolver(lib, f.get_property_string, "mpv_get_property_string", faltando);
    resolver(lib, f.get_property_async, "mpv_get_property_async", faltando);
    resolver(lib, f.command, "mpv_command", faltando);
    resolver(lib, f.command_async, "mpv_command_async", faltando);
    resolver(lib, f.observe_property, "mpv_observe_property", faltando);
    resolver(lib, f.request_log_messages, "mpv_request_log_messages", faltando);
    resolver(lib, f.wait_event, "mpv_wait_event", faltando);
    resolver(lib, f.set_wakeup_callback, "mpv_set_wakeup_callback", faltando);
    resolver(lib, f.hook_add, "mpv_hook_add", faltando);
    resolver(lib, f.hook_continue, "mpv_hook_continue", faltando);
    resolver(lib, f.render_context_create, "mpv_render_context_create", faltando);
    resolver(lib, f.render_context_set_update_callback, "mpv_render_context_set_update_callback", faltando);
    resolver(lib, f.render_context_update, "mpv_render_context_update", faltando);
    resolver(lib, f.render_context_render, "mpv_render_context_render", faltando);
    resolver(lib, f.render_context_free, "mpv_render_context_free", faltando);
    return faltando.isEmpty();
}

// Loads one candidate; on any failure the library is let go and the reason logged.
bool tentar(const QString& nome, BuscaMpv& busca)
{
    // `nome` may be a full path or a bare name left to the system's search. `busca` is written
    // only on success, so a failed candidate leaves nothing behind for the next one.
    auto lib = std::make_shared<QLibrary>(nome);
    if (!lib->load()) {
        qCDebug(logBiblioteca) << "libmpv not loaded from" << nome << ":" << lib->errorString();
        return false;
    }
    FuncoesMpv f;
    QStringList faltando;
    if (!resolverTodas(*lib, f, faltando)) {
        qCWarning(logBiblioteca) << nome << "is not a usable libmpv; missing" << faltando.join(QLatin1Char(','));
        // Destroying a QLibrary does not unload its file, so a rejected candidate is unloaded
        // explicitly.
        lib->unload();
        return false;
    }
    // The client API's major version must match the headers we were built with.
    if ((f.client_api_version() >> 16) != (MPV_CLIENT_API_VERSION >> 16)) {
        // The major number sits above the low 16 bits: 0x00020003 shifted by 16 gives 2, so a
        // different minor number passes.
        qCWarning(logBiblioteca) << nome << "has client API" << (f.client_api_version() >> 16)
                                 << "; this build needs" << (MPV_CLIENT_API_VERSION >> 16);
        lib->unload();
        return false;
    }
    busca.biblioteca = std::move(lib);
    busca.funcoes = f;
    // Read through `busca`, as `lib` is empty after the move.
    busca.caminho = busca.biblioteca->fileName();
    return true;
}

} // namespace

// Tried in this order, the higher-numbered names first; the first one also appears in the error
// message.
QStringList BibliotecaMpv::nomesDoSistema()
{
#if defined(Q_OS_WIN)
    return {QStringLiteral("libmpv-2.dll"), QStringLiteral("mpv-2.dll"), QStringLiteral("mpv-1.dll")};
#else
    return {QStringLiteral("libmpv.so.2"), QStringLiteral("libmpv.so.1")};
#endif
}

BuscaMpv BibliotecaMpv::procurar(const QString& variavel, const QStringList& nomes)
{
    BuscaMpv busca;
    // A path that fails to load does not end the search: the names are still tried.
    if (!variavel.isEmpty() && tentar(variavel, busca))
        return busca;
    for (const QString& nome : nomes) {
        if (tentar(nome, busca))
            return busca;
    }
    // Names the first of `nomes` whatever was tried, or "libmpv" when the list is empty.
    // `biblioteca` stays null, which is how callers see the failure.
    busca.erro = QStringLiteral("Não foi possível carregar a biblioteca de vídeo %1.")
                     .arg(nomes.value(0, QStringLiteral("libmpv")));
    return busca;
}

namespace {

// With the lock held.
void procurarUmaVez(Global& g)
{
    // `Ausente` is final too: a library installed later is not seen until the program restarts.
    // The lock stays held through the whole load, which makes other callers wait and not load
    // twice.
    if (g.estado == BibliotecaMpv::Estado::NaoProcurada) {
        g.busca = BibliotecaMpv::procurar(qEnvironmentVariable("LIBMPV_LIBRARY_PATH"), BibliotecaMpv::nomesDoSistema());
        g.estado = g.busca.carregada() ? BibliotecaMpv::Estado::Carregada : BibliotecaMpv::Estado::Ausente;
        if (g.estado == BibliotecaMpv::Estado::Carregada)
            qCInfo(logBiblioteca) << "libmpv loaded from" << g.busca.caminho;
        else
            qCWarning(logBiblioteca).noquote() << g.busca.erro;
    }
}

} // namespace

bool BibliotecaMpv::carregar()
{
    Global& g = global();
    QMutexLocker trava(&g.trava);
    procurarUmaVez(g);
    return g.estado == Estado::Carregada;
}

void BibliotecaMpv::pedir()
{
    // Loads nothing itself, so it costs no disk access where it is called.
    QMutexLocker trava(&global().trava);
    global().pedida = true;
}

BibliotecaMpv::Estado BibliotecaMpv::estado()
{
    // Starts no search, but waits if another thread is loading at that moment.
    QMutexLocker trava(&global().trava);
    return global().estado;
}

const FuncoesMpv* BibliotecaMpv::funcoes()
{
    Global& g = global();
    QMutexLocker trava(&g.trava);
    // Asked for but not yet reached by its own thread: loaded here instead.
    if (g.pedida)
        procurarUmaVez(g);
    // The pointer may be used after the lock is released: the record is never destroyed and the
    // table does not change once `Carregada` is set.
    return g.estado == Estado::Carregada ? &g.busca.funcoes : nullptr;
}

QString BibliotecaMpv::caminho()
{
    QMutexLocker trava(&global().trava);
    return global().busca.caminho;
}

QString BibliotecaMpv::erro()
{
    // Also empty before any search, so an empty text alone does not mean the library is loaded.
    QMutexLocker trava(&global().trava);
    return global().busca.erro;
}

} // namespace telvio
