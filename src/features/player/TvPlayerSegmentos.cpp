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

void TvPlayerScreenState::iniciarPulo(const JfSegment&, int) {}
void TvPlayerScreenState::cancelarPulo() {}
void TvPlayerScreenState::pularSegmento(const JfSegment&, bool) {}
void TvPlayerScreenState::iniciarContagem() {}
void TvPlayerScreenState::trocarPara(const JfItem&, int) {}
QCoro::Task<void> TvPlayerScreenState::carregarEpisodios() { co_return; }
void TvPlayerScreenState::aplicarEpisodios(const QList<JfItem>&) {}

} // namespace telvio
