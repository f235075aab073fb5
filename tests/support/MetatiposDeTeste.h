#pragma once

// Types the test tables carry that Qt does not declare itself; declared once,
// because a folder's test sources may compile as one unit.

#include <QMetaType>
#include <QString>
#include <functional>
#include <optional>

Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::function<void()>)
