#include "features/player/tv/TvPlayerScreenState.h"

#include "core/media/FormatoTempo.h"
#include "features/player/TituloDoItem.h"

namespace telvio {

QString TvPlayerScreenState::logoTitulo() const
{
    if (!m_args.client || m_args.client->session().serverUrl.isEmpty())
        return {};
    return enderecoLogoDoTitulo(m_args.item, *m_args.client, 500);
}

QString TvPlayerScreenState::textoTitulo() const
{
    return tituloDoItem(m_args.item);
}

QString TvPlayerScreenState::linhaTopo() const
{
    return m_args.item.isEpisode() ? linhaDoEpisodio(m_args.item) : QString();
}

QString TvPlayerScreenState::cabecalhoEpisodios() const
{
    const std::optional<int>& temporada = m_args.item.parentIndexNumber;
    return temporada ? QStringLiteral("TEMPORADA %1").arg(*temporada) : QStringLiteral("TEMPORADA");
}

QString TvPlayerScreenState::tituloAinda() const
{
    const std::optional<QString>& serie = m_args.item.seriesName;
    if (serie && !serie->isEmpty())
        return QStringLiteral("Ainda está assistindo ") + *serie + QStringLiteral("?");
    return QStringLiteral("Ainda está assistindo?");
}

QString TvPlayerScreenState::imagemEpisodio(const QVariant& episodio) const
{
    if (!m_args.client || !episodio.canConvert<JfItem>())
        return {};
    return m_args.client->imageUrl(episodio.value<JfItem>(), 180);
}

QString TvPlayerScreenState::tempo(qint64 ms) const
{
    return formatTempo(std::chrono::milliseconds(ms));
}

} // namespace telvio
