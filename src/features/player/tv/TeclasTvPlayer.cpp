#include "features/player/tv/TeclasTvPlayer.h"

#include "features/player/tv/TvPlayerScreenState.h"

#include <QKeyEvent>
#include <QQuickWindow>

namespace telvio {

TeclasTvPlayer::TeclasTvPlayer(QQuickItem* parent) : QQuickItem(parent) {}

void TeclasTvPlayer::definirEstado(TvPlayerScreenState* estado)
{
    if (m_estado == estado)
        return;
    if (m_estado)
        disconnect(m_estado, nullptr, this, nullptr);
    m_estado = estado;
    if (m_estado)
        connect(m_estado, &TvPlayerScreenState::videoPedido, this, [this] { forceActiveFocus(Qt::OtherFocusReason); });
    emit estadoMudou();
}

bool TeclasTvPlayer::noVideo() const
{
    const QQuickWindow* janela = window();
    return janela && janela->activeFocusItem() == this;
}

void TeclasTvPlayer::keyPressEvent(QKeyEvent* evento)
{
    entregar(evento);
}

void TeclasTvPlayer::keyReleaseEvent(QKeyEvent* evento)
{
    entregar(evento);
}

void TeclasTvPlayer::entregar(QKeyEvent* evento)
{
    if (m_estado && m_estado->aoTecla(*evento, noVideo()))
        evento->accept();
    else
        evento->ignore();
}

} // namespace telvio
