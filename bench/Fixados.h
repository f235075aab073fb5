#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <utility>

namespace telvio::bench {

// The cores the programs compared run on, the same for both of a pair, so a
// figure and its floor share one machine's worth of load: "0,1" unless
// TELVIO_BENCH_NUCLEOS names others (a taskset list; empty: no pinning).
inline QString nucleos()
{
    const QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    return ambiente.contains(QStringLiteral("TELVIO_BENCH_NUCLEOS"))
        ? ambiente.value(QStringLiteral("TELVIO_BENCH_NUCLEOS"))
        : QStringLiteral("0,1");
}

// The command that starts `programa` on those cores: taskset replaces itself
// with the program, so the process id is the program's.
inline std::pair<QString, QStringList> fixado(const QString& programa, const QStringList& argumentos = {})
{
    const QString lista = nucleos();
    if (lista.isEmpty())
        return {programa, argumentos};
    return {QStringLiteral("taskset"), QStringList{QStringLiteral("-c"), lista, programa} + argumentos};
}

} // namespace telvio::bench
