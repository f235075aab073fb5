/*
 * Wraps a component and its properties as the content of the registered "dialogoTv" page and
 * passes back that page's task, with no coroutine of its own here.
 */
#include "features/catalog/MostrarDialogoTv.h"

#include "features/catalog/ModalRegistrado.h"

namespace telvio {

QCoro::Task<std::optional<QVariant>> mostrarDialogoTv(Navegacao& de, QQmlComponent* dialogo,
                                                      const QVariantMap& propriedades)
{
    QVariantMap p;
    p.insert(QStringLiteral("componenteConteudo"), QVariant::fromValue<QObject*>(dialogo));
    p.insert(QStringLiteral("propriedadesConteudo"), propriedades);
    return abrirModalRegistrado(de, QStringLiteral("dialogoTv"), std::move(p));
}

} // namespace telvio
