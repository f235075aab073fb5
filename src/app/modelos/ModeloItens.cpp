/*
 * Maps each JfItem to the roles a QML delegate reads: roleNames gives the names and dado the
 * values, both keyed by the Papel enum. The inherited data() checks the index before it calls
 * dado, so dado always gets an existing row. A new role needs an entry in the enum and in both
 * methods; without a case in dado it reads as undefined.
 */
#include "app/modelos/ModeloItens.h"

namespace telvio {

namespace {

template <typename V>
QVariant opcional(const std::optional<V>& valor)
{
    // An invalid QVariant keeps an absent value apart from a real zero: a stored 0 still arrives
    // as 0.
    return valor ? QVariant::fromValue(*valor) : QVariant();
}

} // namespace

ModeloItens::ModeloItens(QObject* parent) : ModeloChaveadoItens(parent) {}

QHash<int, QByteArray> ModeloItens::roleNames() const
{
    // "id" would clash with the id attribute of a QML delegate.
    return {
        {ItemIdRole, "itemId"},
        {NameRole, "name"},
        {TypeRole, "type"},
        {ProductionYearRole, "productionYear"},
        {PrimaryTagRole, "primaryTag"},
        {BackdropTagRole, "backdropTag"},
        {LogoTagRole, "logoTag"},
        {SeriesNameRole, "seriesName"},
        {SeriesIdRole, "seriesId"},
        {SeriesPrimaryImageTagRole, "seriesPrimaryImageTag"},
        {IndexNumberRole, "indexNumber"},
        {ParentIndexNumberRole, "parentIndexNumber"},
        {PlayedRole, "played"},
        {IsFavoriteRole, "isFavorite"},
        {PlayedPercentageRole, "playedPercentage"},
        {ItemRole, "item"},
    };
}

QVariant ModeloItens::dado(const JfItem& item, int papel) const
{
    switch (papel) {
    case ItemIdRole:
        return item.id;
    // roleNames leaves this role out, so it serves callers that ask for Qt's default role by
    // number.
    case Qt::DisplayRole:
    case NameRole:
        return item.name;
    case TypeRole:
        return item.type;
    case ProductionYearRole:
        return opcional(item.productionYear);
    case PrimaryTagRole:
        return opcional(item.primaryTag);
    case BackdropTagRole:
        return opcional(item.backdropTag);
    case LogoTagRole:
        return opcional(item.logoTag);
    case SeriesNameRole:
        return opcional(item.seriesName);
    case SeriesIdRole:
        return opcional(item.seriesId);
    case SeriesPrimaryImageTagRole:
        return opcional(item.seriesPrimaryImageTag);
    case IndexNumberRole:
        return opcional(item.indexNumber);
    case ParentIndexNumberRole:
        return opcional(item.parentIndexNumber);
    case PlayedRole:
        return item.played;
    case IsFavoriteRole:
        return item.isFavorite;
    case PlayedPercentageRole:
        return opcional(item.playedPercentage);
    case ItemRole:
        // The variant holds its own copy of the row, so a later reload does not change it.
        return QVariant::fromValue(item);
    default:
        return {};
    }
}

} // namespace telvio
