#include "features/player/TvPlayerScreen.h"

#include "core/backend/Segredos.h"

namespace telvio {

void TvPlayerScreenState::ligarRecuperacao()
{
    connect(this, &TvPlayerScreenState::erroDoPlayer, this, [this](const QString& texto) {
        if (!mostrada())
            return;
        ficarPronto();
        m_erro = prefixoErro + texto;
        emit mudou();
    });
}

void TvPlayerScreenState::encerrarRecuperacao() {}

void TvPlayerScreenState::vigiarPrimeiroQuadro(int) {}

} // namespace telvio
