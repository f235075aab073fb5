#pragma once

#include "core/jellyfin/JellyfinClient.h"
#include "core/media/JfItem.h"

#include <QString>

namespace telvio {

// What both players show of the item they play.

// The series' name for an episode (its own when the series has none), the
// item's name otherwise.
QString tituloDoItem(const JfItem& item);
// "T1:E3 · Name", with "?" for a number the item lacks.
QString linhaDoEpisodio(const JfItem& item);
// The title logo: the series' for an episode, the item's otherwise; empty
// when that id is unknown.
QString enderecoLogoDoTitulo(const JfItem& item, const JellyfinClient& cliente, int larguraMaxima);

} // namespace telvio
