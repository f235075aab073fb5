#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace telvio {

// One row of the statistics overlay.
struct LinhaEstatistica {
    QString rotulo;
    QString valor;
    bool operator==(const LinhaEstatistica&) const = default;
};

// The libmpv properties the overlay reads, in the order it reads them.
const QStringList& propriedadesEstatisticas();

// A property's text as the overlay shows it: libmpv's "((null))" removed,
// trimmed, and "—" for nothing at all.
QString textoDePropriedade(const std::optional<QString>& lido);

// The overlay's rows from the property texts (already through
// textoDePropriedade). Numbers are written with a decimal point whatever the
// system's locale; a number that does not parse shows as "—".
QList<LinhaEstatistica> linhasEstatisticas(const std::function<QString(const QString&)>& propriedade,
                                           const QString& descricaoStream);

} // namespace telvio
