#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

namespace telvio {

// One cast member of an item.
struct JfPerson {
    QString id{};
    QString name{};
    std::optional<QString> role{};              // the character played
    std::optional<QString> primaryImageTag{};   // present when a photo exists

    // From one element of "People"; a missing id fails with json::ErroTipo.
    static JfPerson fromJson(const QJsonObject& json);

    bool operator==(const JfPerson&) const = default;
};

} // namespace telvio
