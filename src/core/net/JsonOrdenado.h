#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

namespace telvio::net {

using CampoJson = QPair<QString, QJsonValue>;
using CamposJson = QList<CampoJson>;

// A JSON object written with its keys in the given order: QJsonObject sorts
// them, and request bodies and the downloads index keep a fixed order.
QByteArray jsonOrdenado(const CamposJson& campos);

} // namespace telvio::net
