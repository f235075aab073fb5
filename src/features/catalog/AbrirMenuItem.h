#pragma once

#include "app/navegacao/Navegacao.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace telvio {

// The item menu for the views: `MenuItem.abrir(navegacao, client, item, ...)`
// opens it over the page of `de`, the card's `Pagina.navegacao`. `client` is a
// std::shared_ptr<JellyfinClient> and `item` a JfItem, as the item models
// hand them.
class AbrirMenuItem : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(MenuItem)
    QML_SINGLETON
public:
    using QObject::QObject;
    // False without a page to open over or a client.
    Q_INVOKABLE bool abrir(telvio::Navegacao* de, const QVariant& client, const QVariant& item,
                           bool naFileiraContinuar = false);
};

} // namespace telvio
