#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

// Opens the registered dialog page `nome` over the page of `de` with
// `propriedades`; completes with the value it closed with, or none when it
// was dismissed or could not be built (no stack, no such page).
QCoro::Task<std::optional<QVariant>> abrirModalRegistrado(Navegacao& de, QString nome, QVariantMap propriedades);

} // namespace telvio
