/*
 * Copies a libmpv node tree into Qt values by recursion, so the result holds no pointer into the
 * node and outlives its release.
 */
#include "motor/NoMpv.h"

namespace telvio {

QVariant variantDoNo(const mpv_node& no)
{
    switch (no.format) {
    case MPV_FORMAT_STRING:
    case MPV_FORMAT_OSD_STRING:
        return QString::fromUtf8(no.u.string);
    case MPV_FORMAT_FLAG:
        return no.u.flag != 0;
    case MPV_FORMAT_INT64:
        return QVariant::fromValue<qint64>(no.u.int64);
    case MPV_FORMAT_DOUBLE:
        return no.u.double_;
    case MPV_FORMAT_NODE_ARRAY: {
        QVariantList lista;
        for (int i = 0; i < no.u.list->num; ++i)
            lista << variantDoNo(no.u.list->values[i]);
        return lista;
    }
    // QVariantMap sorts by key, so libmpv's order is lost, and a repeated key keeps its last
    // value.
    case MPV_FORMAT_NODE_MAP: {
        QVariantMap mapa;
        for (int i = 0; i < no.u.list->num; ++i)
            mapa.insert(QString::fromUtf8(no.u.list->keys[i]), variantDoNo(no.u.list->values[i]));
        return mapa;
    }
    // MPV_FORMAT_NONE and byte arrays end here as an invalid QVariant.
    default:
        return {};
    }
}

} // namespace telvio
