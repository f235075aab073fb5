#pragma once

#include "app/modelos/ModeloChaveado.h"
#include "core/media/JfItem.h"

#include <QHash>
#include <QVariant>
#include <qqmlregistration.h>

namespace telvio {

using ModeloChaveadoItens = ModeloChaveado<JfItem, &JfItem::id>;

// Catalogue items by id, with the roles a poster card shows. Absent values
// are undefined in QML. Image addresses need the media session, so the rows
// carry the tags and the screen builds the address; `item` hands the whole
// entry back to C++ (opened, played, marked).
class ModeloItens : public TELVIO_BASE_CHAVEADA(ModeloChaveadoItens) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lists are made by the screens' states.")
public:
    enum Papel {
        ItemIdRole = Qt::UserRole + 1,
        NameRole,
        TypeRole,
        ProductionYearRole,
        PrimaryTagRole,
        BackdropTagRole,
        LogoTagRole,
        SeriesNameRole,
        SeriesIdRole,
        SeriesPrimaryImageTagRole,
        IndexNumberRole,
        ParentIndexNumberRole,
        PlayedRole,
        IsFavoriteRole,
        PlayedPercentageRole,
        ItemRole,
    };
    Q_ENUM(Papel)

    explicit ModeloItens(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant dado(const JfItem& item, int papel) const override;
};

} // namespace telvio
