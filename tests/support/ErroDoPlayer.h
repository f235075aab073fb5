#pragma once

#include "features/player/PlayerScreen.h"

#include <QQuickItem>

namespace telvio::testes {

// The player page's error state as a user sees it: `mensagem` shown with a
// visible "Voltar". The button, or null when the page does not show exactly that.
inline QQuickItem* voltarDoErro(const PlayerScreenState* estado, const QString& mensagem)
{
    auto* pagina = estado ? qobject_cast<QQuickItem*>(estado->parent()) : nullptr;
    auto* texto = pagina ? pagina->findChild<QQuickItem*>(QStringLiteral("mensagemErro")) : nullptr;
    auto* voltar = pagina ? pagina->findChild<QQuickItem*>(QStringLiteral("botaoVoltar")) : nullptr;
    if (!texto || !texto->isVisible() || texto->property("text").toString() != mensagem)
        return nullptr;
    if (!voltar || !voltar->isVisible() || voltar->property("text").toString() != QStringLiteral("Voltar"))
        return nullptr;
    return voltar;
}

} // namespace telvio::testes
