#include "features/player/TvPlayerScreen.h"

#include "app/navegacao/Navegacao.h"

namespace telvio {

void TvPlayerScreenState::ligarSegmentos()
{
    connect(this, &TvPlayerScreenState::tratarFim, this, [this] {
        if (m_fimTratado || !mostrada())
            return;
        m_fimTratado = true;
        if (Navegacao* navegacao = this->navegacao())
            navegacao->fechar();
    });
}

void TvPlayerScreenState::encerrarSegmentos() {}

bool TvPlayerScreenState::segmentoPulavel() const { return false; }
bool TvPlayerScreenState::segmentoAtualEhAbertura() const { return false; }
bool TvPlayerScreenState::pulandoEhAbertura() const { return false; }
QString TvPlayerScreenState::linhaProximo() const { return {}; }
void TvPlayerScreenState::tocarProximo(bool) {}
void TvPlayerScreenState::cancelarContagem() {}
void TvPlayerScreenState::continuarAssistindo() {}
void TvPlayerScreenState::sairDoPlayer() {}

} // namespace telvio
