/*
 * Builds a page, pushes it and suspends until it closes, turning an invalid QVariant into none.
 */
#include "app/navegacao/CamadaModal.h"

#include "app/navegacao/Navegador.h"

namespace telvio {

QCoro::Task<std::optional<QVariant>> mostrarModal(Navegador& navegador, const QVariant& fonte,
                                                  const QVariantMap& propriedades)
{
    QQuickItem* pagina = navegador.criar(fonte, propriedades);
    if (!pagina)
        co_return std::nullopt;
    // Nothing here touches the navigator after the wait.
    const QVariant valor = co_await navegador.empurrar(pagina);
    // A dialog closed with false still returns a value, since that variant is valid.
    if (!valor.isValid())
        co_return std::nullopt;
    co_return valor;
}

} // namespace telvio
