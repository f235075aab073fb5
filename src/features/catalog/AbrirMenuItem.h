#pragma once

#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace telvio {

// The item menu for the views: `MenuItem.abrir(card, client, item, ...)`
// opens it over the page that holds `origem`. `client` is a
// std::shared_ptr<JellyfinClient> and `item` a JfItem, as the item models
// hand them.
class AbrirMenuItem : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuItem)
    QML_SINGLETON
public:
    using QObject::QObject;
    // False when `origem` is on no page of a stack.
    Q_INVOKABLE bool abrir(QQuickItem* origem, const QVariant& client, const QVariant& item,
                           bool naFileiraContinuar = false);
};

} // namespace telvio
