/*
 * Opens side panels through Navegacao: one around a view the caller names, the other a ready-made
 * option list whose answer is reduced to the chosen key.
 */
#include "app/dialogos/PainelTv.h"

#include "app/navegacao/Navegacao.h"

namespace telvio {

QCoro::Task<std::optional<QVariant>> abrirPainelTv(Navegacao& de, const QString& titulo, const QString& conteudo,
                                                   const QVariantMap& propriedades)
{
    QVariantMap p;
    p.insert(QStringLiteral("titulo"), titulo);
    p.insert(QStringLiteral("nomeConteudo"), conteudo);
    p.insert(QStringLiteral("propriedadesConteudo"), propriedades);
    return de.abrirDialogo(QStringLiteral("painelLateralTv"), std::move(p));
}

QCoro::Task<std::optional<QString>> escolherOpcao(Navegacao& de, const QString& titulo, const QList<Opcao>& opcoes,
                                                  const std::optional<QString>& foco)
{
    QVariantMap p;
    p.insert(QStringLiteral("titulo"), titulo);
    p.insert(QStringLiteral("linhas"), linhasDoPainel(opcoes));
    p.insert(QStringLiteral("linhaInicial"), linhaComFoco(opcoes, foco));
    // The arguments are references that may be gone once this coroutine suspends, so all are read
    // before the co_await and none after it.
    QCoro::Task<std::optional<QVariant>> aberto = de.abrirDialogo(QStringLiteral("painelOpcoes"), std::move(p));
    const std::optional<QVariant> escolha = co_await std::move(aberto);
    // None means dismissed, which stays distinct from choosing an option whose key is empty.
    if (!escolha)
        co_return std::nullopt;
    co_return escolha->toString();
}

} // namespace telvio
