#include "features/catalog/DetailsScreen.h"

namespace telvio {

QQuickItem* DetailsScreen::criar(const Navegacao& de) const
{
    return criarTelaCom<DetailsScreenState>(de, nomeTela, *this);
}

QCoro::Task<QVariant> DetailsScreen::abrirEm(Navegacao& de) const
{
    return de.abrir(criar(de));
}

void DetailsScreenState::iniciar(DetailsScreen argumentos)
{
    m_args = std::move(argumentos);
    emit mudou();
}

QString DetailsScreenState::titulo() const
{
    if (!m_args.item)
        return m_args.itemId;
    // An episode's card opens its series.
    if (m_args.item->isEpisode() && m_args.item->seriesName && m_args.item->seriesId == m_args.itemId)
        return *m_args.item->seriesName;
    return m_args.item->name;
}

} // namespace telvio
