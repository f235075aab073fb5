/*
 * Resolves a page name to its registered component through the QML engine behind the caller's
 * navigator, then shows it as a modal there and waits for the result.
 */
#include "features/catalog/ModalRegistrado.h"

#include "app/navegacao/CamadaModal.h"
#include "app/navegacao/Navegacao.h"
#include "app/navegacao/Navegador.h"
#include "app/navegacao/RegistroTelas.h"

#include <QQmlEngine>

namespace telvio {

// `nome` and `propriedades` come by value so the coroutine frame keeps them alive.
QCoro::Task<std::optional<QVariant>> abrirModalRegistrado(Navegacao& de, QString nome, QVariantMap propriedades)
{
    Navegador* pilha = de.navegador();
    QQmlEngine* engine = pilha ? qmlEngine(pilha) : nullptr;
    QQmlComponent* componente = engine ? RegistroTelas::de(*engine).componente(nome) : nullptr;
    if (!componente)
        co_return std::nullopt;
    co_return co_await mostrarModal(*pilha, QVariant::fromValue<QObject*>(componente), propriedades);
}

} // namespace telvio
