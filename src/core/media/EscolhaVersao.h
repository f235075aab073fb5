#pragma once

#include "core/media/JfVersion.h"

#include <QList>
#include <QString>
#include <optional>

namespace telvio {

// The media source to play of `fontes` for a version preference ("4k", "hd",
// "auto"): the details page and a player handed no version choose alike.
// None for an empty list.
std::optional<JfVersion> versaoAuto(const QList<JfVersion>& fontes, const QString& preferencia, bool ehTv,
                                    bool suporta4k);

} // namespace telvio
