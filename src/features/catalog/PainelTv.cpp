/*
 * Opens the two kinds of side panel as registered pages: one hosting a component of the caller's,
 * the other listing options to choose from. Both pack their arguments into a property map and
 * leave the opening and waiting to abrirModalRegistrado.
 */
#include "features/catalog/PainelTv.h"

#include "features/catalog/ModalRegistrado.h"

namespace telvio {

QCoro::Task<std::optional<QVariant>> abrirPainelTv(Navegacao& de, const QString& titulo, QQmlComponent* conteudo,
                                                   const QVariantMap& propriedades)
{
    QVariantMap p;
    p.insert(QStringLiteral("titulo"), titulo);
    p.insert(QStringLiteral("componenteConteudo"), QVariant::fromValue<QObject*>(conteudo));
    p.insert(QStringLiteral("propriedadesConteudo"), propriedades);
    return abrirModalRegistrado(de, QStringLiteral("painelLateralTv"), std::move(p));
}

QCoro::Task<std::optional<QString>> escolherOpcao(Navegacao& de, const QString& titulo, const QList<Opcao>& opcoes,
                                                  const std::optional<QString>& foco)
{
    QVariantMap p;
    p.insert(QStringLiteral("titulo"), titulo);
    p.insert(QStringLiteral("linhas"), linhasDoPainel(opcoes));
    p.insert(QStringLiteral("linhaInicial"), linhaComFoco(opcoes, foco));
    // The reference parameters are all read into the map before this wait, so nothing after it
    // depends on the caller's objects.
    const std::optional<QVariant> escolha = co_await abrirModalRegistrado(de, QStringLiteral("painelOpcoes"), std::move(p));
    // A dismissed panel and one that could not be opened look the same to the caller: no choice.
    if (!escolha)
        co_return std::nullopt;
    co_return escolha->toString();
}

} // namespace telvio
