#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

// The choices of one setting or filter in a centred dialog over the page of `de`.
// `selecionado` is the current choice (it may be none of them); the choices
// fill `colunas` columns. Completes with the index of the chosen label, or
// none when the dialog was dismissed.
QCoro::Task<std::optional<int>> mostrarOpcoesTv(Navegacao& de, int selecionado, QStringList rotulos,
                                                QString titulo, int colunas = 1,
                                                std::optional<QString> nota = std::nullopt);

} // namespace telvio
