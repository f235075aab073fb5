/*
 * Passes the choices to a dialog as named properties, waits for it to close and checks the index
 * it returns.
 */
#include "features/tv/OpcoesTv.h"

#include "app/navegacao/Navegacao.h"

#include <QVariantMap>
#include <algorithm>

namespace telvio {

QCoro::Task<std::optional<int>> mostrarOpcoesTv(Navegacao& de, int selecionado, QStringList rotulos,
                                                QString titulo, int colunas, std::optional<QString> nota)
{
    const qsizetype quantos = rotulos.size();
    QVariantMap propriedades;
    propriedades.insert(QStringLiteral("selecionado"), selecionado);
    propriedades.insert(QStringLiteral("rotulos"), rotulos);
    propriedades.insert(QStringLiteral("titulo"), titulo);
    // Zero or negative column counts become 1.
    propriedades.insert(QStringLiteral("colunas"), std::max(1, colunas));
    propriedades.insert(QStringLiteral("nota"), nota.value_or(QString()));
    QCoro::Task<std::optional<QVariant>> aberto = de.abrirDialogo(QStringLiteral("dialogoOpcoesTv"), propriedades);
    const std::optional<QVariant> valor = co_await std::move(aberto);
    bool ok = false;
    // A dismissed dialog leaves ok false, as does an answer that is not a number. With three
    // labels only 0, 1 and 2 pass.
    const int indice = valor ? valor->toInt(&ok) : -1;
    if (!ok || indice < 0 || indice >= quantos)
        co_return std::nullopt;
    co_return indice;
}

} // namespace telvio
