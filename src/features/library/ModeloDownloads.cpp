/*
 * Gives QML the rows of the downloads list, with roleNames() naming the roles and dado() reading
 * the matching field of a row. A role added to the enum needs an entry in both.
 */
#include "features/library/ModeloDownloads.h"

namespace telvio {

ModeloDownloads::ModeloDownloads(QObject* parent) : ModeloChaveado(parent) {}

QHash<int, QByteArray> ModeloDownloads::roleNames() const
{
    return {{ItemIdRole, "itemId"},       {TituloRole, "titulo"}, {SubtituloDesktopRole, "subtituloDesktop"},
            {SubtituloTvRole, "subtituloTv"}, {PosterRole, "poster"}, {ProgressoRole, "progresso"},
            {BaixandoRole, "baixando"}};
}

QVariant ModeloDownloads::dado(const LinhaDownload& linha, int papel) const
{
    switch (papel) {
    case ItemIdRole:
        return linha.itemId;
    case Qt::DisplayRole:
    case TituloRole:
        return linha.titulo;
    case SubtituloDesktopRole:
        return linha.subtituloDesktop;
    case SubtituloTvRole:
        return linha.subtituloTv;
    case PosterRole:
        return linha.poster;
    case ProgressoRole:
        // A finished download also gives 0.0 here, so a view needs BaixandoRole to tell it from
        // one that has just started.
        return linha.progresso.value_or(0.0);
    case BaixandoRole:
        return linha.progresso.has_value();
    default:
        return {};
    }
}

} // namespace telvio
