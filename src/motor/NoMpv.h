#pragma once

#include <QVariant>

#include <mpv/client.h>

namespace telvio {

// A libmpv node (track list, audio and video parameters, decoder list) as Qt
// values: maps become QVariantMap, arrays QVariantList.
QVariant variantDoNo(const mpv_node& no);

} // namespace telvio
