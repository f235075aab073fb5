#pragma once

#include "app/modelos/ModeloChaveado.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <qqmlregistration.h>

namespace telvio {

// One row of the downloads list: a running download or a finished one.
struct LinhaDownload {
    QString itemId;
    QString titulo;
    QString subtituloDesktop;
    QString subtituloTv;
    // A file address of the poster, empty when there is none on disk.
    QString poster;
    // The fraction of a running download; none for a finished one.
    std::optional<double> progresso;

    bool operator==(const LinhaDownload&) const = default;
};

// The rows by item id, so a progress step changes one row and rebuilds none.
class ModeloDownloads : public TELVIO_BASE_CHAVEADA(ModeloChaveado<LinhaDownload, &LinhaDownload::itemId>) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the downloads screen.")
public:
    enum Papel { ItemIdRole = Qt::UserRole + 1, TituloRole, SubtituloDesktopRole, SubtituloTvRole, PosterRole,
                 ProgressoRole, BaixandoRole };

    explicit ModeloDownloads(QObject* parent = nullptr);
    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant dado(const LinhaDownload& linha, int papel) const override;
};

} // namespace telvio
