#pragma once

#include "core/media/JfItem.h"

#include <QString>

namespace telvio {

// The icon of a library in the menus and pickers: film, TV or video collection.
QString iconeDaBiblioteca(const JfItem& biblioteca);

} // namespace telvio
