#pragma once

#include "core/net/JsonOrdenado.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

namespace telvio {

// One finished download, as kept in the downloads index.
struct DownloadEntry {
    QString itemId;
    QString name;
    QString type;
    std::optional<QString> seriesName;
    std::optional<qint64> indexNumber;
    std::optional<qint64> parentIndexNumber;
    QString filePath;
    std::optional<QString> imagePath;
    std::optional<qint64> sizeBytes;
    std::optional<qint64> runTimeTicks;
    // The version downloaded when it is not the primary one; none in entries
    // stored before versions could be chosen, which hold the primary.
    std::optional<QString> mediaSourceId;

    // Throws std::invalid_argument when a required key is missing or of another type.
    static DownloadEntry fromJson(const QJsonObject& json);
    // The keys in the index's order: the ten of the first index, then
    // "mediaSourceId".
    net::CamposJson toJson() const;
    // The title the downloads screen shows: "Série — T2E3 Nome" for episodes.
    QString titulo() const;

    bool operator==(const DownloadEntry&) const = default;
};

// The index file's text: one JSON array of `toJson` objects.
QByteArray codificarIndice(const QList<DownloadEntry>& entradas);

} // namespace telvio
