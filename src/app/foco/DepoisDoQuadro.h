#pragma once

#include <QQuickItem>
#include <QQuickWindow>
#include <utility>

namespace telvio::foco {

// Runs `acao` once the window has drawn its next frame, so lists have laid
// out what the last change asked for. Nothing runs when `item` is gone by
// then or is in no window now.
template <typename Acao>
void depoisDoProximoQuadro(QQuickItem* item, Acao&& acao)
{
    QQuickWindow* janela = item ? item->window() : nullptr;
    if (!janela)
        return;
    // Queued from the render thread when there is one; `item` as the context
    // drops the call if it is destroyed first.
    QObject::connect(janela, &QQuickWindow::frameSwapped, item, std::forward<Acao>(acao), Qt::SingleShotConnection);
    janela->update();
}

} // namespace telvio::foco
