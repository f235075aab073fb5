/*
 * Derives a poster card's texts, progress, picture and destination from one item and one client.
 * Nothing is cached: the getters compute from the two stored values, and the setters emit one
 * shared signal that makes the bindings read them again. An episode is mostly presented as its
 * series, while its picture and progress stay its own.
 */
#include "features/catalog/PosterCardState.h"

#include "app/navegacao/Navegacao.h"
#include "core/async/SemEsperar.h"
#include "features/catalog/DetailsScreen.h"

#include <cmath>

namespace telvio {

PosterCardState::PosterCardState(QObject* parent) : EstadoTela(parent) {}

void PosterCardState::definirClient(const QVariant& client)
{
    // A variant holding another type yields a null pointer, which enderecoImagem checks for.
    m_client = client.value<std::shared_ptr<JellyfinClient>>();
    emit mudou();
}

void PosterCardState::definirItem(const QVariant& item)
{
    m_item = item.value<JfItem>();
    emit mudou();
}

QString PosterCardState::titulo() const
{
    if (m_item.isEpisode() && m_item.seriesName)
        return *m_item.seriesName;
    return m_item.name;
}

QString PosterCardState::segundaLinha() const
{
    // Without a season number the episode counts as season 1, so episode 5 reads "T1E5"; without
    // an episode number the year is tried instead.
    if (m_item.isEpisode() && m_item.indexNumber)
        return QStringLiteral("T%1E%2").arg(m_item.parentIndexNumber.value_or(1)).arg(*m_item.indexNumber);
    if (m_item.productionYear)
        return QString::number(*m_item.productionYear);
    return {};
}

QString PosterCardState::idAlvo() const
{
    if (m_item.isEpisode() && m_item.seriesId)
        return *m_item.seriesId;
    return m_item.id;
}

double PosterCardState::progresso() const
{
    // A title marked as played shows no bar even if a percentage is still stored.
    if (m_item.played || !m_item.playedPercentage || *m_item.playedPercentage <= 0)
        return -1;
    return std::min(*m_item.playedPercentage, 100.0) / 100.0;
}

QString PosterCardState::enderecoImagem() const
{
    if (!m_client || m_item.id.isEmpty())
        return {};
    return m_client->imageUrl(m_item, alturaMaximaImagem, true);
}

void PosterCardState::abrirDetalhes()
{
    // The card's page opens it, as a screen of the page would.
    if (!navegacao()) {
        qWarning() << "a poster card outside a page cannot open the details";
        return;
    }
    // For an episode the id is that of the series, while the item passed along is still the
    // episode.
    DetailsScreen detalhes{m_client, idAlvo(), m_item, m_item.versions, false};
    semEsperar(detalhes.abrirEm(*navegacao()));
}

void PosterCardState::abrirMenu()
{
    emit menuPedido();
}

} // namespace telvio
