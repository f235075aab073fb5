#include "features/player/TituloDoItem.h"

#include "core/net/Http.h"

namespace telvio {

QString tituloDoItem(const JfItem& item)
{
    if (item.isEpisode() && item.seriesName && !item.seriesName->isEmpty())
        return *item.seriesName;
    return item.name;
}

QString linhaDoEpisodio(const JfItem& item)
{
    const auto numero = [](const std::optional<int>& n) { return n ? QString::number(*n) : QStringLiteral("?"); };
    return QStringLiteral("T") + numero(item.parentIndexNumber) + QStringLiteral(":E") + numero(item.indexNumber)
           + QStringLiteral(" · ") + item.name;
}

QString enderecoLogoDoTitulo(const JfItem& item, const JellyfinClient& cliente, int larguraMaxima)
{
    const QString id = item.isEpisode() ? item.seriesId.value_or(QString()) : item.id;
    if (id.isEmpty())
        return {};
    return cliente.session().serverUrl + QStringLiteral("/Items/") + net::segmento(id)
           + QStringLiteral("/Images/Logo?maxWidth=%1&quality=90").arg(larguraMaxima);
}

} // namespace telvio
