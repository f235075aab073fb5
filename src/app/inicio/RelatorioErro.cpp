#include "app/inicio/RelatorioErro.h"

#include "core/async/SemEsperar.h"

#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQmlError>
#include <exception>
#include <typeinfo>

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
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        enviarRelatorioErro(QString::fromUtf8(e.what()), QString::fromLatin1(typeid(e).name()));
    } catch (...) {
        enviarRelatorioErro(QStringLiteral("uncaught asynchronous error of unknown type"), {});
    }
}

} // namespace

void enviarRelatorioErro(const QString& erro, const QString& pilha)
{
    if (destino()) {
        destino()(erro, pilha);
        return;
    }
    // The backend's error report takes over here once it exists.
    qCWarning(lcRelatorio).noquote() << "error report:" << erro << pilha;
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
    definirGanchoErroAssincrono(&relatarExcecao);
}

} // namespace telvio
