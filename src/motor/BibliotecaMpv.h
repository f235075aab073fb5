#pragma once

#include <QString>
#include <QStringList>
#include <memory>

#include <mpv/client.h>
#include <mpv/render.h>

class QLibrary;

namespace telvio {

// The libmpv entry points we call. The program does not link against libmpv:
// the library is found at run time, so a machine without it still starts and
// says clearly what is missing.
struct FuncoesMpv {
    decltype(&::mpv_client_api_version) client_api_version = nullptr;
    decltype(&::mpv_error_string) error_string = nullptr;
    decltype(&::mpv_free) free = nullptr;
    decltype(&::mpv_free_node_contents) free_node_contents = nullptr;
    decltype(&::mpv_create) create = nullptr;
    decltype(&::mpv_initialize) initialize = nullptr;
    decltype(&::mpv_terminate_destroy) terminate_destroy = nullptr;
    decltype(&::mpv_set_option_string) set_option_string = nullptr;
    decltype(&::mpv_set_property) set_property = nullptr;
    decltype(&::mpv_set_property_string) set_property_string = nullptr;
    decltype(&::mpv_get_property) get_property = nullptr;
    decltype(&::mpv_get_property_string) get_property_string = nullptr;
    decltype(&::mpv_get_property_async) get_property_async = nullptr;
    decltype(&::mpv_command) command = nullptr;
    decltype(&::mpv_command_async) command_async = nullptr;
    decltype(&::mpv_observe_property) observe_property = nullptr;
    decltype(&::mpv_request_log_messages) request_log_messages = nullptr;
    decltype(&::mpv_wait_event) wait_event = nullptr;
    decltype(&::mpv_set_wakeup_callback) set_wakeup_callback = nullptr;
    decltype(&::mpv_hook_add) hook_add = nullptr;
    decltype(&::mpv_hook_continue) hook_continue = nullptr;
    decltype(&::mpv_render_context_create) render_context_create = nullptr;
    decltype(&::mpv_render_context_set_update_callback) render_context_set_update_callback = nullptr;
    decltype(&::mpv_render_context_update) render_context_update = nullptr;
    decltype(&::mpv_render_context_render) render_context_render = nullptr;
    decltype(&::mpv_render_context_free) render_context_free = nullptr;
};

// Where libmpv came from, or why it could not be had.
struct BuscaMpv {
    std::shared_ptr<QLibrary> biblioteca;   // null when nothing loaded
    FuncoesMpv funcoes;
    QString caminho;                        // the file that loaded
    QString erro;                           // empty on success
    bool carregada() const { return biblioteca != nullptr; }
};

class BibliotecaMpv {
public:
    enum class Estado { NaoProcurada, Carregada, Ausente };

    // Looks for libmpv once; later calls answer the first result. The TV's
    // start-up calls it before its host plays; the desktop's on a thread
    // of its own once the first frame is drawn; a second caller meanwhile
    // waits for the first's answer.
    static bool carregar();
    // The program will want libmpv: from now on the first call of `funcoes`
    // loads it if nothing has yet.
    static void pedir();
    static Estado estado();
    // The entry points, or null while the library is not loaded (once asked
    // for, it is loaded first).
    static const FuncoesMpv* funcoes();
    static QString caminho();
    // Why the library could not be loaded; empty otherwise.
    static QString erro();

    // The names tried through the system's library search on this host.
    static QStringList nomesDoSistema();
    // One search: the path in `variavel` first (when not empty), then `nomes` in
    // order. A file that loads but lacks an entry point counts as not loading.
    static BuscaMpv procurar(const QString& variavel, const QStringList& nomes);
};

} // namespace telvio
