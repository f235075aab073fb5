#include "features/player/tv/SegmentosTvPlayer.h"

#include "features/player/TituloDoItem.h"

namespace telvio {

SegmentosTvPlayer::SegmentosTvPlayer(QObject* parent) : QObject(parent)
{
    connect(&m_regras, &RegrasSegmentos::mudou, this, &SegmentosTvPlayer::mudou);
}

void SegmentosTvPlayer::definirLista(QList<JfSegment> lista)
{
    m_lista = std::move(lista);
    m_regras.definirSegmentos(m_lista);
}

void SegmentosTvPlayer::definirProximo(std::optional<JfItem> proximo)
{
    m_proximo = std::move(proximo);
    // The rules say so when whether one is known changes (the skip offer
    // depends on it); another episode in its place changes only the card's line.
    if (m_regras.proximoConhecido() == m_proximo.has_value())
        emit mudou();
    else
        m_regras.definirProximoConhecido(m_proximo.has_value());
}

bool SegmentosTvPlayer::atualEhAbertura() const
{
    return m_regras.segmentoAtual() && m_regras.segmentoAtual()->isIntro();
}

bool SegmentosTvPlayer::pulandoEhAbertura() const
{
    return m_regras.pulando() && m_regras.pulando()->isIntro();
}

QString SegmentosTvPlayer::linhaProximo() const
{
    return m_proximo ? linhaDoEpisodio(*m_proximo) : QString();
}

} // namespace telvio
