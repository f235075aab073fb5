#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <optional>

#include <qcoro/qcorotask.h>

namespace telvio {

class Navegacao;

// A TV dialog centred over the page of `de`, which is dimmed: the view
// registered as `conteudo` (as a rule a `DialogoTv`) built with
// `propriedades`. A button closes it through the view's `painel` property
// (`painel.responder(valor)`). Completes with that value, or none when it was
// dismissed; callers treat none as a refusal and check their own Guarda first.
QCoro::Task<std::optional<QVariant>> mostrarDialogoTv(Navegacao& de, const QString& conteudo,
                                                      const QVariantMap& propriedades = {});

} // namespace telvio
