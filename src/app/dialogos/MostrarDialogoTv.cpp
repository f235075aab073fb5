/*
 * Packs the content view's name and properties into one map and opens "dialogoTv" with it through
 * Navegacao, whose task goes back to the caller unchanged.
 */
#include "app/dialogos/MostrarDialogoTv.h"

#include "app/navegacao/Navegacao.h"

namespace telvio {

QCoro::Task<std::optional<QVariant>> mostrarDialogoTv(Navegacao& de, const QString& conteudo,
                                                      const QVariantMap& propriedades)
{
    QVariantMap p;
    p.insert(QStringLiteral("nomeConteudo"), conteudo);
    p.insert(QStringLiteral("propriedadesConteudo"), propriedades);
    return de.abrirDialogo(QStringLiteral("dialogoTv"), std::move(p));
}

} // namespace telvio
