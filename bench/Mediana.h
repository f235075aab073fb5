#pragma once

#include <QList>
#include <algorithm>

namespace telvio::bench {

// The middle of the figures measured (the upper one of an even count); 0 for none.
inline double mediana(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0.0 : v.at(v.size() / 2);
}

} // namespace telvio::bench
