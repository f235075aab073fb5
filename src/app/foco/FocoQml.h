#pragma once

#include "app/foco/RolarSuave.h"

#include <QObject>
#include <QQuickItem>
#include <qqmlregistration.h>

namespace telvio {

// The focus helpers the views call: `Foco.centrar(item)`.
class FocoQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Foco)
    QML_SINGLETON
public:
    using QObject::QObject;

    // Every list around `item` scrolls so that it stands in the middle of
    // what the list shows.
    Q_INVOKABLE void centrar(QQuickItem* item) const
    {
        if (item && item->window())
            foco::mostrarNaRolagem(item, foco::Alinhamento::Explicito, 0.5, duracaoCentrar);
    }

    static constexpr std::chrono::milliseconds duracaoCentrar{150};
};

} // namespace telvio
