#include "features/player/TvPlayerScreen.h"

#include "core/media/FormatoTempo.h"
#include "core/net/Http.h"

namespace telvio {

namespace {

QString numeroOuInterrogacao(const std::optional<int>& numero)
{
    return numero ? QString::number(*numero) : QStringLiteral("?");
}

} // namespace

QString TvPlayerScreenState::logoTitulo() const
{
    const JfItem& item = m_args.item;
    // An episode shows its series' logo: the episode has none of its own.
    const QString id = item.isEpisode() ? item.seriesId.value_or(QString()) : item.id;
    if (id.isEmpty() || !m_args.client)
        return {};
    const QString servidor = m_args.client->session().serverUrl;
    if (servidor.isEmpty())
        return {};
    return servidor + QStringLiteral("/Items/") + net::segmento(id)
           + QStringLiteral("/Images/Logo?maxWidth=500&quality=90");
}

QString TvPlayerScreenState::textoTitulo() const
{
    const JfItem& item = m_args.item;
    if (item.isEpisode() && item.seriesName && !item.seriesName->isEmpty())
        return *item.seriesName;
    return item.name;
}

QString TvPlayerScreenState::linhaTopo() const
{
    const JfItem& item = m_args.item;
    if (!item.isEpisode())
        return {};
    return QStringLiteral("T") + numeroOuInterrogacao(item.parentIndexNumber) + QStringLiteral(":E")
           + numeroOuInterrogacao(item.indexNumber) + QStringLiteral(" · ") + item.name;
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
