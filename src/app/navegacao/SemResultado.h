#pragma once

#include <QVariant>

#include <qcoro/qcorotask.h>

namespace telvio {

// The awaited result of a screen that could not be opened: nothing.
inline QCoro::Task<QVariant> semResultado()
{
    co_return QVariant{};
}

} // namespace telvio
