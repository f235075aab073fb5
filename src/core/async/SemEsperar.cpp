/*
 * Drives tasks that nobody awaits and sends what they throw to one process-wide hook, or to the
 * log when no hook is set.
 */
#include "core/async/SemEsperar.h"

#include "core/async/Guarda.h"

#include <QLoggingCategory>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcAsync, "telvio.async")

GanchoErroAssincrono& gancho()
{
    static GanchoErroAssincrono valor;
    return valor;
}

bool& relatando()
{
    static bool valor = false;
    return valor;
}

} // namespace

void definirGanchoErroAssincrono(GanchoErroAssincrono novo)
{
    // An empty function removes the hook and brings back the logging.
    gancho() = std::move(novo);
}

void relatarErroAssincrono(std::exception_ptr erro) noexcept
{
    // A failure inside the hook must not come back into it.
    if (relatando())
        return;
    relatando() = true;
    try {
        if (gancho()) {
            gancho()(erro);
        } else {
            // An exception_ptr cannot be read directly, so it is rethrown here to reach what().
            try {
                std::rethrow_exception(erro);
            } catch (const std::exception& e) {
                qCWarning(lcAsync) << "uncaught asynchronous error:" << e.what();
            } catch (...) {
                qCWarning(lcAsync) << "uncaught asynchronous error of unknown type";
            }
        }
    } catch (...) {
        qCWarning(lcAsync) << "the asynchronous error hook failed";
    }
    // Reached even when the hook throws, since that is caught above; left set, it would silence
    // every later error.
    relatando() = false;
}

namespace detail {

QCoro::Task<void> conduzir(QCoro::Task<void> tarefa)
{
    try {
        // Awaited inside the try, so a failure after a suspension is caught here too.
        co_await std::move(tarefa);
    } catch (const ObjetoEncerrado&) {
        // The owner went away while waiting; nothing to report.
    } catch (...) {
        relatarErroAssincrono(std::current_exception());
    }
}

} // namespace detail
} // namespace telvio
