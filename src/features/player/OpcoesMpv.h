#pragma once

#include <QList>
#include <QString>

namespace telvio {

struct OpcaoMpv {
    QString nome;
    QString valor;
};

// The options every player's engine is created with, in the order they are
// applied after initialisation.
QList<OpcaoMpv> opcoesMpv();

} // namespace telvio
