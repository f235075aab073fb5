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

// Set before initialisation, because libmpv starts its scripts while it
// initialises: none of them is ever wanted, and the same for every table of
// options above.
QList<OpcaoMpv> opcoesMpvAntesDeIniciar();

} // namespace telvio
