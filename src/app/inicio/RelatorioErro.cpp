#include "app/inicio/RelatorioErro.h"

#include "core/async/SemEsperar.h"
#include "core/backend/RelatorioErros.h"
#include "core/backend/TelvioApi.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQmlError>

namespace telvio {
namespace {

Q_LOGGING_CATEGORY(lcRelatorio, "telvio.relatorio")

DestinoRelatorio& destino()
{
    static DestinoRelatorio valor;
    return valor;
}

void relatarExcecao(std::exception_ptr erro)
{
    if (destino())
        destino()(textoDoErro(erro), {});
    else
        semEsperar(TelvioApi::reportarErro(erro));
}

} // namespace

void enviarRelatorioErro(const QString& erro, const QString& pilha)
{
    if (destino()) {
        destino()(erro, pilha);
        return;
    }
    qCWarning(lcRelatorio).noquote() << "error:" << erro;
    semEsperar(TelvioApi::reportarErro(erro, pilha));
}

void definirDestinoRelatorios(DestinoRelatorio novo)
{
    destino() = std::move(novo);
}

void instalarGanchosDeErro(QQmlEngine& engine)
{
    // The engine keeps printing its warnings to the console, as by default.
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError>& erros) {
        for (const QQmlError& e : erros) {
            const QString local = e.url().isValid()
                ? QStringLiteral("%1:%2:%3").arg(e.url().toString()).arg(e.line()).arg(e.column())
                : QString();
            enviarRelatorioErro(e.description(), local);
        }
    });
    // reportarErro swallows its own failures, so a report never brings a
    // second error back into this hook.
    definirGanchoErroAssincrono(&relatarExcecao);
}

} // namespace telvio
