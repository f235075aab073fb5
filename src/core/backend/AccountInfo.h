#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace telvio {

// The account data the account screen shows.
struct AccountInfo {
    QString usuario;
    QString email;
    std::optional<QDateTime> membroDesde;   // local time

    static AccountInfo fromJson(const QJsonObject& json);

private:
    static std::optional<QDateTime> data(const QJsonValue& valor);
};

} // namespace telvio
