#pragma once

#include "features/player/PlayerScreen.h"
#include "support/ItemPorNome.h"

#include <QQuickItem>

namespace telvio::testes {

// The player page's error state as a user sees it: `mensagem` shown with a
// visible "Voltar". The button, or null when the page does not show exactly that.
inline QQuickItem* voltarDoErro(const PlayerScreenState* estado, const QString& mensagem)
{
    auto* pagina = estado ? qobject_cast<QQuickItem*>(estado->parent()) : nullptr;
    QQuickItem* texto = itemPorNome(pagina, QStringLiteral("mensagemErro"));
    QQuickItem* voltar = itemPorNome(pagina, QStringLiteral("botaoVoltar"));
    if (!texto || !texto->isVisible() || texto->property("text").toString() != mensagem)
        return nullptr;
    if (!voltar || !voltar->isVisible() || voltar->property("text").toString() != QStringLiteral("Voltar"))
        return nullptr;
    return voltar;
}

} // namespace telvio::testes
