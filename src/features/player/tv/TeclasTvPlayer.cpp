#include "features/player/tv/TeclasTvPlayer.h"

#include "features/player/tv/TvPlayerScreenState.h"

#include <QKeyEvent>

namespace telvio {

TeclasTvPlayer::TeclasTvPlayer(QQuickItem* parent) : QQuickItem(parent) {}

void TeclasTvPlayer::definirEstado(TvPlayerScreenState* estado)
{
    if (m_estado == estado)
        return;
    if (m_estado && m_estado->focoTela() == this)
        m_estado->definirFocoTela(nullptr);
    m_estado = estado;
    if (m_estado)
        m_estado->definirFocoTela(this);
    emit estadoMudou();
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
    if (m_estado && m_estado->aoTecla(*evento))
        evento->accept();
    else
        evento->ignore();
}

} // namespace telvio
