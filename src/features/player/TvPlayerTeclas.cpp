#include "features/player/TvPlayerScreen.h"

#include <QQuickItem>

namespace telvio {

void TvPlayerScreenState::encerrarTeclas() {}

bool TvPlayerScreenState::aoTecla(QKeyEvent&) { return false; }
void TvPlayerScreenState::aoVoltarRecusado() {}
qint64 TvPlayerScreenState::alvoSeekMs() const { return 0; }
QString TvPlayerScreenState::rotuloDelta() const { return {}; }
bool TvPlayerScreenState::temEpisodios() const { return false; }
bool TvPlayerScreenState::podeVoltar() const { return true; }
void TvPlayerScreenState::mostrarOverlay(bool) {}
void TvPlayerScreenState::alternarPlay() {}
void TvPlayerScreenState::seekRelativoSegundos(int) {}

#define TELVIO_FOCO(Nome, membro)                                                                              \
    void TvPlayerScreenState::definir##Nome(QQuickItem* no)                                                    \
    {                                                                                                          \
        if (membro == no)                                                                                      \
            return;                                                                                            \
        membro = no;                                                                                           \
        emit focosMudaram();                                                                                   \
    }
TELVIO_FOCO(FocoTela, m_focoTela)
TELVIO_FOCO(FocoVoltar, m_focoVoltar)
TELVIO_FOCO(FocoPlay, m_focoPlay)
TELVIO_FOCO(FocoAvancar, m_focoAvancar)
TELVIO_FOCO(FocoEpisodios, m_focoEpisodios)
TELVIO_FOCO(FocoAudio, m_focoAudio)
TELVIO_FOCO(FocoLegendas, m_focoLegendas)
TELVIO_FOCO(FocoProximo, m_focoProximo)
TELVIO_FOCO(FocoMais, m_focoMais)
TELVIO_FOCO(FocoAinda, m_focoAinda)
TELVIO_FOCO(FocoContagem, m_focoContagem)
#undef TELVIO_FOCO

void TvPlayerScreenState::seekRelativo(std::chrono::microseconds) {}
void TvPlayerScreenState::okNoVideo() {}
void TvPlayerScreenState::confirmarSeek() {}
void TvPlayerScreenState::cancelarSeek() {}
void TvPlayerScreenState::retomarFoco() {}
void TvPlayerScreenState::focarDepois(QQuickItem*) {}

} // namespace telvio
