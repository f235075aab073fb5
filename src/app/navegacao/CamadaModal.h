#pragma once

#include <QVariant>
#include <QVariantMap>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegador;

// Opens a dialog (a `Modal`, or any page) over the navigator's top page and
// completes with the value it was closed with, or none when it was dismissed.
QCoro::Task<std::optional<QVariant>> mostrarModal(Navegador& navegador, const QVariant& fonte,
                                                  const QVariantMap& propriedades = {});

} // namespace telvio
