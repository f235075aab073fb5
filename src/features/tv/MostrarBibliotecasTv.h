#pragma once

#include "core/media/JfItem.h"

#include <QList>
#include <functional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

// The chooser of every library, over the page of `de`, titled "Bibliotecas",
// one row per library in the order given and none preselected. The chosen
// library goes to `aoEscolher`; dismissed, nothing happens. Completes when
// the chooser has closed.
QCoro::Task<void> mostrarBibliotecasTv(Navegacao& de, QList<JfItem> bibliotecas,
                                       std::function<void(const JfItem&)> aoEscolher);

} // namespace telvio
