#pragma once

#include "app/dialogos/Opcao.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

// The side panel at the right edge over the page of `de`, titled `titulo`,
// holding the view registered as `conteudo`, built with `propriedades`. The view closes
// the panel through its `painel` property (`painel.responder(valor)`).
// Completes with that value, or none when the panel was dismissed. The
// caller checks its own Guarda before acting on it.
QCoro::Task<std::optional<QVariant>> abrirPainelTv(Navegacao& de, const QString& titulo, const QString& conteudo,
                                                   const QVariantMap& propriedades = {});

// The one picker among a short list, in both presentations: the side panel
// with one row per option in the order given, the focus on the row keyed
// `foco` (else the first). Completes with the chosen row's key, or none.
QCoro::Task<std::optional<QString>> escolherOpcao(Navegacao& de, const QString& titulo, const QList<Opcao>& opcoes,
                                                  const std::optional<QString>& foco = {});

} // namespace telvio
